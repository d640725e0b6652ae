/*
 * Drives the element list of the main window: selecting, deleting, clearing, finding and
 * recolouring rows, then the header row and the matrix directory setter on their own. The window
 * tests append rows below the header at row 0, act through the same handlers as the buttons, and
 * compare the table, the widget's selection and the global KOLVAR_select_row. Ids come from the
 * global counter KOLVAR_element_id, which holds the last one given.
 */
#include "support/gui_fixture.h"

#include "app/shell/element_list.h"
#include "support/stale_memory.h"

namespace {

// Appends rows (keyword, name, enable) with the next ids, as inserts would.
void add_rows(const std::vector<std::array<const char*, 3>>& rows) {
  row_table& t = element_list();
  for (const auto& r : rows) {
    row_cells c;
    // Cells can hold no text at all, so each one starts as a blank and only four are then
    // replaced.
    for (auto& x : c) x = " ";
    c[COL_KEYWORD] = r[0];
    c[COL_NAME] = r[1];
    c[COL_ENABLE] = r[2];
    // Incremented before use: with the header at id 1, the first added row gets 2.
    c[COL_ID] = std::to_string(++KOLVAR_element_id);
    t.insert_row(t.size(), c);
  }
}

GtkWidget* search_entry() { return find_named(rirerav.main_window, widget_names::kFindEntry); }

// Both ways search from the position left by the previous call, so the order of searches in a test
// matters.
void search(const char* text, bool by_button = false) {
  GtkWidget* e = search_entry();
  gtk_entry_set_text(GTK_ENTRY(e), text);
  if (by_button)
    gtk_button_clicked(GTK_BUTTON(find_labelled(rirerav.main_window, GTK_TYPE_BUTTON, "Find:")));
  else
    g_signal_emit_by_name(e, "activate");
  pump();
}

std::string message() { return gtk_label_get_text(GTK_LABEL(rirerav.message)); }

GdkColor background(int row) {
  // Reads the colour from the widget's own row record; the row must exist, since a missing one
  // gives a null pointer.
  GtkCListRow* r = static_cast<GtkCListRow*>(g_list_nth_data(GTK_CLIST(rirerav.clist)->row_list, row));
  return r->background;
}

}  // namespace

TEST_F(MainWindowTest, SelectingARowRecordsIt) {
  add_rows({{"beam", "b", "yes"}, {"drift", "d", "yes"}});
  // Selects through the widget instead of the program's own function, so the global changes only
  // if the selection signal is handled.
  gtk_clist_select_row(GTK_CLIST(rirerav.clist), 2, 0);
  pump();
  EXPECT_EQ(KOLVAR_select_row, 2);
}

TEST_F(MainWindowTest, DeleteAsksAndRemovesTheSelectedRow) {
  add_rows({{"beam", "b", "yes"}, {"drift", "d", "yes"}, {"slit", "s", "yes"}});
  select_element_row(2);
  pump();
  button_remove_clicked(rirerav.clist);
  pump();
  EXPECT_EQ(dialog_text(), "Do you want to remove this elemenent?");
  EXPECT_TRUE(press_dialog_button("Yes"));
  row_table& t = element_list();
  // Four rows with the header become three, and "slit" moves up from row 3 to row 2, where the
  // selection stays.
  ASSERT_EQ(element_row_count(t), 3);
  EXPECT_STREQ(t.text(2, 0), "slit");
  EXPECT_EQ(KOLVAR_select_row, 2);  // the following row is selected
  EXPECT_EQ(GPOINTER_TO_INT(GTK_CLIST(rirerav.clist)->selection->data), 2);
}

TEST_F(MainWindowTest, DeleteNoShowsCanceled) {
  add_rows({{"beam", "b", "yes"}});
  select_element_row(1);
  pump();
  button_remove_clicked(rirerav.clist);
  pump();
  EXPECT_TRUE(press_dialog_button("No"));
  EXPECT_EQ(dialog_text(), "canceled");
  EXPECT_EQ(element_row_count(element_list()), 2);
}

TEST_F(MainWindowTest, DeletingTheHeaderRowRemovesNothing) {
  add_rows({{"beam", "b", "yes"}});
  select_element_row(0);
  pump();
  button_remove_clicked(rirerav.clist);
  pump();
  EXPECT_TRUE(press_dialog_button("Yes"));
  EXPECT_EQ(element_row_count(element_list()), 2);
  // Even after "Yes" the header stays, and so does its selection.
  EXPECT_EQ(KOLVAR_select_row, 0);
}

TEST_F(MainWindowTest, DeletingTheLastRowLeavesNoneSelected) {
  add_rows({{"beam", "b", "yes"}, {"drift", "d", "yes"}});
  select_element_row(2);
  pump();
  button_remove_clicked(rirerav.clist);
  pump();
  EXPECT_TRUE(press_dialog_button("Yes"));
  EXPECT_EQ(element_row_count(element_list()), 2);
  // Row 2 was the last, so no following row can take over the selection; an empty GList is a null
  // pointer.
  EXPECT_EQ(GTK_CLIST(rirerav.clist)->selection, nullptr);
}

TEST_F(MainWindowTest, NewLeavesOnlyTheHeaderRowAndZeroedSections) {
  add_rows({{"beam", "b", "yes"}, {"drift", "d", "yes"}});
  // Values unlike the defaults, so that the reset by New shows.
  rirerav.field[3].q = 5;
  rirerav.field[3].brho = 2.5;
  rirerav.field[3].name = "mine";
  button_clear_clicked(rirerav.clist);
  pump();
  EXPECT_EQ(dialog_text(), "Do you want to remove all elemenents?");
  EXPECT_TRUE(press_dialog_button("Yes"));
  row_table& t = element_list();
  ASSERT_EQ(element_row_count(t), 1);
  EXPECT_STREQ(t.text(0, COL_ID), "1");
  // Numbering restarts with the header, so the next insert gets id 2.
  EXPECT_EQ(KOLVAR_element_id, 1);
  EXPECT_EQ(KOLVAR_select_row, 0);
  EXPECT_EQ(rirerav.field[3].q, 0);
  EXPECT_EQ(rirerav.field[3].brho, 0.0);
  EXPECT_EQ(rirerav.field[3].name, "section03");
}

TEST_F(MainWindowTest, FindSelectsRowsAndReports) {
  add_rows({{"beam", "first", "yes"}, {"drift", "d", "yes"}, {"beam", "second", "yes"}});
  // The search ignores case here and goes on from the last hit: with "beam" at rows 1 and 3 it
  // finds 1, then 3, then nothing. The miss keeps row 3 selected but sends the next search back to
  // the top, which finds row 1 again.
  search("BEAM");
  EXPECT_EQ(KOLVAR_select_row, 1);
  EXPECT_EQ(message(), "was found");
  search("BEAM", true);  // the "Find:" button does the same
  EXPECT_EQ(KOLVAR_select_row, 3);
  search("BEAM");
  EXPECT_EQ(message(), "was not found");
  EXPECT_EQ(KOLVAR_select_row, 3);
  search("BEAM");
  EXPECT_EQ(KOLVAR_select_row, 1);
}

TEST_F(MainWindowTest, RecolouringPaintsGrayWhiteAndSectionColours) {
  add_rows({{"beam", "b", "yes"}, {"drift", "d", "no"}, {"matrix", "m", "yes"}});
  // For an enabled matrix row this column holds the section number, which picks the colour: 7
  // gives color[7]. The disabled drift row turns gray, and the enabled beam row stays white.
  element_list().set_text(3, COL_P01, "7");
  check_inputfile_data();
  pump();
  GdkColor b0 = background(0);
  EXPECT_TRUE(gdk_color_equal(&b0, &rirerav.color_gray));
  GdkColor b1 = background(1), b2 = background(2), b3 = background(3);
  EXPECT_TRUE(gdk_color_equal(&b1, &rirerav.color_white));
  EXPECT_TRUE(gdk_color_equal(&b2, &rirerav.color_gray));
  EXPECT_TRUE(gdk_color_equal(&b3, &rirerav.color[7]));
  GdkColor orange;
  gdk_color_parse("orange", &orange);
  EXPECT_EQ(b3.red, orange.red);
  EXPECT_EQ(b3.green, orange.green);
}

// The header row is whole wherever it is built: every cell has its text, the
// run title in NAME among them.
TEST(HeaderRow, IsWholeWhenBuiltOverStaleBytes) {
  const row_cells r = built_over_stale_bytes<row_cells>([] { return header_row_cells(1); });
  for (int c = 0; c < kColumns; ++c) EXPECT_TRUE(r[c].has_value()) << "column " << c;
  // A cell without text yields the fallback and a readable failure, where dereferencing an empty
  // optional would be undefined.
  EXPECT_EQ(r[COL_NAME].value_or("<no text>"), "KOLVAR");
  EXPECT_EQ(r[COL_ID].value_or("<no text>"), "1");
}

// The one setter of the matrix directory keeps to the rule of the readers
// and walks (first word, cut to the text limit; no word, no change).
TEST(MatrixDirectory, TheSetterKeepsToTheRule) {
  matrix_dirname = "/old/";
  // Only blanks means no word, so the old directory stays.
  set_matrix_dirname(" \t ");
  EXPECT_EQ(matrix_dirname, "/old/");
  set_matrix_dirname("  /new/ more");
  EXPECT_EQ(matrix_dirname, "/new/");
  set_matrix_dirname(std::string(300, 'x'));
  EXPECT_EQ(matrix_dirname, std::string(kTextLimit, 'x'));
  // The directory is a global, so it is emptied for the tests that run later in this process.
  matrix_dirname.clear();
}
