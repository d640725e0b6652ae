#include "app/shell/project_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ground/document/project_file.h"
#include "ground/text/text_file.h"
#include "app/shell/element_list.h"
#include "app/shell/file_chooser.h"
#include "app/shell/rirerav.h"
#include "app/shell/sections.h"
#include "app/shell/widgets.h"

namespace {

// The project file that Open did not read as it is written: read only in
// part, or with lines read in pieces. Known by device and inode so that any
// name of it counts.
struct file_identity {
  dev_t dev = 0;
  ino_t ino = 0;
};
struct read_in_part {
  file_identity id;
  bool rest_not_read = false;
  std::vector<int> split_lines;
};
std::optional<read_in_part> partly_read;

std::optional<file_identity> identity_of(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return std::nullopt;
  return file_identity{st.st_dev, st.st_ino};
}

// What Open made of the file `name`, when it read it not as written.
const read_in_part* partly_read_as(const std::string& name) {
  const auto id = identity_of(name);
  if (!partly_read || !id || id->dev != partly_read->id.dev || id->ino != partly_read->id.ino)
    return nullptr;
  return &*partly_read;
}

const std::string kLineLimit = std::to_string(kProjectLineLimit);
const std::string kRowLimit = std::to_string(kMaxRows);
const std::string kPieceLimit = std::to_string(kProjectPieceLimit);

// "line 3", "lines 3 and 7", "lines 3, 7, 9, 11, 12 and 4 more".
std::string line_numbers(const std::vector<int>& lines) {
  constexpr std::size_t kNamed = 5;
  std::string out = lines.size() == 1 ? "line " : "lines ";
  const std::size_t named = std::min(lines.size(), kNamed);
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) out += i + 1 == lines.size() ? " and " : ", ";
    out += std::to_string(lines[i]);
  }
  if (lines.size() > named) out += " and " + std::to_string(lines.size() - named) + " more";
  return out;
}

// The sentence on lines read in pieces, after "Its " or "In <file>, ".
std::string split_lines_sentence(const std::vector<int>& lines) {
  return line_numbers(lines) + (lines.size() == 1 ? " is" : " are") + " longer than " + kPieceLimit +
         " characters and " + (lines.size() == 1 ? "was" : "were") +
         " read in pieces, each piece as a line of its own";
}

// What saving the list to name would lose, each sentence on a line of its
// own after a line break ("" for nothing): the unread rest of a file read in
// part, the line breaks of its lines read in pieces, rows beyond the limit.
std::string save_losses(const std::string& name) {
  std::string out;
  if (const read_in_part* read = partly_read_as(name)) {
    if (read->rest_not_read)
      out += "\nIt was read only in part (its first " + kLineLimit +
             " lines): replacing it loses the rest of the file.";
    if (!read->split_lines.empty())
      out += "\nIts " + split_lines_sentence(read->split_lines) +
             ": replacing it writes the pieces as separate lines.";
  }
  if (const int beyond = element_rows_beyond_limit(element_list()))
    out += "\nOnly the first " + kRowLimit + " rows of the element list are saved: the last " +
           std::to_string(beyond) + " rows will not be in the file.";
  // The two section lines count against Open's line limit too.
  const int unread = element_row_count(element_list()) + 2 - kProjectLineLimit;
  if (unread > 0)
    out += "\nOpen reads only the first " + kLineLimit + " lines of a file: the last " +
           std::to_string(unread) + (unread == 1 ? " row" : " rows") + " saved will not be read back.";
  return out;
}

// Why a failed save may have spoilt the file: it could not be replaced whole
// and was written over its own bytes.
std::string damaged_file_note(in_place_reason why) {
  const char* because = why == in_place_reason::links   ? "it has other names (hard links)"
                        : why == in_place_reason::owner ? "it belongs to another user or group"
                                                        : "its folder may not be written";
  return std::string("The file was written in place, since ") + because +
         ", and may now be incomplete.\n";
}

}  // namespace

bool load_inputfile_data(const char* filename) {
  const std::string name = filename ? filename : "";
  std::string text;
  bool read_error = false;
  file_status opened;
  if (!read_project_file(name, text, read_error, &opened)) {
    const std::string msg = with_refusal("cannot open file: " + name + "\n", opened);
    KOLVAR_log_output(msg);
    dialog_window1(msg);
    return false;
  }
  // Nothing is replaced by a file that could not be read to its end.
  if (read_error) {
    const std::string msg = "cannot read file: " + name + "\n";
    KOLVAR_log_output(msg);
    dialog_window1(msg);
    return false;
  }
  const project_data p = read_project_text(text, section_values());

  store_section_values(p.sections);
  replace_element_rows(element_list(), p.rows, p.matrix_dirname);
  relabel_section_buttons();
  refresh_section_window_brho();
  for (const std::string& d : p.diagnostics) KOLVAR_log_output(name + ": " + d);
  check_inputfile_data();
  select_element_row(0);
  partly_read.reset();
  if (p.rest_not_read || !p.split_lines.empty()) {
    if (const auto id = identity_of(name)) partly_read = read_in_part{*id, p.rest_not_read, p.split_lines};
    std::string msg;
    if (p.rest_not_read)
      msg += name + " was read only in part: it has more than " + kLineLimit +
             " lines, and the rest was not read.\n"
             "Saving the list over this file would lose the rest of it.\n";
    if (!p.split_lines.empty())
      msg += "In " + name + ", " + split_lines_sentence(p.split_lines) +
             ".\nSaving the list over this file would write the pieces as separate lines.\n";
    dialog_window1(msg);
  }
  return true;
}

void forget_partly_read_project() { partly_read.reset(); }

void button_loadinputfile_clicked(gpointer) {
  GtkWidget* chooser = new_file_chooser("Open RIRERAV input file", GTK_FILE_CHOOSER_ACTION_OPEN,
                                        GTK_STOCK_OPEN, "*.zub");
  const std::optional<std::string> chosen = ask_file_name(chooser);
  if (!chosen) {
    close_file_chooser(chooser);
    return;
  }
  // Paths are kept whole: a cut one would name another file.
  KOLVAR_default_inputfile = *chosen;
  KOLVAR_log_output("load from " + KOLVAR_default_inputfile + "\n");
  load_inputfile_data(KOLVAR_default_inputfile.c_str());
  close_file_chooser(chooser);
}

void button_saveinputfile_clicked(gpointer) {
  GtkWidget* chooser = new_file_chooser("Save file", GTK_FILE_CHOOSER_ACTION_SAVE, GTK_STOCK_SAVE,
                                        "*.zub");
  const std::string proposed = propose_file_name(chooser, KOLVAR_default_inputfile);
  const std::optional<std::string> chosen = ask_file_name(chooser, proposed);
  if (!chosen) {
    close_file_chooser(chooser);
    return;
  }
  const std::string& name = *chosen;
  const std::string losses = save_losses(name);
  // Asked without opening the file: opening a named pipe would wait.
  const bool exists = access(name.c_str(), R_OK) == 0;
  if (exists || !losses.empty()) {
    // The name lives as long as the question that may use it.
    gchar* kept = g_strdup(name.c_str());
    const std::string question = exists ? "A file named " + name + " exists. Do you want to replace it?"
                                        : "Do you want to save the element list to " + name + "?";
    dialog_window2(question + losses, "Yes", "No", save_inputfile_data, cancel_remove_clist_entry, kept,
                   nullptr);
    g_object_set_data_full(G_OBJECT(rirerav.dialog_window), "kolvar-save-name", kept, g_free);
    // Where something would be lost, Enter keeps it.
    if (!losses.empty()) focus_second_answer();
  } else {
    save_inputfile_data(nullptr, const_cast<char*>(name.c_str()));
  }
  close_file_chooser(chooser);
}

void save_inputfile_data(GtkWidget* widget, gpointer filename) {
  (void)widget;
  const std::string name = filename ? static_cast<const char*>(filename) : "";
  KOLVAR_default_inputfile = name;
  const std::string text = project_text(section_values(), element_list());
  const bool replaces_partly_read = partly_read_as(name) != nullptr;
  const save_result r = save_project_file(name, text);
  if (r.status == save_status::cannot_open) {
    const std::string msg = with_refusal("RIRERAV: save:cannot open file: " + name + "\n",
                                         file_status{r.error, r.refused});
    KOLVAR_log_output(msg);
    // A refused file is no everyday failure: say it where the user looks.
    if (r.refused) dialog_window1(msg);
    return;
  }
  KOLVAR_log_output("save to " + name + "\n");
  if (r.status == save_status::ok) {
    if (replaces_partly_read) partly_read.reset();
    if (const int beyond = element_rows_beyond_limit(element_list()))
      KOLVAR_log_output(std::to_string(beyond) + " rows after the first " + kRowLimit +
                        " of the element list were not saved\n");
  }
  if (r.status == save_status::cannot_write) {
    std::string msg =
        "RIRERAV: save:cannot write file: " + name + ": " + std::strerror(r.error) + "\n";
    if (r.damaged) msg += damaged_file_note(r.in_place);
    KOLVAR_log_output(msg);
    dialog_window1(msg);
  }
}
