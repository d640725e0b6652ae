/*
 * Puts a row interface over the GtkCList and builds the list's user actions on it: select, delete,
 * clear and find. Row changes go through element_list(), one shared table that is pointed at the
 * current widget on each call. Selecting a row, by mouse or from code, opens its editor. Row 0 is
 * the header: clearing puts it back and deletion leaves it in place.
 */
#include "app/gui/element_list.h"

#include <cstdio>
#include <vector>

#include "app/gui/project_file.h"
#include "app/gui/rirerav.h"
#include "app/gui/widgets.h"
#include "editors/gui/editor.h"

// ---- clist_table ----

GtkCListRow* clist_table::row_at(int row) const {
  // Widget, first link and row count show most changes, but an insertion and a removal further
  // down leave all three equal. That is why the methods that add or remove rows must also call
  // forget().
  if (cursor_node && (cursor_list != list || cursor_head != list->row_list ||
                      cursor_rows != list->rows))
    forget();
  if (!cursor_node || row < cursor_row) {
    cursor_node = list->row_list;
    cursor_row = 0;
    cursor_list = list;
    cursor_head = list->row_list;
    cursor_rows = list->rows;
  }
  // Reading row 7 after row 6 follows one link; going back to row 3 has restarted from the head
  // above.
  while (cursor_node && cursor_row < row) {
    cursor_node = cursor_node->next;
    ++cursor_row;
  }
  return cursor_node ? static_cast<GtkCListRow*>(cursor_node->data) : nullptr;
}

const char* clist_table::text(int row, int col) const {
  if (!list || row < 0 || row >= list->rows || col < 0 || col >= kColumns) return nullptr;
  GtkCListRow* r = row_at(row);
  if (!r || r->cell[col].type != GTK_CELL_TEXT) return nullptr;
  return GTK_CELL_TEXT(r->cell[col])->text;
}

void clist_table::set_text(int row, int col, const std::string& text) {
  if (row < 0 || row >= list->rows || col < 0 || col >= kColumns) return;
  gtk_clist_set_text(list, row, col, utf8_safe(text).c_str());
}

int clist_table::insert_row(int row, const row_cells& cells) {
  std::vector<std::string> safe(kColumns);
  gchar* texts[kColumns];
  for (int c = 0; c < kColumns; ++c) {
    if (cells[c]) {
      safe[c] = utf8_safe(*cells[c]);
      // texts points into safe, which must live until GtkCList has copied the strings.
      texts[c] = safe[c].data();
    } else {
      texts[c] = nullptr;  // a cell without text
    }
  }
  forget();
  // An index outside the list appends; row 0 of an empty list, as after a clear, takes this path.
  if (row < 0 || row >= list->rows) return gtk_clist_append(list, texts);
  return gtk_clist_insert(list, row, texts);
}

void clist_table::remove_row(int row) {
  forget();
  if (row >= 0 && row < list->rows) gtk_clist_remove(list, row);
}

void clist_table::clear() {
  forget();
  gtk_clist_clear(list);
}

int clist_table::size() const { return list->rows; }

void clist_table::set_background(int row, int colour) {
  // A value that is neither ROW_GRAY nor a section index falls back to white.
  GdkColor* c = &rirerav.color_white;
  if (colour == ROW_GRAY)
    c = &rirerav.color_gray;
  else if (colour >= 0 && colour < kSections)
    c = &rirerav.color[colour];
  gtk_clist_set_background(list, row, c);
}

void clist_table::freeze() { gtk_clist_freeze(list); }
void clist_table::thaw() { gtk_clist_thaw(list); }

row_table& element_list() {
  // Always the current list widget (tests build the main window anew).
  static clist_table table(nullptr);
  table.list = reinterpret_cast<GtkCList*>(rirerav.clist);
  table.forget();  // the widget may be new since the last walk
  return table;
}

// ---- operations ----

row_cells header_row_cells(int element_id) {
  row_cells r;
  r[COL_KEYWORD] = "KOLVAR";
  r[COL_NAME] = "KOLVAR";
  r[COL_LENGTH] = "0";
  r[COL_ENABLE] = "no";
  for (int c = 4; c <= 8; ++c) r[c] = " ";
  r[COL_ID] = std::to_string(element_id);
  for (int c = COL_P01; c < kColumns; ++c) r[c] = "0";
  return r;
}

void check_inputfile_data() {
  if (!rirerav.clist) return;
  colour_rows(element_list());
}

void selection_made(GtkWidget*, gint row, gint, GdkEventButton*, gpointer) {
  // Must be stored before the editor opens, since the call below passes no row.
  KOLVAR_select_row = row;
  button_edit_clicked(nullptr);
}

void select_element_row(int row) {
  if (rirerav.clist) gtk_clist_select_row(GTK_CLIST(rirerav.clist), row, 0);
}

void button_remove_clicked(gpointer data) {
  dialog_window2("Do you want to remove this elemenent?", "Yes", "No", remove_clist_entry,
                 cancel_remove_clist_entry, data, nullptr);
}

void remove_clist_entry(GtkWidget*, gpointer) {
  if (KOLVAR_select_row != 0) {
    element_list().remove_row(KOLVAR_select_row);
    check_inputfile_data();
  }
  // The index is kept after a removal, so the element that moved up into it, if there is one, gets
  // selected.
  select_element_row(KOLVAR_select_row);
}

void cancel_remove_clist_entry(GtkWidget*, gpointer) { show_canceled(); }

void button_clear_clicked(gpointer data) {
  dialog_window2("Do you want to remove all elemenents?", "Yes", "No", clear_clist_entry,
                 cancel_clear_clist_entry, data, nullptr);
}

void clear_clist_entry(GtkWidget*, gpointer) {
  forget_partly_read_project();
  // The header row inserted below takes id 1, and the counter starts at the same value.
  KOLVAR_element_id = 1;
  row_table& t = element_list();
  t.clear();
  KOLVAR_select_row = 0;
  t.insert_row(0, header_row_cells(1));
  for (int k = 0; k < kSections; ++k) {
    // The sections live outside the list, so clearing the rows does not reset them.
    field_format& f = rirerav.field[k];
    f.q = 0;
    f.a = f.e = f.brho = 0.0;
    char name[16];
    std::snprintf(name, sizeof name, "section%02d", k);
    f.name = name;
  }
}

void cancel_clear_clist_entry(GtkWidget*, gpointer) { show_canceled(); }

void KOLVAR_clist_find_string(GtkWidget* entry, gpointer) {
  // Static, so what find_next records carries over from one search to the next.
  static find_state state;
  const std::string text = entry_text(entry);
  const int row = find_next(element_list(), state, text.c_str());
  if (row < 0) {
    gtk_label_set_text(GTK_LABEL(rirerav.message), "was not found");
    return;
  }
  select_element_row(row);
  // 0.5 asks for the found row in the middle of the view.
  gtk_clist_moveto(GTK_CLIST(rirerav.clist), row, 0, 0.5f, 0.0f);
  gtk_label_set_text(GTK_LABEL(rirerav.message), "was found");
}
