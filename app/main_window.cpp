/*
 * Creates the main window with its colours, menu bar, search row, element list, editor panel and
 * log, and keeps the shared widget pointers in rirerav. rirerav_set_defaults has to run first, as
 * it wipes that struct; rirerav_build_main_window then fills it step by step. The order of the
 * steps matters because later ones use what earlier ones stored: the menu captures the list, and
 * selecting row 0 opens an editor, so panel and log must exist by then.
 */
#include <cstdio>
#include <string>

#include "app/menus.h"
#include "app/shell/element_list.h"
#include "app/shell/rirerav.h"
#include "app/shell/widget_names.h"
#include "app/shell/widgets.h"
#include "ground/document/sections.h"
#include "editors/gui/editor.h"

namespace {

const char* const kColumnTitles[COL_P01] = {"ELEMENTS", "NAME", "LENGTH", "Enable", "res1",
                                            "res2",     "res3", "res4",   "res5",   "res6"};

// With allocate false only the RGB values are set, and no pixel is reserved in the colormap.
void alloc_colour(const char* name, GdkColor* c, bool allocate = true) {
  // An unknown name leaves the colour unallocated; start-up goes on.
  if (!gdk_color_parse(name, c)) return;
  if (allocate) gdk_colormap_alloc_color(gdk_colormap_get_system(), c, FALSE, TRUE);
}

void on_main_destroy(GtkWidget* w, gpointer) {
  // An old window destroyed after a newer one was built must not clear the newer pointer.
  if (rirerav.main_window == w) rirerav.main_window = nullptr;
  // Tests build and destroy the window without running the main loop.
  if (gtk_main_level() > 0) gtk_main_quit();
}

}  // namespace

// Replaces the whole struct, so values set earlier are lost; main stores the process id after this
// call for that reason.
void rirerav_set_defaults() {
  // Widgets of a previous main window (tests build it more than once) are gone.
  rirerav = rirerav_format{};
  KOLVAR_select_row = 0;
  KOLVAR_element_id = 0;
}

void rirerav_build_main_window() {
  rirerav.settings = gtk_settings_get_default();
  gtk_settings_set_string_property(rirerav.settings, "gtk-font-name", "Sans 8", "");

  rirerav.font = gdk_font_load("-misc-fixed-medium-r-normal--14-*-75-75-c-*-*-*");

  for (int k = 0; k < kSections; ++k) alloc_colour(kSectionColours[k], &rirerav.color[k]);
  alloc_colour("white", &rirerav.color_white);
  alloc_colour("gray", &rirerav.color_gray, false);
  alloc_colour("black", &rirerav.color_black);
  alloc_colour("red", &rirerav.color_red);
  alloc_colour("blue", &rirerav.color_blue);
  alloc_colour("green", &rirerav.color_green);
  alloc_colour("orange", &rirerav.color_orange);

  GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  rirerav.main_window = win;
  gtk_widget_set_size_request(win, 640, 550);
  gtk_window_set_title(GTK_WINDOW(win), "RIRERAV-4.0 (PAW)");
  g_signal_connect(G_OBJECT(win), "destroy", G_CALLBACK(on_main_destroy), nullptr);

  GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
  gtk_container_add(GTK_CONTAINER(win), vbox);
  gtk_widget_show(vbox);

  gchar* titles[kColumns];
  // titles points into these strings, so they must stay alive and unchanged until the list is
  // created.
  std::string p_titles[kColumns];
  for (int c = 0; c < kColumns; ++c) {
    if (c < COL_P01) {
      p_titles[c] = kColumnTitles[c];
    } else {
      char t[8];
      // Counts from 1: column COL_P01 becomes "p01" and the next one "p02".
      std::snprintf(t, sizeof t, "p%02d", c - COL_P01 + 1);
      p_titles[c] = t;
    }
    titles[c] = p_titles[c].data();
  }
  rirerav.clist = gtk_clist_new_with_titles(kColumns, titles);

  // First row: menu bar, "Find:", search entry, message.
  GtkWidget* top = kolvar_add_hbox_to_box(vbox, FALSE, FALSE, 0);
  rirerav.main_menubar = gtk_menu_bar_new();
  // The list widget must exist by now, because the menu items take its pointer as their data while
  // they are built.
  kolvar_set_main_menu(rirerav.main_menubar);
  gtk_box_pack_start(GTK_BOX(top), rirerav.main_menubar, FALSE, FALSE, 0);
  gtk_widget_show(rirerav.main_menubar);
  GtkWidget* find = kolvar_add_button_to_box("Find:", top, FALSE, FALSE, 0, nullptr, nullptr,
                                             nullptr, 0);
  GtkWidget* entry = kolvar_add_entry_to_box(20, "", TRUE, top, FALSE, FALSE, 0, "activate",
                                             G_CALLBACK(KOLVAR_clist_find_string), nullptr, 2);
  gtk_widget_set_name(entry, widget_names::kFindEntry);
  // Swapped, so a click passes the entry as first argument, just as Enter in the entry does; the
  // handler reads the search text from that argument.
  g_signal_connect_swapped(G_OBJECT(find), "clicked", G_CALLBACK(KOLVAR_clist_find_string),
                           entry);
  rirerav.message = kolvar_add_label_to_box(" ", top, FALSE, FALSE, 0);

  // Second row: element list | editor panel.
  rirerav.main_container = gtk_table_new(1, 2, TRUE);
  gtk_box_pack_start(GTK_BOX(vbox), rirerav.main_container, TRUE, TRUE, 0);
  gtk_widget_show(rirerav.main_container);
  GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_ALWAYS);
  const auto all = GtkAttachOptions(GTK_EXPAND | GTK_SHRINK | GTK_FILL);
  gtk_table_attach(GTK_TABLE(rirerav.main_container), scroll, 0, 1, 0, 1, all, all, 0, 0);
  gtk_widget_show(scroll);

  GtkCList* list = GTK_CLIST(rirerav.clist);
  gtk_clist_column_titles_passive(list);
  gtk_clist_set_selection_mode(list, GTK_SELECTION_SINGLE);
  set_row_opener(button_edit_clicked);
  // Both signals reach the same handler; the data, 1 or 0, is what differs between the two
  // connections.
  g_signal_connect(G_OBJECT(list), "select_row", G_CALLBACK(selection_made), GINT_TO_POINTER(1));
  g_signal_connect(G_OBJECT(list), "unselect_row", G_CALLBACK(selection_made),
                   GINT_TO_POINTER(0));
  gtk_clist_set_shadow_type(list, GTK_SHADOW_OUT);
  // Columns after the fourth get width 0: they hold their data without taking room in the window.
  for (int c = 0; c < kColumns; ++c) gtk_clist_set_column_width(list, c, c < 3 ? 100 : c == 3 ? 45 : 0);
  gtk_clist_set_column_justification(list, 2, GTK_JUSTIFY_RIGHT);
  gtk_clist_set_column_justification(list, 3, GTK_JUSTIFY_CENTER);
  gtk_container_add(GTK_CONTAINER(scroll), rirerav.clist);
  gtk_widget_show(rirerav.clist);

  // Puts the header row in, so that there is a row 0 to colour here and to select further down.
  clear_clist_entry(nullptr, rirerav.clist);
  check_inputfile_data();  // the header row shows gray from the start

  rirerav.main_edit = gtk_vbox_new(FALSE, 0);
  const auto shrink_fill = GtkAttachOptions(GTK_SHRINK | GTK_FILL);
  gtk_table_attach(GTK_TABLE(rirerav.main_container), rirerav.main_edit, 1, 2, 0, 1,
                   shrink_fill, shrink_fill, 0, 0);
  gtk_widget_show(rirerav.main_edit);
  rirerav.edit.l[0] = kolvar_add_label_to_box("  ", rirerav.main_edit, FALSE, FALSE, 0);

  // The log: created before row 0 is selected, since an editor may log.
  GtkWidget* logscroll = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(logscroll), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_ALWAYS);
  gtk_scrolled_window_set_placement(GTK_SCROLLED_WINDOW(logscroll), GTK_CORNER_BOTTOM_LEFT);
  rirerav.log = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(rirerav.log), FALSE);
  GtkTextBuffer* buf = gtk_text_view_get_buffer(GTK_TEXT_VIEW(rirerav.log));
  // gtk_text_buffer_insert moves the iterator it is given past the new text; a change to the
  // buffer made any other way invalidates this stored one.
  gtk_text_buffer_get_start_iter(buf, &rirerav.log_iter);
  gtk_container_add(GTK_CONTAINER(logscroll), rirerav.log);
  gtk_widget_show(rirerav.log);

  // Emits select_row, so the header row's editor opens in the panel just built.
  select_element_row(0);

  // Packed after the table, so the log sits below it and takes no share of extra height.
  gtk_box_pack_start(GTK_BOX(vbox), logscroll, FALSE, FALSE, 0);
  gtk_widget_show(logscroll);

  gtk_widget_show(win);
}
