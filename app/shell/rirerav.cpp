// The program's state lives on the GUI ground, below every window that reads
// or writes it.
#include "app/shell/rirerav.h"

rirerav_format rirerav;

std::string matrix_dirname;
int KOLVAR_select_row = 0;
int KOLVAR_element_id = 0;

void set_matrix_dirname(std::string_view text) {
  if (auto dir = matrix_directory_in(text)) matrix_dirname = std::move(*dir);
}
