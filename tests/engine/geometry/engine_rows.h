// Element rows for the geometry tests, and golden-file comparison.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ground/document/rowtable.h"
#include "support/files.h"

// A row as a list would hold it: keyword, LENGTH, Enable, further cells by
// column; every other cell " ".
inline row_cells element(const std::string& key, const std::string& length = "0",
                         const std::string& enable = "yes",
                         const std::map<int, std::string>& more = {}) {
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
  for (const row_cells& r : rows) t.insert_row(t.size(), r);
  return t;
}

// text must equal tests/engine/geometry/<name>; KOLVAR_REGENERATE=1 rewrites the file.
inline void expect_golden(const std::string& name, const std::string& text) {
  expect_golden_file(test_area_dir("engine/geometry") / name, text);
}
