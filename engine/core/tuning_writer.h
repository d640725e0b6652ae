// The field tuning's reduced engine input file: the beam, the energy-changing
// elements and a request "EXPECTED-VALUES %02d" where each section begins,
// but no transfer matrices, apertures or output requests. The same walk
// numbers the sections along the beam line into column 10 of the enabled
// matrix rows, so each request stands in the file where its section begins.
//
// Consecutive matrix rows share a section until an element that changes the
// energy (drift-in-gas, target, reaction-target, wedge, matter, call, focus,
// cooler) stands between them; disabled rows and rows in comment blocks never
// count.
#pragma once

#include <string>
#include <vector>

#include "ground/document/rowtable.h"

// Sections the tuning can number: "EXPECTED-VALUES 00" to "29".
inline constexpr int kTuningSections = 30;

struct tuning_input_write {
  bool ok = true;               // false: the file was not written; no engine run
  std::vector<std::string> log; // lines for the log in order, each ending as shown
  int sections = 0;             // sections numbered (0 .. 30)
  bool too_many_sections = false;
  // Element rows beyond the walk's limit, which the file leaves out, when
  // the engine would read them: 0 when the file has an "END" (an enabled
  // "end" row outside a comment block, or the one after the 30th section)
  // before them, where the engine stops.
  int rows_left_out = 0;
};

// The walk over the rows into out. Enabled matrix rows get their section
// number in column 10; matrixfile rows replace the matrix-directory prefix
// matrix_dir (the walk starts with the caller's and leaves the last one in
// it, as the calculation's writer does); target, wedge and
// matter rows get their derived LENGTH; row 0 its Enable text as the
// calculation's writer gives it. A matrix row that would open a 31st section
// ends the walk with "END\n" (that row keeps its column 10); the file is
// still good for a run.
tuning_input_write write_tuning_input(row_table& t, std::string& out, std::string& matrix_dir);

// The keyword's entry in the tuning rules, or nullptr for a keyword that
// gives nothing in the tuning file (the element registry asks).
struct tuning_rule;
const tuning_rule* tuning_rule_of(const std::string& keyword);

// The command's write: logs "kolvar input filename:%s\n", walks the rows and
// writes "%s.in" of base. A file that cannot be written is an error with a
// log line of its own.
tuning_input_write write_tuning_input_file(row_table& t, const std::string& base,
                                           std::string& matrix_dir);
