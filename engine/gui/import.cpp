#include "engine/gui/import.h"

#include <cstdio>

#include "ground/text/text_file.h"
#include "app/shell/element_list.h"
#include "app/shell/file_chooser.h"
#include "app/shell/project_file.h"
#include "app/shell/rirerav.h"
#include "app/shell/widgets.h"
#include "engine/core/import.h"

namespace {

// A list longer than the walks reach: Save, the calculation and the tuning
// will leave its last rows out, and the user learns it now.
void report_rows_beyond_limit(const std::string& filename, int rows) {
  const int beyond = element_rows_beyond_limit(element_list());
  if (beyond == 0) return;
  const std::string msg = filename + " gave " + std::to_string(rows) +
                          " rows; Save, the calculation and the tuning use only the first " +
                          std::to_string(kMaxRows) + ", so the last " + std::to_string(beyond) +
                          " rows would be left out.\n";
  KOLVAR_log_output(msg);
  dialog_window1(msg);
}

}  // namespace

bool import_inputfile_data(const std::string& filename) {
  file_status opened;
  FILE* fp = open_regular_file(filename, &opened);
  if (!fp) {
    const std::string msg = with_refusal("cannot open file: " + filename + "\n", opened);
    KOLVAR_log_output(msg);
    dialog_window1(msg);
    return false;
  }
  const import_result r = import_engine_input(fp);
  // A file that fails part way (an I/O error) would otherwise
  // pass for a shorter file and replace the list with part of it.
  const bool read_error = std::ferror(fp) != 0;
  std::fclose(fp);
  if (read_error) {
    const std::string msg = "cannot read file: " + filename + "\n";
    KOLVAR_log_output(msg);
    dialog_window1(msg);
    return false;
  }
  for (const std::string& d : r.diagnostics) KOLVAR_log_output(d);
  const std::string problems = import_problem_lines(filename, r);
  if (!problems.empty()) KOLVAR_log_output(problems);
  // A file of which nothing could be imported (a damaged file, or no engine
  // input file at all) does not wipe out the list.
  if (!r.has_elements() && !r.problems.empty()) {
    const std::string msg = "nothing could be imported from " + filename +
                            "; the element list is as it was\n";
    KOLVAR_log_output(msg);
    dialog_window1(msg + dialog_excerpt(problems));
    return false;
  }
  replace_element_rows(element_list(), r.rows, r.matrix_dirname);
  forget_partly_read_project();
  check_inputfile_data();
  select_element_row(0);
  report_rows_beyond_limit(filename, static_cast<int>(r.rows.size()));
  return true;
}

void button_importinputfile_clicked(gpointer) {
  GtkWidget* chooser = gtk_file_chooser_dialog_new(
      "Read KOLVAR input file", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, GTK_STOCK_OPEN,
      GTK_RESPONSE_ACCEPT, GTK_STOCK_CANCEL, GTK_RESPONSE_CANCEL, nullptr);
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, "*.in");
  gtk_file_filter_add_pattern(filter, "*.in");
  gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(chooser), filter);
  gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
  const std::optional<std::string> chosen = ask_file_name(chooser);
  if (!chosen) {
    close_file_chooser(chooser);
    return;
  }
  // The name is kept whole: a cut one would name another file.
  KOLVAR_default_importfile = *chosen;
  KOLVAR_log_output("read KOLVAR file from " + KOLVAR_default_importfile + "\n");
  import_inputfile_data(KOLVAR_default_importfile);
  close_file_chooser(chooser);
}
