// Calculate > "calculation with KOLVAR": write <work>.in from the element list
// and run the engine on it.
#include "engine/gui/calculation.h"
#include "app/shell/element_list.h"
#include "app/shell/rirerav.h"
#include "app/shell/sections.h"
#include "app/shell/widgets.h"
#include "engine/core/input_writer.h"
#include "engine/gui/engine_run.h"

void button_execinputfile_clicked(gpointer data) {
  check_inputfile_data();
  // The writer gets a local copy of the prefix and may replace it; what it leaves there is stored
  // afterwards, whether or not the write succeeded.
  std::string matrix_dir = matrix_dirname;
  const engine_input_write w =
      write_engine_input_file(element_list(), section_values(), KOLVAR_filename, matrix_dir);
  set_matrix_dirname(matrix_dir);
  for (const std::string& line : w.log) KOLVAR_log_output(line);
  rirerav.total_length = w.total_length;
  // Log lines, prefix and total length are taken over before this test, so a failed write still
  // shows its log.
  if (!w.ok) return;
  if (refuse_run_for_rows_left_out(w.rows_left_out, engine_input_file_name(KOLVAR_filename))) return;

  engine_run_request request;
  request.finished = KOLVAR_exec_finished;
  engine_run(request);
}
