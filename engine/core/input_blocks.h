// The keyword blocks of the engine input file: for every element keyword the
// lines that one element row writes, and the values the block writes back
// into its row while it is written (LENGTH of matrix, target, wedge and
// matter rows; the matrix-directory prefix for matrixfile rows; the matrix-order override
// for option rows).
//
// The blocks are data (engine/core/input_blocks.cpp): each line a printf
// format with the columns its conversions take ("%d" the cell's leading
// integer, "%#.8g" its leading real, "%s" its text), and small hooks for the
// lines that depend on values or read files. Both the calculation's writer
// and the tuning's reduced file write rows through write_row_block.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ground/document/rowtable.h"
#include "ground/document/sections.h"

// A cell's text as it goes into a line of the engine file: a line break in
// it (pasted into an entry, or left in a hand-edited project file) would
// start a line of its own, which the engine reads as input. It becomes a
// blank, as in the project file.
std::string engine_line_text(std::string text);

// How a disabled row is written.
enum class block_form {
  wrapped,    // "/*" before the first line, then the line "*/ \n"
  bracketed,  // "/* \n", the block, "*/ \n"
  one_line,   // "*" before the one line
};

// The form of the keyword's block; nothing for keywords without a block
// ("focus", "KOLVAR", the comment rows, unknown keywords).
std::optional<block_form> block_form_of(const char* keyword);

// The keyword's entry in the block table, or nullptr (the element registry
// asks whether there is one).
struct writer_block;
const writer_block* writer_block_of(const char* keyword);

// What the blocks share during one write.
struct block_state {
  // Matrix order for every later matrix row: 1..5 fixed, anything else the
  // row's own orders. Set by each option row written.
  int switch_calculation_order = 0;
  // Sections that matrix rows with a section number 0..29 refer to; null
  // counts as 30 zeroed sections.
  const section_array* sections = nullptr;
  // The tuning file's forms: beam rows write their XA and YB distributions
  // as mode 0 with zero values, and reaction-target rows put two blanks
  // before the last two numbers of their second line.
  bool tuning = false;
  // The matrix-directory prefix in effect: matrix rows read their files with
  // it, and each matrixfile row replaces it by the one it names
  // (matrix_directory_in). The writers start it from their caller's and
  // hand the last one back.
  std::string matrix_dir;
  // The log line of the error that ended the write (ends in "\n").
  std::string error;
  // Log lines that do not end the write (each ends in "\n"), in order; the
  // writer takes them after each block.
  std::vector<std::string> notes;
};

enum class block_result {
  none,     // the keyword has no block; nothing written
  written,  // the block (enabled or disabled form) is in out
  error,    // the write must end: state.error says why; the lines so far are in out
};

// Appends the row's block in its enabled or disabled form to out and
// updates the row and the state as the block says. A matrix row calls the
// transfer-matrix reader with state.matrix_dir as the directory prefix.
block_result write_row_block(row_table& t, int row, bool enabled, std::string& out,
                             block_state& state);
