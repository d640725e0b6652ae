// The writer of the engine input file <work>.in: a title comment line, then
// every element row's block in list order (engine/core/input_blocks.h), with
// disabled rows and rows inside "/*" .. "*/" written in their disabled forms
// and comment rows as "*" lines. The walk writes derived values back into the
// rows as it goes and sums every row's LENGTH.
//
// The tuning writes its reduced file from the same pieces: write_title_line,
// write_row_block with block_state::tuning set, and save_engine_input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ground/document/rowtable.h"
#include "ground/document/sections.h"
#include "engine/core/input_blocks.h"

// "%s.in" of the work-file base name.
std::string engine_input_file_name(const std::string& base);

// Writes the title line for row 0: "*KOLVAR: %s\n" with its name when row 0
// is the header row ("KOLVAR"), whose Enable text then gets 'n' as its first
// character (it has no block of its own); otherwise "*KOLVAR:\n". Returns
// whether row 0 is the header row. An empty list gets no title line.
bool write_title_line(row_table& t, std::string& out);

struct engine_input_write {
  bool ok = true;                 // false: an error ended the write; no engine run
  std::vector<std::string> log;   // lines for the log in order, each ending as shown
  double total_length = 0.0;      // LENGTH summed over every row walked (cm)
  // Element rows beyond the walk's limit, which the file leaves out, when
  // the engine would read them: 0 when the file has an "END" (an enabled
  // "end" row outside a comment block) before them, where the engine stops.
  int rows_left_out = 0;
};

// The walk over all rows into out. Blocks written before an error stay in
// out. matrix_dir: the matrix-directory prefix the walk starts with; it
// leaves the last one a matrixfile row named in it (block_state::matrix_dir),
// for the caller to store. Rows get their derived LENGTH and row 0 its Enable
// text as the blocks say.
engine_input_write write_engine_input(row_table& t, const section_array& sections, std::string& out,
                                      std::string& matrix_dir);

// The command's write: logs "KOLVAR input file:%s\n", walks the rows and
// writes <base>.in (created or replaced, also after an error, with the lines
// written up to it). A file that cannot be written is an error with a log
// line of its own.
engine_input_write write_engine_input_file(row_table& t, const section_array& sections,
                                           const std::string& base, std::string& matrix_dir);

// Writes text as the file at path, replacing it whole where its folder
// allows (an engine that still reads the old file keeps its copy), else over
// its own bytes (save_project_file). On failure returns false and sets
// message to a log line.
bool save_engine_input(const std::string& path, std::string_view text, std::string& message);
