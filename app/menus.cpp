/*
 * Builds the menu bar, the command window and the about box, and connects their entries to the
 * handlers that do the work. The two windows are made anew on each opening, and their pointers in
 * rirerav are null while they are closed. The insert commands in the menu and in the command
 * window come from the same insert_commands() table. Leaving through the Exit item asks first, and
 * Yes ends the main loop.
 */
#include "app/menus.h"

#include <cstdio>

#include "app/shell/element_list.h"
#include "app/shell/project_file.h"
#include "app/shell/rirerav.h"
#include "app/shell/sections.h"
#include "app/shell/widget_names.h"
#include "app/shell/widgets.h"
#include "editors/gui/editor.h"
#include "engine/gui/calculation.h"
#include "engine/gui/drawing_window.h"
#include "engine/gui/import.h"
#include "engine/gui/total_length.h"
#include "engine/gui/tuning.h"
#include "plots/gui/listmode_window.h"
#include "plots/gui/plot_window.h"

namespace {

// Connection options of the builders.
constexpr int kSwapped = 1;
// For handlers that take the widget first; swapped ones get the data first. G_CALLBACK removes the
// handler's type, so the compiler does not catch a wrong choice: button_clear_clicked connected
// this way would receive the menu item in place of the list.
constexpr int kNormal = 2;

// Handlers without arguments, called with the toolkit's ones.
void on_environment(GtkWidget*, gpointer) { KOLVAR_edit_kolvar_environment(); }
// This wrapper and the next three take the data before the widget, as they are connected swapped.
void on_open_button_window(gpointer, GtkWidget*) { open_button_window(); }
void on_close_button_window(gpointer, GtkWidget*) { close_button_window(); }
void on_about(gpointer, GtkWidget*) { about_program(); }
void on_close_about(gpointer, GtkWidget*) { close_about_window(); }

GtkWidget* item(GtkWidget* menu, const char* label, GCallback handler, gpointer data, int option) {
  return kolvar_add_menu_item_to_submenu(label, menu, "activate", handler, data, option);
}

GtkWidget* submenu(GtkWidget* menubar, const char* label) {
  GtkWidget* m = gtk_menu_new();
  kolvar_add_submenu_to_menubar(label, m, menubar);
  return m;
}

// Connects swapped in every case, so only handlers that take the data first fit here.
GtkWidget* button(const char* label, GtkWidget* box, GCallback handler, gpointer data) {
  return kolvar_add_button_to_box(label, box, TRUE, TRUE, 0, "clicked", handler, data, kSwapped);
}

}  // namespace

void kolvar_set_main_menu(GtkWidget* menubar) {
  // Read once and stored in the connections, so the list must exist before the menu is built, and
  // a new list widget needs a new menu.
  gpointer list = rirerav.clist;

  GtkWidget* file = submenu(menubar, "File");
  item(file, "New", G_CALLBACK(button_clear_clicked), list, kSwapped);
  item(file, "Open", G_CALLBACK(button_loadinputfile_clicked), list, kSwapped);
  item(file, "Save", G_CALLBACK(button_saveinputfile_clicked), list, kSwapped);
  item(file, "Import", G_CALLBACK(button_importinputfile_clicked), list, kSwapped);
  item(file, "Exit", G_CALLBACK(button_exit_clicked), list, kSwapped);

  GtkWidget* edit = submenu(menubar, "Edit");
  item(edit, "Delete", G_CALLBACK(button_remove_clicked), list, kSwapped);
  item(edit, "OPTION", G_CALLBACK(on_environment), nullptr, kNormal);

  GtkWidget* view = submenu(menubar, "View");
  item(view, "Command window", G_CALLBACK(on_open_button_window), nullptr, kSwapped);
  item(view, "Section window", G_CALLBACK(open_section_window), nullptr, kSwapped);
  item(view, "spectrometer drawing", G_CALLBACK(button_draw_spectrometer_clicked), list,
       kSwapped);

  GtkWidget* calc = submenu(menubar, "Calculate");
  item(calc, "tune fields with KOLVAR", G_CALLBACK(button_tune_field_clicked), list, kSwapped);
  item(calc, "calculation with KOLVAR", G_CALLBACK(button_execinputfile_clicked), list,
       kSwapped);
  item(calc, "total length", G_CALLBACK(button_calculate_length_clicked), list, kSwapped);

  GtkWidget* plot = submenu(menubar, "Plot");
  // The plot handlers take the widget first, hence kNormal, and they get no list.
  item(plot, "HBOOK", G_CALLBACK(button_plothbook_clicked), nullptr, kNormal);
  item(plot, "ASCII", G_CALLBACK(button_plotascii_clicked), nullptr, kNormal);
  item(plot, "GZASCII", G_CALLBACK(button_plotgzascii_clicked), nullptr, kNormal);

  GtkWidget* insert = submenu(menubar, "Insert");
  // A command added to the table appears here without further change; its keyword picks the
  // handler.
  for (const insert_command& c : insert_commands())
    item(insert, c.menu_label, G_CALLBACK(insert_handler_for(c.keyword)), list, kSwapped);

  GtkWidget* help = submenu(menubar, "Help");
  item(help, "about RIRERAV", G_CALLBACK(on_about), list, kSwapped);
}

// ---- command window ----

void close_button_window() {
  GtkWidget* w = rirerav.button_window;
  // Cleared before the destroy, which emits "destroy" and so calls this function again; the second
  // call must find null and stop. When the user closes the window, the signal comes first and GTK
  // ignores the nested destroy.
  rirerav.button_window = nullptr;
  if (w) gtk_widget_destroy(w);
}

void open_button_window() {
  // Keeps at most one command window: opening it again replaces the old one, and its buttons get
  // the current list pointer.
  close_button_window();
  gpointer list = rirerav.clist;
  GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  rirerav.button_window = win;
  gtk_window_set_title(GTK_WINDOW(win), "RIRERAV command window");
  g_signal_connect_swapped(G_OBJECT(win), "destroy", G_CALLBACK(on_close_button_window), nullptr);
  GtkWidget* vbox = gtk_vbox_new(FALSE, 5);
  gtk_container_set_border_width(GTK_CONTAINER(vbox), 5);
  gtk_container_add(GTK_CONTAINER(win), vbox);
  gtk_widget_show(vbox);

  kolvar_add_label_to_box("RIRERAV commands", vbox, TRUE, TRUE, 0);
  GtkWidget* row = kolvar_add_hbox_to_box(vbox, TRUE, TRUE, 0);
  button("new", row, G_CALLBACK(button_clear_clicked), list);
  button("import", row, G_CALLBACK(button_importinputfile_clicked), list);
  button("open", row, G_CALLBACK(button_loadinputfile_clicked), list);
  button("save", row, G_CALLBACK(button_saveinputfile_clicked), list);
  button("tune fields", row, G_CALLBACK(button_tune_field_clicked), list);
  button("calculate", row, G_CALLBACK(button_execinputfile_clicked), list);
  GtkWidget* plots = gtk_option_menu_new();
  GtkWidget* menu = gtk_menu_new();
  item(menu, "plot root/hbook", G_CALLBACK(button_plothbook_clicked), nullptr, kNormal);
  item(menu, "plot ascii", G_CALLBACK(button_plotascii_clicked), nullptr, kNormal);
  item(menu, "plot gzascii", G_CALLBACK(button_plotgzascii_clicked), nullptr, kNormal);
  // Attached once the items are in, so the option menu has a first item to show.
  gtk_option_menu_set_menu(GTK_OPTION_MENU(plots), menu);
  gtk_widget_set_size_request(plots, 80, 20);
  gtk_box_pack_start(GTK_BOX(row), plots, TRUE, TRUE, 0);
  gtk_widget_show(plots);
  button("delete", row, G_CALLBACK(button_remove_clicked), list);
  button("close", row, G_CALLBACK(on_close_button_window), nullptr);

  kolvar_add_label_to_box("KOLVAR commands", vbox, TRUE, TRUE, 0);
  // Buttons per row, 42 in all. Commands fill the rows in table order: 12 of them would give rows
  // of 5, 5 and 2 and leave the others empty, and a 43rd would get no button.
  static const int kRowSizes[] = {5, 5, 6, 5, 5, 5, 5, 5, 1};
  const auto& commands = insert_commands();
  std::size_t next = 0;
  for (int size : kRowSizes) {
    GtkWidget* r = kolvar_add_hbox_to_box(vbox, TRUE, TRUE, 0);
    for (int k = 0; k < size && next < commands.size(); ++k, ++next) {
      const insert_command& c = commands[next];
      GtkWidget* b = button(c.button_label, r, G_CALLBACK(insert_handler_for(c.keyword)), list);
      // The name comes from the keyword, so it stays the same when the label changes.
      gtk_widget_set_name(b, widget_names::insert_button(c.keyword).c_str());
    }
  }
  gtk_widget_show(win);
}

// ---- about box ----

void close_about_window() {
  GtkWidget* w = rirerav.about_window;
  // Same order as for the command window: the destroy handler comes back here and must find null.
  rirerav.about_window = nullptr;
  if (w) gtk_widget_destroy(w);
}

void about_program() {
  close_about_window();
  GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  rirerav.about_window = win;
  gtk_window_set_title(GTK_WINDOW(win), "about RIRERAV");
  g_signal_connect_swapped(G_OBJECT(win), "destroy", G_CALLBACK(on_close_about), nullptr);
  GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
  gtk_container_add(GTK_CONTAINER(win), vbox);
  char versions[128];
  // These variables give the versions of the libraries loaded at run time; they are unsigned,
  // hence the casts for %d.
  std::snprintf(versions, sizeof versions, "GTK+%d.%d.%d/GLIB %d.%d.%d",
                static_cast<int>(gtk_major_version), static_cast<int>(gtk_minor_version),
                static_cast<int>(gtk_micro_version), static_cast<int>(glib_major_version),
                static_cast<int>(glib_minor_version), static_cast<int>(glib_micro_version));
  // The cast gives the list a single element type; versions would otherwise count as char* beside
  // the const char* literals, and the loop would not compile.
  for (const char* text : {"RIRERAV version 1.1", " ", static_cast<const char*>(versions), " "})
    kolvar_add_label_to_box(text, vbox, TRUE, TRUE, 0);
  GtkWidget* row = kolvar_add_hbox_to_box(vbox, FALSE, FALSE, 0);
  kolvar_add_button_to_box("OK", row, TRUE, TRUE, 0, "clicked", G_CALLBACK(on_close_about),
                           nullptr, kSwapped);
  gtk_widget_show_all(win);
}

// ---- exit ----

void button_exit_clicked(gpointer) {
  dialog_window2("Do you want to quit RIRERAV?", "Yes", "No", quit_rirerav, cancel_exit, nullptr,
                 nullptr);
}

void quit_rirerav(GtkWidget*, gpointer) {
  // gtk_main_quit needs a running loop, hence the level test. It only makes gtk_main return, after
  // which main ends the process with status 0.
  if (gtk_main_level() > 0) gtk_main_quit();
}

void cancel_exit(GtkWidget*, gpointer) { show_canceled(); }
