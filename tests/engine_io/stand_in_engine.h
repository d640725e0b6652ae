// GUI tests that run the stand-in engine (FAKE_ENGINE, see
// tests/support/fake_engine) as KOLVAR, in a fresh working directory with the
// fixture files of tests/engine_io/files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/gui/element_list.h"
#include "engine_io/io_support.h"
#include "engine_io/row_fixture.h"
#include "support/gui_fixture.h"

// What the stand-in engine reads from its environment.
inline const char* const kFakeEnv[] = {"FAKE_ENGINE_COPY_IN", "FAKE_ENGINE_OUT", "FAKE_ENGINE_RESULTS",
                                       "FAKE_ENGINE_WAIT_FILE", "FAKE_ENGINE_STATUS", "FAKE_ENGINE_SIGNAL"};

struct StandInEngineTest : MainWindowTest {
  std::unique_ptr<work_dir> wd;
  void SetUp() override {
    wd = std::make_unique<work_dir>();
    MainWindowTest::SetUp();
    for (const char* v : kFakeEnv) unsetenv(v);
    rirerav.pid = static_cast<int>(getpid());
    KOLVAR_EXE = FAKE_ENGINE;
    KOLVAR_filename = "work";
    matrix_dirname.clear();
  }
  void TearDown() override {
    // No child may outlive its test.
    EXPECT_TRUE(wait_for([] { return rirerav.cpid == 0; }));
    close_windows();
    MainWindowTest::TearDown();
    for (const char* v : kFakeEnv) unsetenv(v);
    wd.reset();
  }
  // The test's own windows, closed before the main window.
  virtual void close_windows() {}
  // Replaces the list by the fixture's rows and sections.
  void load_rows(const std::string& rows) {
    row_fixture f = parse_row_fixture(rows);
    row_table& t = element_list();
    t.clear();
    for (int r = 0; r < f.table.size(); ++r) t.insert_row(r, f.table.rows[static_cast<std::size_t>(r)]);
    for (int i = 0; i < kSections; ++i)
      static_cast<section_data&>(rirerav.field[i]) = f.sections[static_cast<std::size_t>(i)];
  }
};
