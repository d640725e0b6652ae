// Helpers for GUI tests: build the real main window, pump the main loop, and
// find and press the widgets a user would.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/rirerav.h"
#include "app/shell/widget_names.h"
#include "app/shell/widgets.h"
#include "nucdata/mass.h"
#include "support/files.h"

// Runs the main loop until nothing is pending.
inline void pump() {
  for (int i = 0; i < 10000 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
}

// Runs the main loop until pred holds (at most 60 s, so a broken run fails
// instead of hanging).
template <class P>
bool wait_for(P pred) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pump();
  return true;
}

// The visible top-level windows with the title.
inline std::vector<GtkWidget*> windows_titled(const std::string& title) {
  std::vector<GtkWidget*> r;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    const char* t = gtk_window_get_title(GTK_WINDOW(l->data));
    if (t && title == t && gtk_widget_get_visible(GTK_WIDGET(l->data))) r.push_back(GTK_WIDGET(l->data));
  }
  g_list_free(all);
  return r;
}

// All descendants of a widget, depth first (menus attached to items included).
inline void collect_widgets(GtkWidget* w, std::vector<GtkWidget*>& out) {
  if (!w) return;
  out.push_back(w);
  if (GTK_IS_MENU_ITEM(w)) {
    GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(w));
    if (sub) collect_widgets(sub, out);
  }
  if (GTK_IS_CONTAINER(w)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(w));
    for (GList* l = children; l; l = l->next) collect_widgets(GTK_WIDGET(l->data), out);
    g_list_free(children);
  }
}

// Label text of a button, menu item or label widget ("" if none).
inline std::string widget_label(GtkWidget* w) {
  if (GTK_IS_LABEL(w)) return gtk_label_get_text(GTK_LABEL(w));
  if (GTK_IS_BUTTON(w) && gtk_button_get_label(GTK_BUTTON(w)))
    return gtk_button_get_label(GTK_BUTTON(w));
  if (GTK_IS_BIN(w)) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(w));
    if (child && GTK_IS_LABEL(child)) return gtk_label_get_text(GTK_LABEL(child));
  }
  return "";
}

// First widget below root of the given type whose label is text.
inline GtkWidget* find_labelled(GtkWidget* root, GType type, const std::string& text) {
  std::vector<GtkWidget*> all;
  collect_widgets(root, all);
  for (GtkWidget* w : all)
    if (G_TYPE_CHECK_INSTANCE_TYPE(w, type) && widget_label(w) == text) return w;
  return nullptr;
}

// The widget below root (root included) with the name it was given with
// gtk_widget_set_name (app/shell/widget_names.h); nullptr when there is none.
inline GtkWidget* find_named(GtkWidget* root, const std::string& name) {
  std::vector<GtkWidget*> all;
  collect_widgets(root, all);
  for (GtkWidget* w : all)
    if (name == gtk_widget_get_name(w)) return w;
  return nullptr;
}

// Text of the open dialog's message ("" when no dialog is open).
inline std::string dialog_text() {
  if (!rirerav.dialog_window) return "";
  std::vector<GtkWidget*> all;
  collect_widgets(GTK_DIALOG(rirerav.dialog_window)->vbox, all);
  for (GtkWidget* w : all)
    if (GTK_IS_LABEL(w) && !gtk_widget_get_ancestor(w, GTK_TYPE_BUTTON))
      return gtk_label_get_text(GTK_LABEL(w));
  return "";
}

// Presses the open dialog's button with the label; false if there is none.
inline bool press_dialog_button(const std::string& label) {
  if (!rirerav.dialog_window) return false;
  GtkWidget* b = find_labelled(rirerav.dialog_window, GTK_TYPE_BUTTON, label);
  if (!b) return false;
  gtk_button_clicked(GTK_BUTTON(b));
  pump();
  return true;
}

// The whole text of a text view.
inline std::string text_view_text(GtkWidget* view) {
  GtkTextBuffer* buf = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  GtkTextIter a, b;
  gtk_text_buffer_get_bounds(buf, &a, &b);
  gchar* t = gtk_text_buffer_get_text(buf, &a, &b, FALSE);
  std::string r = t;
  g_free(t);
  return r;
}

// The whole text of the log pane.
inline std::string log_text() { return text_view_text(rirerav.log); }

// Builds the main window as start-up does (data directory: the project's).
inline void build_main_window() {
  rirerav_set_defaults();
  KOLVAR_DATA = mass_table_dir();
  static const bool masses_loaded = load_mass_tables(KOLVAR_DATA);
  (void)masses_loaded;
  rirerav_build_main_window();
  pump();
}

inline void destroy_main_window() {
  if (rirerav.dialog_window) close_dialog_window();
  if (rirerav.main_window) gtk_widget_destroy(rirerav.main_window);
  pump();
}

// A test with a freshly built main window.
struct MainWindowTest : ::testing::Test {
  void SetUp() override { build_main_window(); }
  void TearDown() override { destroy_main_window(); }
};
