// Total length of the beam line: the enabled elements from the top of the list
// to the first enabled "end", outside "/*" .. "*/" blocks. The walk also brings
// the derived LENGTH cells up to date (matrix rows from their files, wedge and
// matter rows).
#pragma once

#include <string>

#include "ground/document/rowtable.h"

// Recolours the rows, walks them, rewrites the derived LENGTH cells and
// returns the sum in cm. matrix_dir: the matrix-directory prefix the walk
// starts with; each enabled "matrixfile" row walked replaces it by the one it
// names (matrix_directory_in), for the matrix rows after it, and the last one
// stays in it. The caller stores the sum and the prefix.
double calc_total_length(row_table& t, std::string& matrix_dir);

// The keyword's own length rule, or nullptr for a keyword whose LENGTH cell
// counts as it is (the element registry asks).
struct length_rule;
const length_rule* length_rule_of(const std::string& keyword);
