// Import -> write -> import: the engine input text written from imported rows
// reads back to rows that write the same text again, except where the file
// format loses or changes something. round_trip_unstable names the first such
// row; the round-trip test and the import round-trip fuzz target share it.
#pragma once

#include <string>
#include <vector>

#include "ground/document/rowtable.h"
#include "ground/document/sections.h"
#include "ground/text/tokenize.h"
#include "editors/core/element_columns.h"
#include "engine/core/import.h"
#include "engine/core/input_writer.h"

namespace round_trip {

// A matrix directory under which no file can exist, so that the writer's
// transfer-matrix reader never opens a file that the text names.
inline const std::string kNoDirectory = "/nonexistent-kolvar-round-trip/";

inline std::string cell(const row_cells& r, int c) { return r[c].value_or(""); }

// The cell's text as the writer prints a real.
inline std::string real_text(const std::string& s) { return format_real(decimal_value(s.c_str())); }

// The tokens of a keyword line.
inline std::vector<std::string> tokens_of(const std::string& line) { return getparam(line); }

// A name written as K "name" reads back as the same name.
inline bool quoted_name_survives(const std::string& name) {
  return tokens_of("K \"" + name + "\"") == std::vector<std::string>{"K", name};
}

// A name written unquoted after its keyword reads back as the same name; an
// empty one as the empty name.
inline bool plain_name_survives(const std::string& name) {
  const std::vector<std::string> t = tokens_of("K " + name);
  return name.empty() ? t.size() == 1 : t == std::vector<std::string>{"K", name};
}

// A text written alone on a value line reads back as its first token: the
// line must be no comment, fit one read of 254 characters with its line
// break, and hold the text as one token. A blank reads back as blank.
inline bool value_text_survives(const std::string& s) {
  if (s == " ") return true;
  if (s.empty() || s.size() > 253 || s[0] == '*' || s.compare(0, 2, "/*") == 0) return false;
  for (unsigned char c : s)
    if (c >= 1 && c <= 31) return false;
  return tokens_of(s) == std::vector<std::string>{s};
}

// Why rows imported from a file would not write the same text again after a
// second import ("" when they would). The header row's title is not
// compared: each round puts "*KOLVAR: " before it.
inline std::string round_trip_unstable(const std::vector<row_cells>& rows) {
  static const char* const quoted[] = {
      "beam",  "drift-in-gas",   "br-slit",  "stop",  "matrixfile",   "target", "reaction-target",
      "wedge", "matter",         "fragment", "table", "primary-beam", "rand",   "shift",
      "save",  "expected-value", "reset"};
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const row_cells& r = rows[i];
    const std::string k = cell(r, 0);
    const std::string where = " (row " + std::to_string(i) + ")";
    for (const char* q : quoted)
      if (k == q && !quoted_name_survives(cell(r, 1))) return "a quote in the name" + where;
    // The reader keeps the spline form from line to line, and the writer
    // writes one velto row as two lines, each a row of its own.
    if (k == "velto") return "velto rows come back as two rows" + where;
    // The option string comes back with its line end as a blank.
    if (k == "call") return "the call option string gains a blank" + where;
    // A density below the threshold is written as the literal 100 (matter:
    // 1), which reads back as that text and is then written as a real.
    if (k == "target" && decimal_value(cell(r, cols::target::density).c_str()) < 0.00001)
      return "target density written as 100" + where;
    static_assert(cols::reaction_target::density == cols::wedge::density);
    if ((k == "reaction-target" || k == "wedge") &&
        decimal_value(cell(r, cols::reaction_target::density).c_str()) < 0.001)
      return k + " density written as 100" + where;
    if (k == "matter" && decimal_value(cell(r, cols::matter::density).c_str()) < 0.001)
      return "matter density written as 1" + where;
    // At most 19 pairs are written, but n lines are read.
    if (k == "fragment" && integer_value(cell(r, cols::fragment::mode).c_str()) == 2 &&
        integer_value(cell(r, cols::fragment::count).c_str()) > cols::fragment::pairs)
      return "more than 19 fragments" + where;
    if (k == "table" && integer_value(cell(r, cols::table::count).c_str()) > cols::table::entries)
      return "more than 19 table entries" + where;
    if ((k == "charge-states" || k == "read") && !plain_name_survives(cell(r, 1)))
      return "an unquoted name that does not read back" + where;
    if ((k == "matrix" || k == "read" || k == "matrixfile") && !value_text_survives(cell(r, 4)))
      return "a file name that does not read back" + where;
    if (k == "cross-section" && integer_value(cell(r, cols::cross_section::mode).c_str()) == 1 &&
        tokens_of("CROSS-SECTION 0 " + cell(r, 4)) !=
            std::vector<std::string>{"CROSS-SECTION", "0", cell(r, 4)})
      return "a cross-section file name that does not read back" + where;
  }
  return "";
}

// The text the writer writes from rows (a copy; the writer writes derived
// values back into the rows it walks), whether it succeeded and how many rows
// it left out.
inline std::string write_rows(const std::vector<row_cells>& rows, const section_array& sections,
                              bool* ok = nullptr, int* rows_left_out = nullptr) {
  memory_table t;
  // Room for every row at once: moving rows of 50 texts on each growth
  // would cost more than the write itself.
  t.rows.reserve(rows.size());
  t.background.reserve(rows.size());
  for (const row_cells& r : rows) t.insert_row(t.size(), r);
  std::string matrix_dir = kNoDirectory;
  std::string out;
  const engine_input_write w = write_engine_input(t, sections, out, matrix_dir);
  if (ok) *ok = w.ok;
  if (rows_left_out) *rows_left_out = w.rows_left_out;
  return out;
}

// Matrix directories of matrixfile rows replaced by kNoDirectory.
inline std::vector<row_cells> without_matrix_directories(std::vector<row_cells> rows) {
  for (row_cells& r : rows)
    if (r[COL_KEYWORD] && *r[COL_KEYWORD] == "matrixfile") r[COL_RES1] = kNoDirectory;
  return rows;
}

// The text after its first line.
inline std::string after_title(const std::string& text) {
  const std::size_t n = text.find('\n');
  return n == std::string::npos ? std::string() : text.substr(n + 1);
}

}  // namespace round_trip
