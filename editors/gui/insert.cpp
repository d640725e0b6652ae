// The 42 insert commands: a new row with the type's default cells after the
// selected row, selected, with its editor open.
#include <algorithm>

#include "app/shell/element_list.h"
#include "app/shell/rirerav.h"
#include "editors/gui/editor.h"

void insert_element(const char* keyword, gpointer list) {
  // A null list falls back to the main element list. An unknown keyword returns here, before the
  // id counter moves or a row is added.
  GtkWidget* widget = list ? GTK_WIDGET(list) : rirerav.clist;
  const insert_command* command = insert_command_for(keyword);
  if (!widget || !command) return;
  clist_table t(widget);
  const row_cells cells = default_row(keyword);
  ++KOLVAR_element_id;
  // The new row goes below the selection but never past the end: with 5 rows and row 4 selected it
  // becomes row 5, and in an empty list it becomes row 0.
  KOLVAR_select_row = std::min(KOLVAR_select_row + 1, t.size());
  const int row = t.insert_row(KOLVAR_select_row, cells);
  t.set_text(row, COL_ID, std::to_string(KOLVAR_element_id));
  // The selection handler records the row and opens its editor.
  gtk_clist_select_row(GTK_CLIST(widget), KOLVAR_select_row, 0);
  // If selecting the row has already opened the editor, this builds it afresh, since edit_element
  // empties the panel first.
  const element_editor editor = editor_of_type(element_type_index(keyword));
  if (editor) editor(KOLVAR_select_row);
  switch (command->extra) {
    case insert_extra::recolour:
      check_inputfile_data();
      break;
    case insert_extra::clear_matrix_dirname:
      matrix_dirname.clear();
      break;
    case insert_extra::none:
      break;
  }
}

#define KOLVAR_DEFINE_INSERT(name, keyword, title) \
  void KOLVAR_add_##name##_clicked(gpointer list) { insert_element(keyword, list); }
KOLVAR_INSERTABLE_TYPES(KOLVAR_DEFINE_INSERT)
#undef KOLVAR_DEFINE_INSERT

insert_handler insert_handler_for(const char* keyword) {
  struct entry {
    const char* keyword;
    insert_handler handler;
  };
#define KOLVAR_INSERT_REF(name, keyword, title) {keyword, KOLVAR_add_##name##_clicked},
  static const entry kHandlers[] = {KOLVAR_INSERTABLE_TYPES(KOLVAR_INSERT_REF)};
#undef KOLVAR_INSERT_REF
  // Null must be turned away before the loop, because comparing a std::string with a null pointer
  // is undefined.
  if (!keyword) return nullptr;
  for (const entry& e : kHandlers)
    if (std::string(e.keyword) == keyword) return e.handler;
  return nullptr;
}
