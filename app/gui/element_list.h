// The element list's operations: selection, delete, new, find, colouring.
#pragma once

#include <gtk/gtk.h>

#include "app/core/rowtable.h"

// A row_table over a GtkCList of 50 text columns.
struct clist_table : row_table {
  GtkCList* list;
  explicit clist_table(GtkWidget* w) : list(w ? GTK_CLIST(w) : nullptr) {}
  const char* text(int row, int col) const override;
  void set_text(int row, int col, const std::string& text) override;
  int insert_row(int row, const row_cells& cells) override;
  void remove_row(int row) override;
  void clear() override;
  int size() const override;
  void set_background(int row, int colour) override;
  void freeze() override;
  void thaw() override;
  void forget() const { cursor_node = nullptr; }

 private:
  // The list widget finds row n by walking n links; walks read rows in
  // order, so the last row found is remembered. Every change of the element
  // list goes through this table, which forgets it.
  GtkCListRow* row_at(int row) const;
  mutable GList* cursor_node = nullptr;
  mutable int cursor_row = -1;
  mutable GtkCList* cursor_list = nullptr;
  mutable GList* cursor_head = nullptr;
  mutable int cursor_rows = -1;
};

// The header row's cells, with the given element id.
row_cells header_row_cells(int element_id);

void check_inputfile_data();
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
