/*
 * Binds one shared table to the current list widget and runs the list commands through it. Each
 * change of cells or rows is made both in the kept cells and in the GtkCList, while reads use only
 * the kept cells. Selecting a row, by the user or through select_element_row, leads to
 * selection_made, which records the index in KOLVAR_select_row and then calls the installed
 * opener. Delete and New first ask in a dialog whose "Yes" does the work. Row 0 is the header:
 * delete leaves it alone and New builds it again.
 */
#include "app/shell/element_list.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ground/text/display_text.h"
#include "app/shell/project_file.h"
#include "app/shell/rirerav.h"
#include "app/shell/widgets.h"

// ---- clist_table ----

namespace {

constexpr char kKeptRows[] = "kolvar-kept-rows";

using kept_rows = std::vector<std::unique_ptr<row_cells>>;

void free_kept_rows(gpointer p) { delete static_cast<kept_rows*>(p); }

// The widget's cells hold the readable form; a cell without text stays one.
void show_cell(std::string& shown, gchar*& text, const std::optional<std::string>& cell) {
  if (!cell) {
    text = nullptr;
    return;
  }
  // text points into shown, so the caller must keep shown alive and unchanged until the widget has
  // taken the text.
  shown = printable_utf8(*cell);
  text = shown.data();
}

}  // namespace

void clist_table::attach(GtkWidget* w) {
  list = w ? GTK_CLIST(w) : nullptr;
  rows = nullptr;
  if (!list) return;
  // The kept rows hang on the widget itself, so attaching again finds the same rows and loses
  // nothing. On a first attach they start empty, hence the widget must have no rows yet.
  rows = static_cast<kept_rows*>(g_object_get_data(G_OBJECT(list), kKeptRows));
  if (!rows) {
    rows = new kept_rows;
    g_object_set_data_full(G_OBJECT(list), kKeptRows, rows, free_kept_rows);
  }
}

const char* clist_table::text(int row, int col) const {
  // nullptr stands both for a place outside the table and for a cell without text.
  if (!rows || row < 0 || row >= size() || col < 0 || col >= kColumns) return nullptr;
  const std::optional<std::string>& c = (*(*rows)[row])[col];
  return c ? c->c_str() : nullptr;
}

void clist_table::set_text(int row, int col, const std::string& text) {
  if (!rows || row < 0 || row >= size() || col < 0 || col >= kColumns) return;
  (*(*rows)[row])[col] = text;
  gtk_clist_set_text(list, row, col, printable_utf8(text).c_str());
}

int clist_table::insert_row(int row, const row_cells& cells) {
  if (!rows) return -1;
  std::array<std::string, kColumns> shown;
  gchar* texts[kColumns];
  for (int c = 0; c < kColumns; ++c) show_cell(shown[c], texts[c], cells[c]);
  // A negative row or one past the end means append: with 3 rows, both -1 and 7 become row 3.
  const bool at_end = row < 0 || row >= size();
  if (at_end) row = size();
  // The kept row goes in before the widget's, so a handler that runs during the insertion already
  // finds its cells.
  rows->insert(rows->begin() + row, std::make_unique<row_cells>(cells));
  return at_end ? gtk_clist_append(list, texts) : gtk_clist_insert(list, row, texts);
}

void clist_table::remove_row(int row) {
  if (!rows || row < 0 || row >= size()) return;
  // The list unselects the row before it goes: the selection handler then
  // still finds the row's cells.
  gtk_clist_remove(list, row);
  rows->erase(rows->begin() + row);
}

void clist_table::clear() {
  if (!rows) return;
  // Same order as in remove_row: the widget lets go of its rows while their cells still exist.
  gtk_clist_clear(list);
  rows->clear();
}

int clist_table::size() const { return rows ? static_cast<int>(rows->size()) : 0; }

void clist_table::set_background(int row, int colour) {
  if (!list) return;
  // A colour that is neither ROW_GRAY nor a section index from 0 to kSections - 1 gives white.
  GdkColor* c = &rirerav.color_white;
  if (colour == ROW_GRAY)
    c = &rirerav.color_gray;
  else if (colour >= 0 && colour < kSections)
    c = &rirerav.color[colour];
  gtk_clist_set_background(list, row, c);
}

void clist_table::freeze() {
  if (list) gtk_clist_freeze(list);
}
void clist_table::thaw() {
  if (list) gtk_clist_thaw(list);
}

row_table& element_list() {
  // Always the current list widget (tests build the main window anew).
  static clist_table table;
  // Each call rebinds the one table, so a reference obtained earlier also follows to the new
  // widget. Without a widget the table is empty and ignores changes.
  table.attach(rirerav.clist);
  return table;
}

// ---- operations ----

void replace_element_rows(row_table& t, const std::vector<row_cells>& rows,
                          const std::optional<std::string>& matrix_dir) {
  t.freeze();
  t.clear();
  KOLVAR_select_row = 0;
  KOLVAR_element_id = 0;
  // The new rows take the ids of the old ones: a panel still open on an old
  // row must not write into the new row that now has its id.
  rirerav.edit.element_id = kNoEditedRow;
  for (const row_cells& r : rows) {
    t.insert_row(t.size(), r);
    ++KOLVAR_element_id;
  }
  if (matrix_dir) set_matrix_dirname(*matrix_dir);
  t.thaw();
}

row_cells header_row_cells(int element_id) {
  row_cells r;
  r[COL_KEYWORD] = "KOLVAR";
  r[COL_NAME] = "KOLVAR";
  r[COL_LENGTH] = "0";
  r[COL_ENABLE] = "no";
  // A space is still a text: text() returns " " for these columns, not nullptr.
  for (int c = 4; c <= 8; ++c) r[c] = " ";
  r[COL_ID] = std::to_string(element_id);
  for (int c = COL_P01; c < kColumns; ++c) r[c] = "0";
  return r;
}

void check_inputfile_data() {
  if (!rirerav.clist) return;
  colour_rows(element_list());
}

namespace {
row_opener open_selected_row = nullptr;
}  // namespace

void set_row_opener(row_opener open) { open_selected_row = open; }

void selection_made(GtkWidget*, gint row, gint, GdkEventButton*, gpointer) {
  // Set before the opener runs, because the opener is handed nullptr and no row number.
  KOLVAR_select_row = row;
  if (open_selected_row) open_selected_row(nullptr);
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
  // The rows below have moved up: after row 2 of 0 to 4 is removed, index 2 is the former row 3,
  // and that one is selected.
  select_element_row(KOLVAR_select_row);
}

void cancel_remove_clist_entry(GtkWidget*, gpointer) { show_canceled(); }

void button_clear_clicked(gpointer data) {
  dialog_window2("Do you want to remove all elemenents?", "Yes", "No", clear_clist_entry,
                 cancel_clear_clist_entry, data, nullptr);
}

void clear_clist_entry(GtkWidget*, gpointer) {
  forget_partly_read_project();
  // The header made below takes id 1, so 1 is the last id handed out.
  KOLVAR_element_id = 1;
  rirerav.edit.element_id = kNoEditedRow;  // as for Open: the ids start again
  row_table& t = element_list();
  t.clear();
  KOLVAR_select_row = 0;
  t.insert_row(0, header_row_cells(1));
  for (int k = 0; k < kSections; ++k) {
    field_format& f = rirerav.field[k];
    f.q = 0;
    f.a = f.e = f.brho = 0.0;
    char name[16];
    // Two digits at least: k = 7 gives "section07".
    std::snprintf(name, sizeof name, "section%02d", k);
    f.name = name;
  }
}

void cancel_clear_clist_entry(GtkWidget*, gpointer) { show_canceled(); }

void KOLVAR_clist_find_string(GtkWidget* entry, gpointer) {
  // Static, so that find_next gets back what it stored on the previous search.
  static find_state state;
  const std::string text = entry_text(entry);
  const int row = find_next(element_list(), state, text.c_str());
  if (row < 0) {
    gtk_label_set_text(GTK_LABEL(rirerav.message), "was not found");
    return;
  }
  select_element_row(row);
  // 0.5 places the found row halfway down the visible part of the list.
  gtk_clist_moveto(GTK_CLIST(rirerav.clist), row, 0, 0.5f, 0.0f);
  gtk_label_set_text(GTK_LABEL(rirerav.message), "was found");
}
