// The element list's operations: selection, delete, new, find, colouring.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ground/document/rowtable.h"

// A row_table over a GtkCList of 50 text columns. The document's own bytes
// are kept beside the widget, one row of cells per widget row and in the same
// order; the widget shows a readable UTF-8 form of them (the toolkit needs
// UTF-8, the document keeps what it was given). Every change of the element
// list goes through this table, so the two stay in step; readers answer from
// the kept bytes and never read the widget's cells.
struct clist_table : row_table {
  // The table of the list widget w (nullptr: an empty table that ignores
  // changes). The kept rows live as long as the widget.
  explicit clist_table(GtkWidget* w = nullptr) { attach(w); }
  void attach(GtkWidget* w);
  const char* text(int row, int col) const override;
  void set_text(int row, int col, const std::string& text) override;
  int insert_row(int row, const row_cells& cells) override;
  void remove_row(int row) override;
  void clear() override;
  int size() const override;
  void set_background(int row, int colour) override;
  void freeze() override;
  void thaw() override;

 private:
  GtkCList* list = nullptr;
  // The kept rows, owned by the widget. A row keeps its place in memory
  // while others come and go, so its texts stay where they are.
  std::vector<std::unique_ptr<row_cells>>* rows = nullptr;
};

// The header row's cells, with the given element id.
row_cells header_row_cells(int element_id);

// Replaces every row of t by rows, as Open and Import do with what their
// reader gave: KOLVAR_select_row := 0, KOLVAR_element_id := the last id
// handed out (the number of rows, 0 for none), and the matrix directory
// (set_matrix_dirname) when the reader found one named. Colours and the
// selection are the caller's.
void replace_element_rows(row_table& t, const std::vector<row_cells>& rows,
                          const std::optional<std::string>& matrix_dir);

void check_inputfile_data();
// What a selected row opens: the list knows no editors, so whoever builds the
// main window hands it the editor panel's opener (called with nullptr).
using row_opener = void (*)(gpointer data);
void set_row_opener(row_opener open);
void selection_made(GtkWidget* list, gint row, gint column, GdkEventButton* event,
                    gpointer data);
void button_remove_clicked(gpointer data);
void remove_clist_entry(GtkWidget* widget, gpointer list);
void cancel_remove_clist_entry(GtkWidget* widget, gpointer data);
void button_clear_clicked(gpointer data);
void clear_clist_entry(GtkWidget* widget, gpointer list);
void cancel_clear_clist_entry(GtkWidget* widget, gpointer data);
void KOLVAR_clist_find_string(GtkWidget* entry, gpointer data);
// Selects row (the selection handler opens its editor).
void select_element_row(int row);
