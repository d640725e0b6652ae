/*
 * Checks the main window in its starting state, then the text log, and last what happens when the
 * window is destroyed. The tests look at the program's shared state directly: the widget slots and
 * fields in rirerav, the rows of element_list() and the selection globals. Each test takes that
 * state from the MainWindowTest fixture, so the expectations hold only for a window where nothing
 * has been inserted yet.
 */
#include "support/gui_fixture.h"

#include "app/shell/element_list.h"

TEST_F(MainWindowTest, StartsWithTheHeaderRowSelected) {
  GtkWindow* w = GTK_WINDOW(rirerav.main_window);
  EXPECT_STREQ(gtk_window_get_title(w), "RIRERAV-4.0 (PAW)");
  gint width = 0, height = 0;
  gtk_widget_get_size_request(rirerav.main_window, &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 550);

  row_table& t = element_list();
  // Fatal on a mismatch, because the loop below reads row 0.
  ASSERT_EQ(element_row_count(t), 1);
  const row_cells header = header_row_cells(1);
  for (int c = 0; c < kColumns; ++c) EXPECT_STREQ(t.text(0, c), header[c]->c_str()) << c;
  // The run title, which an optimised build once lost.
  EXPECT_STREQ(t.text(0, COL_NAME), "KOLVAR");
  EXPECT_EQ(KOLVAR_element_id, 1);
  EXPECT_EQ(KOLVAR_select_row, 0);
  // The selection is a GList whose data pointers are row numbers in disguise, hence
  // GPOINTER_TO_INT below.
  GList* sel = GTK_CLIST(rirerav.clist)->selection;
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(GPOINTER_TO_INT(sel->data), 0);
  EXPECT_EQ(log_text(), "");
  EXPECT_EQ(rirerav.total_length, -1000.0);
  for (int k = 0; k < kSections; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "section%02d", k);
    EXPECT_EQ(rirerav.field[k].name, name);
  }
  // Only the first four columns are visible (the list widget keeps 5 pixels
  // as its least column width).
  GtkCList* list = GTK_CLIST(rirerav.clist);
  EXPECT_STREQ(gtk_clist_get_column_title(list, 0), "ELEMENTS");
  EXPECT_STREQ(gtk_clist_get_column_title(list, 9), "res6");
  EXPECT_STREQ(gtk_clist_get_column_title(list, 49), "p40");
  EXPECT_EQ(list->column[3].width, 45);
  EXPECT_LE(list->column[4].width, 5);
}

TEST_F(MainWindowTest, FirstRowHasFindButtonEntryAndMessage) {
  EXPECT_NE(find_labelled(rirerav.main_window, GTK_TYPE_BUTTON, "Find:"), nullptr);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(rirerav.message)), " ");
  EXPECT_FALSE(gtk_text_view_get_editable(GTK_TEXT_VIEW(rirerav.log)));
}

TEST_F(MainWindowTest, LogAppendsTextUnchanged) {
  KOLVAR_log_output("a");
  KOLVAR_log_output("b\n");
  EXPECT_EQ(log_text(), "ab\n");
  // The byte 0xff can't occur in UTF-8. Only the text before it is checked, so what the log shows
  // in its place is left open.
  KOLVAR_log_output(std::string("bad \xff byte\n"));  // no warning for non-UTF-8
  EXPECT_NE(log_text().find("bad "), std::string::npos);
}

TEST_F(MainWindowTest, ClosingTheMainWindowQuitsWithoutAQuestion) {
  // Destroying the window inside a running main loop ends the loop.
  g_idle_add(
      [](gpointer) -> gboolean {
        gtk_widget_destroy(rirerav.main_window);
        return FALSE;
      },
      nullptr);
  // The idle callback runs only inside this loop, and the call returns only once destroying the
  // window has quit it.
  gtk_main();
  EXPECT_EQ(rirerav.main_window, nullptr);
  EXPECT_EQ(rirerav.dialog_window, nullptr);
}
