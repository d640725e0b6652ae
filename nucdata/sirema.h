// Reader of ion-optical transfer-matrix files (GIOS, TRANSPORT, GICO and the
// tesna format, told apart by the first line) into a transfer map.
//
// Contract for the callers (matrix editor "set", engine-file writer, total
// length):
//   double length;
//   if (sirema(p_matrix, file_cell, length, matrix_dirname, 1) == 0)
//     ... write "%.6f" of length into the LENGTH cell ...
//   p_matrix.reset();   // optional: releases the map now instead of at the next call
// - Only result 0 is success; only then is the length (cm) stored. Every other
//   result leaves the length variable untouched; the diagnostics have already
//   been printed on standard output.
// - The map is owned by the unique_ptr: a caller never deletes or frees it, on
//   any result. A new map replaces (and frees) the one held before; results
//   -1, -2 and -6 leave p_matrix as it was.
// - No caller needs the coefficients; they are read and converted all the same.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nucdata/matrix_index.h"

// Formats, as stored in s_matrix::icode.
enum matrix_format : int { FORMAT_GIOS = 1, FORMAT_TRANSPORT = 2, FORMAT_GICO = 3, FORMAT_TESNA = 4 };

// Result codes of sirema.
enum sirema_result : int {
  SIREMA_OK = 0,
  SIREMA_READ_ERROR = 1,      // contents do not read as the format requires (map left)
  SIREMA_NO_STORAGE = -1,     // working storage not allocated (no map)
  SIREMA_NO_RECORD = -2,      // record not allocated (no map)
  SIREMA_NO_ROW = -3,         // a row not allocated (record left, rows empty)
  SIREMA_NOT_FOUND = -4,      // file not found, also with "." appended (map left)
  SIREMA_EMPTY = -5,          // the file has no first line (map left)
  SIREMA_BAD_ORDER = -6,      // order outside 1..5 (no map)
};

// Transfer map: coefficients of x, a, y, b, p, t (rows 1..6, entries
// 1..size by monomial index) and the element length.
struct s_matrix {
  matrix_rows d_simatrix;  // each row size + 1 entries; row 0 unused
  double d_length = 0.0;   // cm
  int icode = 0;           // matrix_format read
  int order = 0;           // order asked for
};

// Coefficients per row for an order: 83 for 1..3, 209 for 4, 461 for 5; 0 for
// any other order.
int matrix_size(int order);

// Everything one read produces.
struct matrix_read {
  int result = SIREMA_OK;
  std::unique_ptr<s_matrix> map;  // null where the result leaves no map
  double length_cm = 0.0;         // meaningful for result 0 only
  // Lines for standard output, each to be printed followed by a line break
  // (a first-line copy that holds its own line end yields an empty line).
  std::vector<std::string> diagnostics;
  // Lines of the file read in pieces (the rest of each taken as the next
  // line), in the same form; printed after the diagnostics, on any result.
  std::vector<std::string> notes;
};

// Reads the contents of a matrix file held in text. path names the file in
// the diagnostics (the order message names it too).
matrix_read read_matrix_text(std::string_view text, int i_order, const std::string& path);

// Reads the file c_mafile + c_mem (no separator added; when that cannot be
// opened, the same with "." appended). Prints nothing.
matrix_read read_matrix_file(const std::string& c_mem, const std::string& c_mafile,
                             int i_order);

// The callers' entry point: reads the file, prints the diagnostics on standard
// output, hands the map (if any) to p_matrix and, on result 0 only, stores the
// length in cm in d_l. Returns the result code.
int sirema(std::unique_ptr<s_matrix>& p_matrix, const std::string& c_mem, double& d_l,
           const std::string& c_mafile, int i_order);

// Where the callers let sirema leave the map; lives as long as the process.
extern std::unique_ptr<s_matrix> p_matrix;

// Canonical text of a read: result, length, diagnostics, and the map's
// non-zero coefficients (for golden files and debugging).
std::string dump_matrix_read(const matrix_read& r);

// Test seam: the next reads behave as if allocation step n failed (1..4 the
// working blocks, 5 the record, 6..12 rows 0..6); 0 for none.
extern int sirema_fail_allocation;
