/*
 * Drives the menus, the command window, the about box and the exit dialog as a user would, by
 * activating items and clicking buttons found through their labels or names. The helpers turn
 * GTK's containers into plain vectors, so one comparison checks the texts, their order and their
 * number together. Most tests activate something, call pump(), and then read the window slot in
 * rirerav that the action should have filled or emptied. Handlers are partly checked without
 * running them, by asking GLib what is connected to a signal. The exit test is different: it needs
 * a real main loop, so its clicks are made from an idle callback.
 */
#include "support/gui_fixture.h"

#include "app/menus.h"
#include "app/shell/element_list.h"
#include "app/shell/project_file.h"
#include "app/shell/sections.h"
#include "editors/gui/editor.h"
#include "engine/gui/calculation.h"
#include "engine/gui/drawing_window.h"
#include "engine/gui/import.h"
#include "engine/gui/total_length.h"
#include "engine/gui/tuning.h"
#include "plots/gui/listmode_window.h"
#include "plots/gui/plot_window.h"

namespace {

// Copies the child list into a vector in the container's order. The list nodes belong to the
// caller and are freed here; the widgets still belong to the container, so the pointers are good
// only while it keeps them.
std::vector<GtkWidget*> children(GtkWidget* w) {
  std::vector<GtkWidget*> out;
  GList* l = gtk_container_get_children(GTK_CONTAINER(w));
  for (GList* i = l; i; i = i->next) out.push_back(GTK_WIDGET(i->data));
  g_list_free(l);
  return out;
}

std::vector<std::string> labels(const std::vector<GtkWidget*>& ws) {
  std::vector<std::string> out;
  for (GtkWidget* w : ws) out.push_back(widget_label(w));
  return out;
}

// The first menu bar entry with exactly this label decides; nullptr when there is none.
GtkWidget* submenu_of(const std::string& menu) {
  for (GtkWidget* top : children(rirerav.main_menubar))
    if (widget_label(top) == menu) return gtk_menu_item_get_submenu(GTK_MENU_ITEM(top));
  return nullptr;
}

// Labels must match in full, so "comment" does not find "comment begin". A missing item gives
// nullptr, which callers check when they need a readable failure.
GtkWidget* menu_item(const std::string& menu, const std::string& label) {
  for (GtkWidget* i : children(submenu_of(menu)))
    if (widget_label(i) == label) return i;
  return nullptr;
}

// Whether the widget's signal runs func (with data, when given).
bool connected(GtkWidget* w, const char* signal, void* func, gpointer data = nullptr,
               bool match_data = false) {
  // The lookup also finds signals inherited from parent types, so one helper serves both
  // "activate" on menu items and "clicked" on buttons.
  const guint id = g_signal_lookup(signal, G_OBJECT_TYPE(w));
  // Without match_data the data argument is ignored altogether. With it, a nullptr is a real
  // expectation: the handler must have been connected with null data.
  auto mask = GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_FUNC |
                               (match_data ? G_SIGNAL_MATCH_DATA : 0));
  return g_signal_handler_find(w, mask, id, 0, nullptr, func, data) != 0;
}

// The order counts: the Insert menu is compared with this list as it stands, and the command
// window's button rows, read one after another, must give the same 42 entries except for one
// spelling.
const std::vector<std::string> kInsertLabels = {
    "velto", "beam", "brslit", "call", "charge states", "coll", "comment", "comment begin",
    "comment end", "cooler", "cross-section", "decay in magnet", "drift", "drift in gas", "end",
    "endloop", "epax", "equilibrium_charge_states", "expected value", "focus", "fragment",
    "hbook1", "hbook2", "in-flight decay", "loop", "matrix", "matrixfile", "matter", "option",
    "primary beam", "rand", "randomize", "reaction target", "read", "reset", "save", "shift",
    "slit", "stop", "table", "target", "wedge"};

// Counts hidden windows too, as GTK lists every toplevel. Untitled ones return a null title and
// are skipped before a std::string is made from it.
int toplevels_titled(const char* title) {
  int n = 0;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    const char* t = gtk_window_get_title(GTK_WINDOW(l->data));
    if (t && std::string(t) == title) ++n;
  }
  g_list_free(all);
  return n;
}

}  // namespace

TEST_F(MainWindowTest, MainMenuLabelsAndOrder) {
  EXPECT_EQ(labels(children(rirerav.main_menubar)),
            (std::vector<std::string>{"File", "Edit", "View", "Calculate", "Plot", "Insert", "Help"}));
  EXPECT_EQ(labels(children(submenu_of("File"))),
            (std::vector<std::string>{"New", "Open", "Save", "Import", "Exit"}));
  EXPECT_EQ(labels(children(submenu_of("Edit"))), (std::vector<std::string>{"Delete", "OPTION"}));
  EXPECT_EQ(labels(children(submenu_of("View"))),
            (std::vector<std::string>{"Command window", "Section window", "spectrometer drawing"}));
  EXPECT_EQ(labels(children(submenu_of("Calculate"))),
            (std::vector<std::string>{"tune fields with KOLVAR", "calculation with KOLVAR",
                                      "total length"}));
  EXPECT_EQ(labels(children(submenu_of("Plot"))),
            (std::vector<std::string>{"HBOOK", "ASCII", "GZASCII"}));
  EXPECT_EQ(labels(children(submenu_of("Insert"))), kInsertLabels);
  EXPECT_EQ(labels(children(submenu_of("Help"))), (std::vector<std::string>{"about RIRERAV"}));
}

TEST_F(MainWindowTest, MenuItemsRunTheirNamedHandlers) {
  gpointer list = rirerav.clist;
  // Function pointers are cast to void* because the GLib search takes untyped pointers. The last
  // column is the user data each handler must have been connected with, nullptr included.
  const struct {
    const char* menu;
    const char* item;
    void* handler;
    gpointer data;
  } swapped_with_list[] = {
      {"File", "New", reinterpret_cast<void*>(button_clear_clicked), list},
      {"File", "Open", reinterpret_cast<void*>(button_loadinputfile_clicked), list},
      {"File", "Save", reinterpret_cast<void*>(button_saveinputfile_clicked), list},
      {"File", "Import", reinterpret_cast<void*>(button_importinputfile_clicked), list},
      {"File", "Exit", reinterpret_cast<void*>(button_exit_clicked), list},
      {"Edit", "Delete", reinterpret_cast<void*>(button_remove_clicked), list},
      {"View", "Section window", reinterpret_cast<void*>(open_section_window), nullptr},
      {"View", "spectrometer drawing", reinterpret_cast<void*>(button_draw_spectrometer_clicked), list},
      {"Calculate", "tune fields with KOLVAR", reinterpret_cast<void*>(button_tune_field_clicked), list},
      {"Calculate", "calculation with KOLVAR", reinterpret_cast<void*>(button_execinputfile_clicked), list},
      {"Calculate", "total length", reinterpret_cast<void*>(button_calculate_length_clicked), list},
      {"Plot", "HBOOK", reinterpret_cast<void*>(button_plothbook_clicked), nullptr},
      {"Plot", "ASCII", reinterpret_cast<void*>(button_plotascii_clicked), nullptr},
      {"Plot", "GZASCII", reinterpret_cast<void*>(button_plotgzascii_clicked), nullptr},
      {"Insert", "beam", reinterpret_cast<void*>(KOLVAR_add_beam_clicked), list},
      {"Insert", "in-flight decay", reinterpret_cast<void*>(KOLVAR_add_inflightdecay_clicked), list},
      {"Insert", "randomize", reinterpret_cast<void*>(KOLVAR_add_randominit_clicked), list},
      {"Insert", "comment", reinterpret_cast<void*>(KOLVAR_add_comment_clicked), list},
  };
  for (const auto& c : swapped_with_list) {
    GtkWidget* item = menu_item(c.menu, c.item);
    // Must stop the test here, since connected() reads the item's type.
    ASSERT_NE(item, nullptr) << c.item;
    EXPECT_TRUE(connected(item, "activate", c.handler, c.data, true)) << c.menu << " > " << c.item;
  }
}

TEST_F(MainWindowTest, CommandWindowLayout) {
  gtk_menu_item_activate(GTK_MENU_ITEM(menu_item("View", "Command window")));
  pump();
  // Kept to tell this window from the one that a second opening creates.
  GtkWidget* win = rirerav.button_window;
  ASSERT_NE(win, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(win)), "RIRERAV command window");
  GtkWidget* vbox = gtk_bin_get_child(GTK_BIN(win));
  EXPECT_EQ(gtk_box_get_spacing(GTK_BOX(vbox)), 5);
  EXPECT_EQ(gtk_container_get_border_width(GTK_CONTAINER(vbox)), 5u);
  const auto rows = children(vbox);
  // A heading, the row of command buttons and a second heading, then nine rows of insert buttons:
  // 12 in all.
  ASSERT_EQ(rows.size(), 2u + 1u + 9u);
  EXPECT_EQ(widget_label(rows[0]), "RIRERAV commands");
  // The option menu shows its chosen item's label, the first at the start.
  EXPECT_EQ(labels(children(rows[1])),
            (std::vector<std::string>{"new", "import", "open", "save", "tune fields", "calculate",
                                      "plot root/hbook", "delete", "close"}));
  // The seventh entry is an option menu and not a button; its three choices are read from the menu
  // attached to it.
  GtkWidget* plots = children(rows[1])[6];
  ASSERT_TRUE(GTK_IS_OPTION_MENU(plots));
  gint w = 0, h = 0;
  gtk_widget_get_size_request(plots, &w, &h);
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 20);
  const auto plot_items = children(gtk_option_menu_get_menu(GTK_OPTION_MENU(plots)));
  ASSERT_EQ(plot_items.size(), 3u);
  EXPECT_EQ(widget_label(plot_items[1]), "plot ascii");
  EXPECT_EQ(widget_label(plot_items[2]), "plot gzascii");
  // The two plot items are checked for their function only; the save and delete buttons below must
  // also pass the list.
  EXPECT_TRUE(connected(plot_items[0], "activate", reinterpret_cast<void*>(button_plothbook_clicked)));
  EXPECT_TRUE(connected(plot_items[2], "activate", reinterpret_cast<void*>(button_plotgzascii_clicked)));
  EXPECT_TRUE(connected(children(rows[1])[3], "clicked",
                        reinterpret_cast<void*>(button_saveinputfile_clicked), rirerav.clist, true));
  EXPECT_TRUE(connected(children(rows[1])[7], "clicked",
                        reinterpret_cast<void*>(button_remove_clicked), rirerav.clist, true));
  EXPECT_EQ(widget_label(rows[2]), "KOLVAR commands");
  std::vector<std::string> buttons;
  std::vector<std::size_t> sizes;
  // Joins the button rows into one list and keeps each row's length apart, so a wrong label and a
  // wrong line break fail separately. The lengths 5+5+6+5+5+5+5+5+1 add up to the 42 labels.
  for (std::size_t r = 3; r < rows.size(); ++r) {
    const auto b = labels(children(rows[r]));
    sizes.push_back(b.size());
    buttons.insert(buttons.end(), b.begin(), b.end());
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{5, 5, 6, 5, 5, 5, 5, 5, 1}));
  std::vector<std::string> want = kInsertLabels;
  // Index 23 is "in-flight decay" in the menu; the button has no hyphen.
  want[23] = "in flight decay";
  EXPECT_EQ(buttons, want);

  // Opening it again leaves one; "close" closes it.
  open_button_window();
  pump();
  EXPECT_EQ(toplevels_titled("RIRERAV command window"), 1);
  EXPECT_NE(rirerav.button_window, win);
  gtk_button_clicked(GTK_BUTTON(find_labelled(rirerav.button_window, GTK_TYPE_BUTTON, "close")));
  pump();
  EXPECT_EQ(rirerav.button_window, nullptr);
  EXPECT_EQ(toplevels_titled("RIRERAV command window"), 0);
}

TEST_F(MainWindowTest, CommandWindowAndMenuShareTheList) {
  open_button_window();
  pump();
  // One element is inserted through the menu and the next through a button. The header is row 0,
  // so beam must land in row 1 and drift after it in row 2, which is then the selected row.
  gtk_menu_item_activate(GTK_MENU_ITEM(menu_item("Insert", "beam")));
  pump();
  GtkWidget* drift = find_named(rirerav.button_window, widget_names::insert_button("drift"));
  ASSERT_NE(drift, nullptr);
  gtk_button_clicked(GTK_BUTTON(drift));
  pump();
  EXPECT_STREQ(element_list().text(1, 0), "beam");
  EXPECT_STREQ(element_list().text(2, 0), "drift");
  EXPECT_EQ(KOLVAR_select_row, 2);
  // Closing by the window manager empties the slot too.
  gtk_widget_destroy(rirerav.button_window);
  pump();
  EXPECT_EQ(rirerav.button_window, nullptr);
}

TEST_F(MainWindowTest, AboutBoxShowsTheToolkitVersions) {
  gtk_menu_item_activate(GTK_MENU_ITEM(menu_item("Help", "about RIRERAV")));
  pump();
  GtkWidget* win = rirerav.about_window;
  ASSERT_NE(win, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(win)), "about RIRERAV");
  // These are the toolkit's run-time variables, not its compile-time macros, so the expected text
  // follows the library the test runs with.
  char versions[128];
  std::snprintf(versions, sizeof versions, "GTK+%u.%u.%u/GLIB %u.%u.%u", gtk_major_version,
                gtk_minor_version, gtk_micro_version, glib_major_version, glib_minor_version,
                glib_micro_version);
  const auto rows = children(gtk_bin_get_child(GTK_BIN(win)));
  // The fifth row is the box around the OK button. It has no text of its own, so its label is
  // empty and its child is checked separately.
  EXPECT_EQ(labels(rows), (std::vector<std::string>{"RIRERAV version 1.1", " ", versions, " ", ""}));
  EXPECT_EQ(labels(children(rows[4])), (std::vector<std::string>{"OK"}));
  about_program();
  pump();
  EXPECT_EQ(toplevels_titled("about RIRERAV"), 1);
  // Looks the window up in its slot again, since the second about_program() call may have put
  // another one there than win.
  gtk_button_clicked(GTK_BUTTON(find_labelled(rirerav.about_window, GTK_TYPE_BUTTON, "OK")));
  pump();
  EXPECT_EQ(rirerav.about_window, nullptr);
  EXPECT_EQ(toplevels_titled("about RIRERAV"), 0);
}

TEST_F(MainWindowTest, ExitNoShowsCanceled) {
  gtk_menu_item_activate(GTK_MENU_ITEM(menu_item("File", "Exit")));
  pump();
  EXPECT_EQ(dialog_text(), "Do you want to quit RIRERAV?");
  EXPECT_TRUE(press_dialog_button("No"));
  // The answer shows up as a second message in the dialog, so the text is read again after the
  // button press.
  EXPECT_EQ(dialog_text(), "canceled");
  EXPECT_NE(rirerav.main_window, nullptr);
}

TEST_F(MainWindowTest, ExitYesEndsTheMainLoop) {
  // Static because a lambda passed as a C callback can't capture locals. It is set again on the
  // next line, as a static is initialised only once even if the test is repeated in one process.
  static bool timed_out;
  timed_out = false;
  // Queued before gtk_main() so that "Yes" is pressed while the loop runs; there would be no loop
  // to quit otherwise. Returning FALSE makes it run once.
  g_idle_add(
      [](gpointer) -> gboolean {
        gtk_menu_item_activate(GTK_MENU_ITEM(menu_item("File", "Exit")));
        press_dialog_button("Yes");
        return FALSE;
      },
      nullptr);
  // Ends the loop after 5000 ms if "Yes" did not, so that a failure is reported and the test does
  // not hang.
  const guint guard = g_timeout_add(
      5000,
      [](gpointer) -> gboolean {
        timed_out = true;
        gtk_main_quit();
        return FALSE;
      },
      nullptr);
  gtk_main();
  EXPECT_FALSE(timed_out);
  // A timeout that fired has removed itself by returning FALSE, and removing it again would draw a
  // GLib warning. One still pending has to go, or it would quit the main loop of a later test.
  if (!timed_out) g_source_remove(guard);
  EXPECT_NE(rirerav.main_window, nullptr);  // quitting leaves the window to main's end
}

TEST_F(MainWindowTest, OptionOpensTheEnvironmentEditor) {
  gtk_menu_item_activate(GTK_MENU_ITEM(menu_item("Edit", "OPTION")));
  pump();
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(rirerav.edit.l[0])), "RIRERAV ENVIRONMENT");
  // The environment editor carries -1 here, whereas the element id at startup is 1.
  EXPECT_EQ(rirerav.edit.element_id, -1);
}
