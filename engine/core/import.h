// The importer of engine input files: turns an engine input file, written by
// this program or by hand, into element rows. It reads leniently: English and
// German keyword spellings in any letter case, values on the keyword line for
// some keywords, missing values (which take defaults), option words and the
// engine's thickness modes.
//
// The reader is a pure function over the file (an open stream or its text); a
// thin function puts its rows into the element list, and the GTK layer prints
// the diagnostics.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ground/document/rowtable.h"

// Keyword lines and comment lines are read at most this many characters at a
// time; a longer line comes in pieces, each taken as a line of its own.
inline constexpr int kImportLineLimit = 9999;
// Value lines are read with ryl_getline into buffers of this many bytes.
inline constexpr int kImportValueLimit = 255;
inline constexpr int kImportLongValueLimit = 2048;

struct import_result {
  // Header row first (when the file has a first line); column 9 holds the
  // element ids 1, 2, 3 ... in the order the rows were made.
  std::vector<row_cells> rows;
  // The matrix directory (matrix_directory_in) named by the last
  // "matrixfile" row read that names one; the caller stores it.
  std::optional<std::string> matrix_dirname;
  // Lines for the log, in the order they arose, each ending in "\n".
  std::vector<std::string> diagnostics;
  // Lines of the file that gave nothing: a keyword that is not known, a block
  // or a comment block that the end of the file cut short. Each names the
  // line (1-based) where it begins.
  struct problem {
    int line = 0;
    std::string what;  // without a line end
  };
  std::vector<problem> problems;
  // Whether the file gave any row beyond the header row.
  bool has_elements() const { return rows.size() > 1; }
};

// Reads the engine input file from fp, which is left open at its end.
import_result import_engine_input(FILE* fp);
// The same over the file's text.
import_result import_engine_text(std::string_view text);

// The problems as log lines "<file>:<line>: <what>\n".
std::string import_problem_lines(const std::string& file, const import_result& r);

// The importer's entry for lines that give rows of the row keyword (the
// reader and its layout), or nullptr; and the engine-file keywords (lower
// case) that the importer takes for that row keyword. The element registry
// gathers them.
struct import_keyword;
const import_keyword* import_keyword_for_row(std::string_view row_keyword);
std::vector<std::string> import_spellings(std::string_view row_keyword);

// Canonical text of an import result, for golden tests: every row with the
// cells that are not the one-blank text " ", then matrix_dirname, the
// diagnostics and the problems.
std::string dump_import(const import_result& r);
