/*
 * Totals the element list's length on request, keeps it in rirerav.total_length and reports it in
 * log and dialog; without a list the total is 0.
 */
#include <cstdio>

#include "app/shell/element_list.h"
#include "app/shell/rirerav.h"
#include "app/shell/widgets.h"
#include "engine/core/total_length.h"
#include "engine/gui/total_length.h"

double calc_total_length() {
  if (!rirerav.clist) return 0.0;
  // The walk gets a copy, which set_matrix_dirname then stores back.
  std::string matrix_dir = matrix_dirname;
  const double sum = calc_total_length(element_list(), matrix_dir);
  set_matrix_dirname(matrix_dir);
  return sum;
}

void button_calculate_length_clicked(gpointer) {
  rirerav.total_length = calc_total_length();
  char line[512];
  std::snprintf(line, sizeof line, "Total length is %.6f cm", rirerav.total_length);
  KOLVAR_log_output(line);
  dialog_window1(line);
}
