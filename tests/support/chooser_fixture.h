// File choosers in GUI tests: an answer in place of the user that records
// what the chooser showed, and a driver that answers the real chooser through
// its own widgets. (The settings and recently-used list they write are the
// test program's own: see gui_main.cpp.)
#pragma once

#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell/file_chooser.h"
#include "support/files.h"
#include "support/gui_fixture.h"

// Puts the file into the chooser: by name in an open chooser, as folder and
// name entry in a save chooser.
inline void choose(GtkWidget* c, const std::string& file) {
  GtkFileChooser* fc = GTK_FILE_CHOOSER(c);
  if (gtk_file_chooser_get_action(fc) == GTK_FILE_CHOOSER_ACTION_OPEN) {
    gtk_file_chooser_set_filename(fc, file.c_str());
  } else {
    gchar* dir = g_path_get_dirname(file.c_str());
    gchar* base = g_path_get_basename(file.c_str());
    gtk_file_chooser_set_current_folder(fc, dir);
    gtk_file_chooser_set_current_name(fc, base);
    g_free(dir);
    g_free(base);
  }
}

// Chooses the file and runs the main loop until the chooser reports it. The
// chooser loads folders in the background, and a load still under way can
// undo a folder change, so the choice is made again now and then; false
// after 10 s.
inline bool choose_and_wait(GtkWidget* c, const std::string& want) {
  const gint64 end = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  gint64 again = 0;
  while (chosen_file_name(c) != want) {
    const gint64 now = g_get_monotonic_time();
    if (now > end) return false;
    if (now > again) {
      choose(c, want);
      again = now + G_USEC_PER_SEC / 5;
    }
    if (gtk_events_pending())
      gtk_main_iteration_do(FALSE);
    else
      g_usleep(1000);
  }
  return true;
}

// The user's answer to the next choosers, and what the last one showed.
struct chooser_answer {
  std::string file;  // chosen file; empty: leave the chooser as proposed
  gint response = GTK_RESPONSE_ACCEPT;
  bool remove_file = false;  // the file is gone once chosen
  int runs = 0;
  std::string title, proposed, filter;
  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  std::vector<std::string> buttons;  // the action area's labels, sorted
  bool has_parent = true;
  bool modal = false;
};
inline chooser_answer answer;

// The file_chooser_hook that gives `answer`.
inline gint answer_chooser(GtkWidget* c) {
  ++answer.runs;
  answer.title = gtk_window_get_title(GTK_WINDOW(c));
  answer.action = gtk_file_chooser_get_action(GTK_FILE_CHOOSER(c));
  GtkFileFilter* f = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(c));
  answer.filter = f && gtk_file_filter_get_name(f) ? gtk_file_filter_get_name(f) : "";
  answer.has_parent = gtk_window_get_transient_for(GTK_WINDOW(c)) != nullptr;
  answer.modal = gtk_window_get_modal(GTK_WINDOW(c));
  answer.buttons.clear();
  std::vector<GtkWidget*> all;
  collect_widgets(GTK_DIALOG(c)->action_area, all);
  for (GtkWidget* w : all)
    if (GTK_IS_BUTTON(w)) answer.buttons.push_back(widget_label(w));
  std::sort(answer.buttons.begin(), answer.buttons.end());
  if (answer.action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    // Let the proposed name settle first.
    const gint64 end = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (chosen_file_name(c).empty() && g_get_monotonic_time() < end) {
      if (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
      else
        g_usleep(1000);
    }
    answer.proposed = chosen_file_name(c);
  }
  if (answer.response == GTK_RESPONSE_ACCEPT && !answer.file.empty()) {
    EXPECT_TRUE(choose_and_wait(c, answer.file)) << chosen_file_name(c);
    if (answer.remove_file) unlink(answer.file.c_str());
  }
  return answer.response;
}

// File choosers still alive (each way out must destroy the chooser).
inline int open_choosers() {
  int n = 0;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data)) ++n;
  g_list_free(all);
  return n;
}

// A test with the main window whose choosers `answer` answers.
struct ChooserTest : MainWindowTest {
  void SetUp() override {
    MainWindowTest::SetUp();
    answer = chooser_answer{};
    file_chooser_hook = answer_chooser;
  }
  void TearDown() override {
    file_chooser_hook = nullptr;
    MainWindowTest::TearDown();
  }
};

// ---- the real chooser, answered through its own widgets ----

struct real_chooser_answer {
  std::string file;
  int ticks = 0;          // of 20 ms; at most 500
  bool answered = false;  // the accept button pressed
  bool finished = false;  // the driver has removed itself
};

// The visible file chooser (nullptr when there is none).
inline GtkWidget* visible_chooser() {
  GtkWidget* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
      found = GTK_WIDGET(l->data);
  g_list_free(all);
  return found;
}

// Runs inside the chooser's own modal loop: chooses the file (again now and
// then, as choose_and_wait does) until the chooser reports it, then presses
// the accept button; gives up with a cancel after 500 ticks.
inline gboolean drive_real_chooser(gpointer data) {
  auto* a = static_cast<real_chooser_answer*>(data);
  GtkWidget* c = visible_chooser();
  if (++a->ticks > 500) {
    if (c) gtk_dialog_response(GTK_DIALOG(c), GTK_RESPONSE_CANCEL);
    a->finished = true;
    return FALSE;
  }
  if (!c) return TRUE;
  if (chosen_file_name(c) != a->file) {
    if (a->ticks % 10 == 1) choose(c, a->file);
    return TRUE;
  }
  std::vector<GtkWidget*> all;
  collect_widgets(GTK_DIALOG(c)->action_area, all);
  for (GtkWidget* w : all)
    if (GTK_IS_BUTTON(w) && (widget_label(w) == "gtk-save" || widget_label(w) == "gtk-open")) {
      a->answered = true;
      gtk_button_clicked(GTK_BUTTON(w));
      break;
    }
  a->finished = true;
  return FALSE;
}

// Runs the command on the element list with the real chooser, answered by a.
inline void with_real_chooser(real_chooser_answer& a, void (*command)(gpointer)) {
  file_chooser_hook = nullptr;
  const guint source = g_timeout_add(20, drive_real_chooser, &a);
  command(rirerav.clist);
  pump();
  if (!a.finished) g_source_remove(source);
}
