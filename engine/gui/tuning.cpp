// Calculate > "tune fields with KOLVAR": numbers the sections along the beam
// line, writes the reduced input file and runs the engine on it; when it
// ends, the sections take the expected values that it printed.
#include "engine/gui/tuning.h"

#include "ground/text/text_file.h"
#include "app/shell/element_list.h"
#include "app/shell/rirerav.h"
#include "app/shell/sections.h"
#include "app/shell/widgets.h"
#include "engine/core/engine_command.h"
#include "engine/core/expected_values.h"
#include "engine/core/input_writer.h"
#include "engine/core/tuning_writer.h"
#include "engine/gui/engine_run.h"

namespace {

// Stores the output's expected values in the sections; the open section
// window shows each new Brho.
void set_sections_from_output(const std::string& out_name, const std::string& text) {
  section_array sections = section_values();
  const expected_values_read read = read_expected_values(text);
  const expected_values_applied applied = apply_expected_values(read, sections);
  store_section_values(sections);
  // What the reader met (blocks cut short, lines in pieces), then what the
  // sections could not take.
  for (const auto* told : {&read.diagnostics, &applied.diagnostics})
    for (const std::string& d : *told) KOLVAR_log_output(out_name + ": " + d + "\n");
  if (!rirerav.section_window) return;
  for (int i : applied.brho_set) {
    GtkWidget* entry = rirerav.field[i].entry;
    if (!entry) continue;
    gtk_entry_set_text(GTK_ENTRY(entry), format_brho(rirerav.field[i].brho).c_str());
    gtk_widget_show(entry);
  }
}

}  // namespace

void button_tune_field_clicked(gpointer data) {
  std::string matrix_dir = matrix_dirname;
  const tuning_input_write w = write_tuning_input_file(element_list(), KOLVAR_filename, matrix_dir);
  set_matrix_dirname(matrix_dir);
  for (const std::string& line : w.log) KOLVAR_log_output(line);
  if (!w.ok) return;
  if (refuse_run_for_rows_left_out(w.rows_left_out, engine_input_file_name(KOLVAR_filename))) return;

  engine_run_request request;
  request.finished = tune_field_finished;
  request.child_pauses = 1;
  request.running_log = "KOLVAR is running ! Please don't change field values.\n";
  request.still_running_log.clear();
  request.still_running_dialog = "KOLVAR is still running. Please wait.";
  engine_run(request);
}

void tune_field_finished(int code) {
  const engine_child c = engine_reap_child();
  if (c.state == engine_wait::none || c.state == engine_wait::running) return;
  rirerav.cpid = 0;
  close_dialog_window();
  close_field_window();
  if (c.state == engine_wait::gone) return;  // no status to report

  const engine_end_report end = read_engine_end(c.status);
  if (end.end == engine_end::abnormal) {
    KOLVAR_log_output("KOLVAR stopped abnormally");
    dialog_window1("KOLVAR stopped abnormally");
    return;
  }
  if (end.end == engine_end::error) {
    const std::string msg = "ERROR occurs code=" + std::to_string(end.code) + "\n";
    KOLVAR_log_output(msg);
    dialog_window1(msg);
  } else {
    const std::string out_name = KOLVAR_filename + ".out";
    std::string text;
    file_status opened;
    if (read_text_file(out_name, text, kNoSizeLimit, &opened)) {
      set_sections_from_output(out_name, text);
    } else if (opened.refused()) {
      // A missing file sets nothing silently; one that is no regular file says so.
      const std::string msg = with_refusal("cannot open file: " + out_name + "\n", opened);
      KOLVAR_log_output(msg);
      dialog_window1(msg);
    }
    KOLVAR_log_output("KOLVAR finished successfully\n");
  }
  check_inputfile_data();
}
