// The editor panel: its framework, the dispatcher, the element editors and
// setters, the insert commands and the environment editor.
#pragma once

#include <gtk/gtk.h>

#include "editors/core/editor_desc.h"
#include "editors/core/element_types.h"

// Empties the panel (labels, inputs, then row boxes from the last) and sets
// its title.
void reset_edit_window(const char* title);
// Empties the panel with the title "parameters were set".
void KOLVAR_edit_setted();
// Index of the row whose element id is edit.element_id, or -1.
int KOLVAR_check_clist_row();
// Opens the editor of row KOLVAR_select_row; data is not used.
void button_edit_clicked(gpointer data);

// The generic editor and setter that every type's entry points run.
void edit_element(const editor_desc& d, int row);
void set_element(const editor_desc& d);

// KOLVAR_edit_<name>(row) and set_edit_<name>() for all 43 types.
#define KOLVAR_DECLARE_EDITOR(name, keyword, title) \
  void KOLVAR_edit_##name(int row);                 \
  void set_edit_##name();
KOLVAR_ELEMENT_TYPES(KOLVAR_DECLARE_EDITOR)
#undef KOLVAR_DECLARE_EDITOR

// The editor (and setter) of a dispatcher row, by type index.
using element_editor = void (*)(int row);
using element_setter = void (*)();
element_editor editor_of_type(int type);
element_setter setter_of_type(int type);

// Insert handlers KOLVAR_add_<name>_clicked(list) for the 42 insertable types;
// `list` is the element list widget.
#define KOLVAR_DECLARE_INSERT(name, keyword, title) void KOLVAR_add_##name##_clicked(gpointer list);
KOLVAR_INSERTABLE_TYPES(KOLVAR_DECLARE_INSERT)
#undef KOLVAR_DECLARE_INSERT

// The insert handler of a keyword (nullptr for the header row or unknown).
using insert_handler = void (*)(gpointer list);
insert_handler insert_handler_for(const char* keyword);
// Inserts a new row of the keyword after the selected row of list, with the
// type's default cells and the next element id, selects it and opens its
// editor.
void insert_element(const char* keyword, gpointer list);

// Edit > "OPTION": the engine executable, data directory and work-file name.
void KOLVAR_edit_kolvar_environment();
void set_edit_kolvar_environment();
