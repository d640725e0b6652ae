/*
 * Inserts elements through the Insert menu and the command window and checks the new row, its id,
 * the selection, the panel and the grey colouring of rows. Two helpers carry the full sweeps:
 * expect_inserted() compares the row with its type's defaults and then has
 * expect_panel_shows_row() compare the panel with the row. The expected numbers rest on a list
 * that starts with the header alone, in row 0 with id 1. They also need each insert to select its
 * new row, since the next one goes right after the selection.
 */
#include "app/menus.h"
#include "editors/core/element_types.h"
#include "editors/gui/editor.h"
#include "gui_helpers.h"

using namespace edtest;

namespace {

// The panel shows the row: title, name and enable, and every input of the
// type holding its cell (cut to the input's maximum length).
void expect_panel_shows_row(const std::string& keyword, int row) {
  EXPECT_EQ(title(), titles().at(keyword)) << keyword;
  // Dereferenced without a check, so the keyword must have an editor; the at() above likewise
  // throws for a keyword without a title.
  const editor_desc& d = *editor_for_keyword(keyword);
  const edit_format& e = rirerav.edit;
  EXPECT_EQ(e.element_id, std::atoi(cell(row, COL_ID).c_str()));
  // Three layouts: none has no name entry to check, standard has a name and an enable check, and
  // the remaining kind has the name alone with slot 1 left null.
  if (d.first != first_row::none) {
    ASSERT_TRUE(e.p[0] && GTK_IS_ENTRY(e.p[0])) << keyword;
    EXPECT_EQ(entry_text(e.p[0]), cell(row, COL_NAME));
    EXPECT_EQ(widget_label(e.l[1]), "Name");
    EXPECT_EQ(widget_label(e.l[2]), "set");
    if (d.first == first_row::standard) {
      ASSERT_TRUE(e.p[1] && GTK_IS_CHECK_BUTTON(e.p[1])) << keyword;
      EXPECT_EQ(widget_label(e.p[1]), "enable");
      // Only the first character decides, and it must be a lower-case 'y'. Index 0 is valid even
      // for an empty cell, where it gives the terminating null and counts as off.
      EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(e.p[1])) != FALSE,
                cell(row, COL_ENABLE)[0] == 'y');
    } else {
      EXPECT_EQ(e.p[1], nullptr) << keyword;
    }
  }
  const panel_slots slots = assign_slots(d);
  for (std::size_t k = 0; k < d.items.size(); ++k) {
    const panel_item& i = d.items[k];
    // Slots are numbered separately for two arrays: labels and "set" buttons are found in l,
    // inputs in p. The kind must therefore choose the array before the slot number means anything.
    GtkWidget* w = i.kind == item_kind::label || i.kind == item_kind::set_button
                       ? e.l[slots.item_slot[k]]
                       : e.p[slots.item_slot[k]];
    ASSERT_NE(w, nullptr) << keyword << " item " << k;
    switch (i.kind) {
      case item_kind::label:
        EXPECT_TRUE(GTK_IS_LABEL(w));
        EXPECT_EQ(widget_label(w), i.text);
        break;
      case item_kind::entry:
        ASSERT_TRUE(GTK_IS_ENTRY(w)) << keyword << " column " << i.column;
        // The entry holds no more than max_length characters, so a longer cell is compared by its
        // beginning.
        EXPECT_EQ(entry_text(w), cell(row, i.column).substr(0, i.max_length))
            << keyword << " column " << i.column;
        EXPECT_EQ(gtk_entry_get_max_length(GTK_ENTRY(w)), i.max_length);
        break;
      case item_kind::check:
        // For check and radio buttons only the kind of widget is tested here, not whether the
        // right one is active.
        EXPECT_TRUE(GTK_IS_CHECK_BUTTON(w));
        break;
      case item_kind::radio:
        EXPECT_TRUE(GTK_IS_RADIO_BUTTON(w));
        break;
      case item_kind::set_button:
        EXPECT_TRUE(GTK_IS_BUTTON(w));
        break;
    }
  }
}

// After the n-th insert (n from 1) in a fresh list: row n, id n + 1.
void expect_inserted(const std::string& keyword, int n) {
  // The header takes row 0 and id 1, so the first insert (n = 1) gives row 1, id 2 and a list of
  // two rows.
  const int row = n;
  const int id = n + 1;
  ASSERT_EQ(element_row_count(element_list()), n + 1) << keyword;
  EXPECT_EQ(KOLVAR_select_row, row);
  EXPECT_EQ(selected_row(), row);
  EXPECT_EQ(KOLVAR_element_id, id);
  // The type's default row (tests/editors/core/default_rows.golden) with the new id.
  row_cells want = default_row(keyword);
  // The default row carries an id of its own, which has to give way to the running one before the
  // cells are compared.
  want[COL_ID] = std::to_string(id);
  // A default cell without a value becomes the same marker that cell() returns for a missing text,
  // so "no text" and "empty" stay different.
  for (int c = 0; c < kColumns; ++c)
    EXPECT_EQ(cell(row, c), want[c].value_or("<no text>")) << keyword << " column " << c;
  expect_panel_shows_row(keyword, row);
}

}  // namespace

TEST_F(MainWindowTest, EveryInsertMenuItemInsertsItsDefaultRow) {
  // All types go into one list without clearing it in between, so ids and row numbers keep growing
  // and each insert also shows that the one before left the selection right.
  int n = 0;
  for (const insert_item& i : insert_items()) {
    activate("Insert", i.menu);
    expect_inserted(i.keyword, ++n);
  }
}

TEST_F(MainWindowTest, EveryCommandWindowButtonInsertsItsDefaultRow) {
  activate("View", "Command window");
  ASSERT_NE(rirerav.button_window, nullptr);
  int n = 0;
  for (const insert_item& i : insert_items()) {
    GtkWidget* b = insert_button(i.keyword);
    ASSERT_NE(b, nullptr) << i.keyword;
    EXPECT_EQ(widget_label(b), i.button) << i.keyword;
    gtk_button_clicked(GTK_BUTTON(b));
    pump();
    expect_inserted(i.keyword, ++n);
  }
  // The window is reached through the global rirerav, so it is closed before another test starts.
  close_button_window();
}

TEST_F(MainWindowTest, InsertGoesAfterTheSelectedRow) {
  // Header selected: beam at 1; the next insert follows it.
  activate("Insert", "beam");
  EXPECT_EQ(cell(1, 0), "beam");
  EXPECT_EQ(title(), "BEAM");
  activate("Insert", "drift");
  EXPECT_EQ(cell(2, 0), "drift");
  // Ids follow the order of insertion, not the position: the slit placed between these two rows
  // later does not renumber them.
  EXPECT_EQ(cell(1, COL_ID), "2");
  EXPECT_EQ(cell(2, COL_ID), "3");
  // In the middle: after row 1, before the drift.
  select(1);
  activate("View", "Command window");
  gtk_button_clicked(GTK_BUTTON(insert_button("slit")));
  pump();
  EXPECT_EQ(cell(2, 0), "slit");
  EXPECT_EQ(cell(3, 0), "drift");
  // The slit takes index 2 and pushes the drift to 3, which makes row 3 the last one for the next
  // step.
  EXPECT_EQ(KOLVAR_select_row, 2);
  // Last row selected: appended.
  select(3);
  activate("Insert", "stop");
  EXPECT_EQ(cell(4, 0), "stop");
  EXPECT_EQ(selected_row(), 4);
  close_button_window();
}

TEST_F(MainWindowTest, InsertAfterTheLastRowWasDeleted) {
  activate("Insert", "beam");
  activate("Insert", "drift");
  activate("Edit", "Delete");
  ASSERT_TRUE(press_dialog_button("Yes"));
  ASSERT_EQ(element_row_count(element_list()), 2);
  EXPECT_EQ(KOLVAR_select_row, 2);  // one past the end, nothing selected
  activate("Insert", "slit");
  ASSERT_EQ(element_row_count(element_list()), 3);
  // With the selection one past the end, the insert lands on that index itself and not behind it.
  // The id is 4, because the 3 of the deleted drift is not used again.
  EXPECT_EQ(cell(2, 0), "slit");
  EXPECT_EQ(cell(2, COL_ID), "4");
  EXPECT_EQ(selected_row(), 2);
  EXPECT_EQ(title(), "SLIT");
}

TEST_F(MainWindowTest, AfterNewIdsStartAtTwo) {
  activate("Insert", "beam");
  activate("File", "New");
  ASSERT_TRUE(press_dialog_button("Yes"));
  // With the header selected, the beam goes to row 1. Its id is 2 again, as "New" sets the counter
  // back to the header's 1.
  select(0);
  activate("Insert", "beam");
  activate("Insert", "drift");
  EXPECT_EQ(cell(1, COL_ID), "2");
  EXPECT_EQ(cell(2, COL_ID), "3");
}

namespace {
GdkColor background(int row) {
  // Reads the colour straight from the list's row data. The row must exist, because
  // g_list_nth_data() gives null past the end.
  auto* r = static_cast<GtkCListRow*>(g_list_nth_data(GTK_CLIST(rirerav.clist)->row_list, row));
  return r->background;
}
bool is_gray(int row) {
  const GdkColor c = background(row);
  return gdk_color_equal(&c, &rirerav.color_gray);
}
}  // namespace

TEST_F(MainWindowTest, EndAndCommentBeginGreyTheRowsAfterThem) {
  activate("Insert", "beam");
  activate("Insert", "drift");
  select(1);
  activate("Insert", "end");  // row 2, drift moves to 3
  // The "end" row keeps its own colour; the grey starts with the row after it.
  EXPECT_FALSE(is_gray(1));
  EXPECT_FALSE(is_gray(2));
  EXPECT_TRUE(is_gray(3));

  // "/*" greys until "*/"; beam (no recolour) keeps its colour until then.
  activate("File", "New");
  ASSERT_TRUE(press_dialog_button("Yes"));
  select(0);
  activate("Insert", "beam");
  activate("Insert", "drift");
  activate("Insert", "slit");
  select(1);
  activate("Insert", "comment begin");  // row 2: drift 3, slit 4
  EXPECT_TRUE(is_gray(3));
  EXPECT_TRUE(is_gray(4));
  select(3);
  activate("Insert", "comment end");  // row 4: slit 5
  EXPECT_TRUE(is_gray(3));
  EXPECT_TRUE(is_gray(4));
  EXPECT_FALSE(is_gray(5));
}

TEST_F(MainWindowTest, MatrixfileInsertEmptiesTheMatrixDirectory) {
  matrix_dirname = "/data/mat/";
  activate("Insert", "matrix");
  // Inserting a matrix leaves the directory alone; only the matrixfile row empties it.
  EXPECT_EQ(matrix_dirname, "/data/mat/");
  activate("Insert", "matrixfile");
  EXPECT_EQ(matrix_dirname, "");
}

TEST_F(MainWindowTest, CommentRowIsDisabledAndEmpty) {
  activate("Insert", "comment");
  EXPECT_EQ(cell(1, COL_ENABLE), "no");
  for (int c = 10; c < kColumns; ++c) EXPECT_EQ(cell(1, c), "") << c;
  EXPECT_TRUE(is_gray(1));
}
