// Element rows for the geometry tests, and golden-file comparison.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/rowtable.h"

// A row as a list would hold it: keyword, LENGTH, Enable, further cells by
// column; every other cell " ".
inline row_cells element(const std::string& key, const std::string& length = "0",
                         const std::string& enable = "yes",
                         const std::map<int, std::string>& more = {}) {
  // Starts from blanks and applies `more` last, so a test can also override the name, which
  // otherwise repeats the keyword. The columns in `more` must be below kColumns, as nothing checks
  // them.
  std::vector<std::string> c(kColumns, " ");
  c[COL_KEYWORD] = key;
  c[COL_NAME] = key;
  c[COL_LENGTH] = length;
  c[COL_ENABLE] = enable;
  for (const auto& [col, text] : more) c[col] = text;
  return make_row(c);
}

inline row_cells header() { return element("KOLVAR", "0", "no"); }

inline memory_table table_of(const std::vector<row_cells>& rows) {
  memory_table t;
  // Inserting at size() keeps the rows in the order given.
  for (const row_cells& r : rows) t.insert_row(t.size(), r);
  return t;
}

inline std::filesystem::path engine_tests_dir() {
  // Without the variable the path is relative, so the tests must then run from the source
  // directory.
  const char* s = std::getenv("KOLVAR_SOURCE_DIR");
  return std::filesystem::path(s ? s : ".") / "tests" / "engine";
}

// text must equal tests/engine/<name>; KOLVAR_REGENERATE=1 rewrites the file.
inline void expect_golden(const std::string& name, const std::string& text) {
  const auto path = engine_tests_dir() / name;
  // Only the exact value "1" rewrites the file, and nothing is compared in that run.
  if (const char* r = std::getenv("KOLVAR_REGENERATE"); r && std::string(r) == "1") {
    std::ofstream(path) << text;
    return;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "missing golden file " << path;
  std::stringstream want;
  want << in.rdbuf();
  if (want.str() == text) return;
  // The process id keeps test programs running at the same time from overwriting each other's
  // output.
  const auto got = std::filesystem::temp_directory_path() /
                   ("got-" + std::to_string(getpid()) + "-" + name);
  // The temporary stream closes at the end of this statement, so the file is complete when diff
  // reads it.
  std::ofstream(got) << text;
  const std::string cmd = "diff -u '" + path.string() + "' '" + got.string() + "'";
  // The exit code is ignored because diff reports a difference as non-zero; the failure is
  // recorded below.
  [[maybe_unused]] int rc = std::system(cmd.c_str());
  ADD_FAILURE() << "differs from " << path << " (diff above; got " << got << ")";
}
