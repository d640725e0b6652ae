// GUI tests that run the stand-in engine (FAKE_ENGINE, see
// tests/support/fake_engine) as KOLVAR, in a fresh working directory with the
// fixture files of tests/engine/io/files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/shell/element_list.h"
#include "engine/io/io_support.h"
#include "engine/io/row_fixture.h"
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
  // A list longer than the writers walk (the header row and `rows` rows
  // like `row`): the command writes its file, logging first_log, but does
  // not start the engine, and says how many rows it left out.
  void expect_no_run_for_rows_beyond_limit(void (*command)(gpointer), const std::string& row, int rows,
                                           const std::string& first_log) {
    expect_no_run_for_rows_left_out(command, long_list_text(rows, row), rows + 1 - kMaxRows, first_log);
  }
  // The command on the rows of list writes its file, logging first_log, but
  // does not start the engine, and says that it left out left_out rows (log
  // and dialog; the dialog is closed after).
  void expect_no_run_for_rows_left_out(void (*command)(gpointer), const std::string& list, int left_out,
                                       const std::string& first_log) {
    load_rows(list);
    const std::size_t logged = log_text().size();
    command(rirerav.clist);
    pump();
    EXPECT_EQ(rirerav.cpid, 0);
    const std::string msg = "ERROR: " + std::to_string(left_out) +
                            " rows after the first 2048 of the element list were not written to work.in; "
                            "KOLVAR was not started.\n";
    EXPECT_EQ(dialog_text(), msg);
    EXPECT_EQ(log_text().substr(logged), first_log + msg);
    close_dialog_window();
  }
  // The command on each long list of rows like filler whose rows beyond the
  // limit the engine would read (end_placements): no run, the count said.
  void expect_no_run_where_rows_beyond_limit_are_read(void (*command)(gpointer), const std::string& filler,
                                                      const std::string& first_log) {
    for (const end_placement& p : end_placements())
      if (p.left_out) expect_no_run_for_rows_left_out(command, p.list(filler), p.left_out, first_log);
  }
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
