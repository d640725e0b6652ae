// Total length of the beam line: the enabled elements from the top of the list
// to the first enabled "end", outside "/*" .. "*/" blocks. The walk also brings
// the derived LENGTH cells up to date (matrix rows from their files, wedge and
// matter rows).
#pragma once

#include <string>

#include "ground/document/rowtable.h"

// Recolours the rows, walks them, rewrites the derived LENGTH cells and
// returns the sum in cm. Enabled "matrixfile" rows set matrix_dirname as the
// walk meets them. The caller stores the result.
double calc_total_length(row_table& t);

// The keyword's own length rule, or nullptr for a keyword whose LENGTH cell
// counts as it is (the element registry asks).
struct length_rule;
const length_rule* length_rule_of(const std::string& keyword);
