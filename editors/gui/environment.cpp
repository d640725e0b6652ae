// The environment editor: engine executable, data directory and work-file
// base name of the running process. Nothing is stored.
#include "app/shell/rirerav.h"
#include "app/shell/widgets.h"
#include "editors/gui/editor.h"

namespace {

void on_set(GtkWidget*, gpointer) { set_edit_kolvar_environment(); }

// The entries take paths of any length: the settings come whole from the
// environment, and a path cut by "set" would name another file.
constexpr int kAnyLength = 0;

GtkWidget* labelled_entry(int slot, const char* label, const std::string& value) {
  edit_format& e = rirerav.edit;
  e.hbox[slot] = kolvar_add_hbox_to_box(rirerav.main_edit, FALSE, FALSE, 0);
  e.l[slot + 1] = kolvar_add_label_to_box(label, e.hbox[slot], FALSE, FALSE, 0);
  return kolvar_add_entry_to_box(kAnyLength, value.c_str(), TRUE, rirerav.main_edit,
                                 FALSE, FALSE, 0, nullptr, nullptr, nullptr, 0);
}

}  // namespace

void KOLVAR_edit_kolvar_environment() {
  edit_format& e = rirerav.edit;
  reset_edit_window("RIRERAV ENVIRONMENT");
  e.p[0] = labelled_entry(0, "KOLVAR EXECUTABLE FILE", KOLVAR_EXE);
  e.p[1] = labelled_entry(1, "KOLVAR DATA DIRECTORY", KOLVAR_DATA);
  e.p[2] = labelled_entry(2, "KOLVAR work file", KOLVAR_filename);
  e.hbox[3] = kolvar_add_hbox_to_box(rirerav.main_edit, FALSE, FALSE, 0);
  e.l[4] = kolvar_add_button_to_box("set", e.hbox[3], FALSE, FALSE, 0, "clicked",
                                    G_CALLBACK(on_set), nullptr, 2);
  e.element_id = -1;
}

void set_edit_kolvar_environment() {
  const edit_format& e = rirerav.edit;
  // An entry left as shown keeps its value byte for byte, also a path that is
  // not UTF-8 (the entry shows a readable form of it).
  KOLVAR_EXE = entry_text(e.p[0]);
  KOLVAR_DATA = entry_text(e.p[1]);
  KOLVAR_filename = entry_text(e.p[2]);
  KOLVAR_edit_setted();
}
