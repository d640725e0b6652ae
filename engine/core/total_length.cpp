#include "engine/core/total_length.h"

#include <string>

#include "ground/document/settings.h"
#include "editors/core/cell_format.h"
#include "editors/core/editor_desc.h"
#include "editors/core/element_columns.h"
#include "nucdata/sirema.h"

namespace {

// What an enabled row adds to the sum; may rewrite its LENGTH cell.
double row_length(row_table& t, int row, const std::string& key) {
  if (key == "matrix") {
    double length = 0.0;
    const int r = sirema(p_matrix, cell_or_empty(t, row, cols::matrix::file), length, matrix_dirname, 1);
    p_matrix.reset();  // only the length is wanted
    if (r != SIREMA_OK) {
      // A file that does not read gives the element no length.
      t.set_text(row, COL_LENGTH, "0.000000");
      return 0.0;
    }
    t.set_text(row, COL_LENGTH, format_length(length));
    return length;
  }
  if (key == "matrixfile") {
    const std::string w = first_word(cell_or_empty(t, row, cols::matrixfile::directory));
    if (!w.empty()) matrix_dirname = clip_text(w);
    return 0.0;
  }
  if (key == "target" || key == "reaction-target") return 0.0;
  if (key == "wedge") {
    t.set_text(row, COL_LENGTH, "0");
    return 0.0;
  }
  if (key == "matter") {
    const double thickness = leading_real(cell_or_empty(t, row, cols::matter::thickness));
    const double density = leading_real(cell_or_empty(t, row, cols::matter::density));
    const std::string cell = density > 0.001 ? format_length(thickness / density) : "0";
    t.set_text(row, COL_LENGTH, cell);
    // The sum takes the length as the cell shows it, rounded to six decimals.
    return leading_real(cell);
  }
  return leading_real(cell_or_empty(t, row, COL_LENGTH));
}

}  // namespace

double calc_total_length(row_table& t) {
  colour_rows(t);
  double sum = 0.0;
  bool in_block = false;
  const int n = element_row_count(t);
  for (int row = 0; row < n; ++row) {
    const std::string key = cell_or_empty(t, row, COL_KEYWORD);
    if (row_enabled(t, row) && !in_block) {
      if (key == "end") break;
      sum += row_length(t, row, key);
    } else if (key == "/*") {
      in_block = true;
    } else if (key == "*/") {
      in_block = false;
    }
  }
  return sum;
}
