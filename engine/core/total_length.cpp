#include "engine/core/total_length.h"

#include <string>

#include "ground/document/settings.h"
#include "ground/document/element_walk.h"
#include "editors/core/cell_format.h"
#include "editors/core/element_columns.h"
#include "nucdata/sirema.h"

// What an enabled row of the keyword adds to the sum; may rewrite its LENGTH
// cell. Keywords without a rule add their LENGTH cell as it is. matrix_dir:
// the matrix-directory prefix in effect, which matrix rows read and
// matrixfile rows replace.
struct length_rule {
  const char* keyword;
  double (*length)(row_table& t, int row, std::string& matrix_dir);
};

namespace {

double matrix_length(row_table& t, int row, std::string& matrix_dir) {
  double length = 0.0;
  const int r = sirema(p_matrix, cell_or_empty(t, row, cols::matrix::file), length, matrix_dir, 1);
  p_matrix.reset();  // only the length is wanted
  if (r != SIREMA_OK) {
    // A file that does not read gives the element no length.
    t.set_text(row, COL_LENGTH, "0.000000");
    return 0.0;
  }
  t.set_text(row, COL_LENGTH, format_length(length));
  return length;
}

// A matrix-directory row adds nothing; it sets the prefix of later files.
double matrixfile_length(row_table& t, int row, std::string& matrix_dir) {
  if (auto dir = matrix_directory_in(cell_or_empty(t, row, cols::matrixfile::directory)))
    matrix_dir = std::move(*dir);
  return 0.0;
}

double no_length(row_table&, int, std::string&) { return 0.0; }

double wedge_length(row_table& t, int row, std::string&) {
  t.set_text(row, COL_LENGTH, "0");
  return 0.0;
}

double matter_length(row_table& t, int row, std::string&) {
  const double thickness = leading_real(cell_or_empty(t, row, cols::matter::thickness));
  const double density = leading_real(cell_or_empty(t, row, cols::matter::density));
  const std::string cell = density > 0.001 ? format_length(thickness / density) : "0";
  t.set_text(row, COL_LENGTH, cell);
  // The sum takes the length as the cell shows it, rounded to six decimals.
  return leading_real(cell);
}

constexpr length_rule kLengthRules[] = {
    {"matrix", matrix_length},      {"matrixfile", matrixfile_length}, {"target", no_length},
    {"reaction-target", no_length}, {"wedge", wedge_length},           {"matter", matter_length},
};

const length_rule* find_length_rule(const std::string& key) {
  for (const length_rule& r : kLengthRules)
    if (key == r.keyword) return &r;
  return nullptr;
}

double row_length(row_table& t, int row, const std::string& key, std::string& matrix_dir) {
  if (const length_rule* r = find_length_rule(key)) return r->length(t, row, matrix_dir);
  return leading_real(cell_or_empty(t, row, COL_LENGTH));
}

}  // namespace

const length_rule* length_rule_of(const std::string& keyword) { return find_length_rule(keyword); }

double calc_total_length(row_table& t, std::string& matrix_dir) {
  colour_rows(t);
  double sum = 0.0;
  for (const walk_row& r : element_walk(t, walk_policies::total_length))
    if (r.live()) sum += row_length(t, r.row, r.keyword, matrix_dir);
  return sum;
}
