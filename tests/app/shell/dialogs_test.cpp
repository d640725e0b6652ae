/*
 * Opens message and question dialogs, presses their buttons by label and checks what is left in
 * rirerav.dialog_window, the one pointer the dialogs share and which is null once none is open. A
 * last test covers the helpers that put buttons and entries into a box.
 */
#include "support/gui_fixture.h"

namespace {

int yes_runs = 0;
void on_yes(GtkWidget*, gpointer) { ++yes_runs; }
void on_no_canceled(GtkWidget*, gpointer) { show_canceled(); }

}  // namespace

TEST_F(MainWindowTest, MessageDialogClosesWithOk) {
  dialog_window1("hello");
  pump();
  EXPECT_EQ(dialog_text(), "hello");
  EXPECT_TRUE(press_dialog_button("OK"));
  EXPECT_EQ(rirerav.dialog_window, nullptr);
}

TEST_F(MainWindowTest, AMessageReplacesAnOpenQuestion) {
  yes_runs = 0;
  dialog_window2("question?", "Yes", "No", on_yes, on_no_canceled, nullptr, nullptr);
  pump();
  GtkWidget* question = rirerav.dialog_window;
  ASSERT_NE(question, nullptr);
  dialog_window1("message");
  pump();
  // The question may already be destroyed here, so its old address is only compared, not
  // dereferenced.
  EXPECT_NE(rirerav.dialog_window, question);
  EXPECT_EQ(dialog_text(), "message");
  EXPECT_FALSE(press_dialog_button("Yes"));
  EXPECT_EQ(yes_runs, 0);
}

TEST_F(MainWindowTest, NoThatShowsCanceledLeavesOnlyTheMessage) {
  dialog_window2("question?", "Yes", "No", on_yes, on_no_canceled, nullptr, nullptr);
  pump();
  // The "No" handler opens a message while the question is being answered, so closing the question
  // must not take the new dialog with it.
  EXPECT_TRUE(press_dialog_button("No"));
  ASSERT_NE(rirerav.dialog_window, nullptr);
  EXPECT_EQ(dialog_text(), "canceled");
  EXPECT_TRUE(press_dialog_button("OK"));
  EXPECT_EQ(rirerav.dialog_window, nullptr);
}

TEST_F(MainWindowTest, YesRunsItsHandlerAndCloses) {
  yes_runs = 0;
  dialog_window2("question?", "Yes", "No", on_yes, on_no_canceled, nullptr, nullptr);
  pump();
  EXPECT_TRUE(press_dialog_button("Yes"));
  EXPECT_EQ(yes_runs, 1);
  EXPECT_EQ(rirerav.dialog_window, nullptr);
}

TEST_F(MainWindowTest, BuildersConnectByOption) {
  // Static because the captureless lambda, turned into a plain function pointer, cannot reach a
  // local variable.
  static int calls;
  calls = 0;
  GtkWidget* box = gtk_hbox_new(FALSE, 0);
  // The box never enters a window, so the test takes over its floating reference and gives it back
  // with the final unref.
  g_object_ref_sink(box);
  auto cb = G_CALLBACK(+[](GtkWidget*, gpointer) { ++calls; });
  // The last argument selects the connection: 0 connects nothing, so calls stays 0, while 1 and 2
  // each add a click.
  GtkWidget* none = kolvar_add_button_to_box("n", box, FALSE, FALSE, 0, "clicked", cb, nullptr, 0);
  GtkWidget* swapped = kolvar_add_button_to_box("s", box, FALSE, FALSE, 0, "clicked", cb, nullptr, 1);
  GtkWidget* normal = kolvar_add_button_to_box("o", box, FALSE, FALSE, 0, "clicked", cb, nullptr, 2);
  gtk_button_clicked(GTK_BUTTON(none));
  EXPECT_EQ(calls, 0);
  gtk_button_clicked(GTK_BUTTON(swapped));
  gtk_button_clicked(GTK_BUTTON(normal));
  EXPECT_EQ(calls, 2);
  GtkWidget* ro = kolvar_add_entry_to_box(10, "shown", FALSE, box, FALSE, FALSE, 0, nullptr,
                                          nullptr, nullptr, 0);
  EXPECT_EQ(entry_text(ro), "shown");
  EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(ro)));
  gtk_widget_destroy(box);
  g_object_unref(box);
}
