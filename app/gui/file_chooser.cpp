/*
 * Builds a file dialog, runs it and passes file names in and out as strings. None of these
 * functions destroys the dialog, so the caller does that after reading the name.
 */
#include "app/gui/file_chooser.h"

#include "app/gui/rirerav.h"
#include "app/gui/widgets.h"

file_chooser_answer file_chooser_hook = nullptr;

gint run_file_chooser(GtkWidget* chooser) {
  // A hook, when set, supplies the response and the dialog's own loop does not run.
  if (file_chooser_hook) return file_chooser_hook(chooser);
  return gtk_dialog_run(GTK_DIALOG(chooser));
}

GtkWidget* new_file_chooser(const char* title, GtkFileChooserAction action,
                            const char* accept_stock, const char* pattern) {
  GtkWindow* parent = rirerav.main_window ? GTK_WINDOW(rirerav.main_window) : nullptr;
  GtkWidget* d = gtk_file_chooser_dialog_new(title, parent, action, GTK_STOCK_CANCEL,
                                             GTK_RESPONSE_CANCEL, accept_stock,
                                             GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, pattern);
  gtk_file_filter_add_pattern(filter, pattern);
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(d), filter);
  return d;
}

std::string chosen_file_name(GtkWidget* chooser) {
  gchar* f = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
  // GTK returns null when no file is chosen; the caller sees that as an empty string.
  std::string r = f ? f : "";
  g_free(f);
  return r;
}

void propose_file_name(GtkWidget* chooser, const std::string& name) {
  GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
  // Selecting the file by its whole name works only for files that exist,
  // so folder and name are set apart; a name without folder is in the
  // working directory, where opening it would find it.
  gchar* dir = g_path_get_dirname(name.c_str());
  if (!g_path_is_absolute(dir)) {
    gchar* cwd = g_get_current_dir();
    // With /w as working directory, "run.txt" gives the folder /w and "data/run.txt" gives
    // /w/data.
    gchar* abs = std::string(dir) == "." ? g_strdup(cwd) : g_build_filename(cwd, dir, nullptr);
    g_free(cwd);
    g_free(dir);
    dir = abs;
  }
  gtk_file_chooser_set_current_folder(fc, dir);
  g_free(dir);
  gchar* base = g_path_get_basename(name.c_str());
  gchar* display = g_filename_to_utf8(base, -1, nullptr, nullptr, nullptr);
  // The name field takes UTF-8 while the folder is passed in the file system's encoding, so only
  // the base name is converted; utf8_safe steps in when that conversion fails.
  gtk_file_chooser_set_current_name(fc, display ? display : utf8_safe(base).c_str());
  g_free(display);
  g_free(base);
}
