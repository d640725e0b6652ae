// What every import must give, whatever its text: rows that are whole (50
// text cells of at most 254 characters, a keyword in column 0, the element
// ids 1, 2, 3 ... in column 9), diagnostics that end in a line break, and
// problems that name lines of the text, in order. Shared by the importer's
// two fuzz targets.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ground/document/rowtable.h"
#include "ground/document/settings.h"
#include "engine/core/import.h"

namespace import_checks {

inline void check_rows(const import_result& r) {
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    const row_cells& row = r.rows[i];
    for (const auto& c : row) {
      if (!c || c->size() > kTextLimit) std::abort();
    }
    if (row[COL_KEYWORD]->empty() || *row[COL_KEYWORD] == " ") std::abort();
    if (*row[COL_ID] != std::to_string(i + 1)) std::abort();
  }
  if (!r.rows.empty() && *r.rows[0][COL_KEYWORD] != "KOLVAR") std::abort();
  for (const std::string& d : r.diagnostics)
    if (d.empty() || d.back() != '\n') std::abort();
}

inline void check_problems(const import_result& r, std::string_view text) {
  const long lines = std::count(text.begin(), text.end(), '\n') + 1;
  int last = 1;
  for (const auto& p : r.problems) {
    if (p.line < last || p.line > lines || p.what.empty()) std::abort();
    last = p.line;
  }
}

// Both checks on the import of text.
inline import_result checked_import(std::string_view text) {
  import_result r = import_engine_text(text);
  check_rows(r);
  check_problems(r, text);
  return r;
}

}  // namespace import_checks
