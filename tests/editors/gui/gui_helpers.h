// Helpers of the editor GUI tests: menus, the panel and the list.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/shell/element_list.h"
#include "support/gui_fixture.h"

namespace edtest {

// The item with the label in the submenu of the menu-bar item `menu`.
inline GtkWidget* menu_item(const std::string& menu, const std::string& label) {
  // GTK hands out a new list here that the caller must free, while the widgets in it stay owned by
  // the menu. The same holds for the inner list, which is freed before the outer loop ends on a
  // hit.
  GList* tops = gtk_container_get_children(GTK_CONTAINER(rirerav.main_menubar));
  GtkWidget* found = nullptr;
  for (GList* t = tops; t && !found; t = t->next) {
    if (widget_label(GTK_WIDGET(t->data)) != menu) continue;
    // A menu-bar item with the wanted label must have a submenu, as its children are read without
    // a check. Labels are compared exactly, and null comes back when nothing matches.
    GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(t->data));
    GList* items = gtk_container_get_children(GTK_CONTAINER(sub));
    for (GList* i = items; i; i = i->next)
      if (widget_label(GTK_WIDGET(i->data)) == label) found = GTK_WIDGET(i->data);
    g_list_free(items);
  }
  g_list_free(tops);
  return found;
}

inline void activate(const std::string& menu, const std::string& label) {
  GtkWidget* item = menu_item(menu, label);
  // A failed ASSERT leaves only this helper, so the calling test carries on with its next line.
  // press_set() behaves the same way.
  ASSERT_NE(item, nullptr) << menu << " > " << label;
  gtk_menu_item_activate(GTK_MENU_ITEM(item));
  pump();
}

// Label 0 is present in each element panel and also remains once "set" has removed the rest, so
// the title can be read at either time.
inline std::string title() { return gtk_label_get_text(GTK_LABEL(rirerav.edit.l[0])); }

inline std::string cell(int row, int col) {
  // A cell without text gets a marker of its own, which keeps it apart from an empty cell and
  // avoids building a string from null.
  const char* t = element_list().text(row, col);
  return t ? t : "<no text>";
}

inline int selected_row() {
  // GtkCList keeps the row numbers themselves in the list's data pointers. The list belongs to the
  // widget and must not be freed here. With several rows selected the first entry counts, with
  // none the result is -1.
  GList* sel = GTK_CLIST(rirerav.clist)->selection;
  return sel ? GPOINTER_TO_INT(sel->data) : -1;
}

// Counts direct children only, with the title among them: 1 means that the panel has been closed.
inline int panel_children() {
  GList* c = gtk_container_get_children(GTK_CONTAINER(rirerav.main_edit));
  const int n = static_cast<int>(g_list_length(c));
  g_list_free(c);
  return n;
}

// The command window's insert button of the keyword.
inline GtkWidget* insert_button(const std::string& keyword) {
  // Found by a widget name made from the keyword, because the visible label can differ, as
  // "brslit" does from "br-slit".
  return find_named(rirerav.button_window, widget_names::insert_button(keyword));
}

inline void type_into(GtkWidget* entry, const std::string& text) {
  // Replaces the whole text and is cut at the entry's maximum length. An empty string clears the
  // entry.
  gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
}

inline void press_set() {
  // Looked up by its label on each press, because a rebuilt panel brings a new button.
  GtkWidget* set = find_labelled(rirerav.main_edit, GTK_TYPE_BUTTON, "set");
  ASSERT_NE(set, nullptr);
  gtk_button_clicked(GTK_BUTTON(set));
  pump();
}

// Appends a row with the given cells (the rest " ") and the next element id.
inline int add_row(const std::map<int, std::string>& cells) {
  // Blanks come first and the given cells over them, so a test names only the columns it cares
  // about; these must lie below the number of columns.
  row_cells c;
  for (auto& x : c) x = " ";
  for (const auto& [col, text] : cells) c[col] = text;
  // Written last, so an id among the given cells would be replaced. The counter is raised first
  // and afterwards equals the id of this row, which tests rely on to recognise it.
  c[COL_ID] = std::to_string(++KOLVAR_element_id);
  row_table& t = element_list();
  // Inserting at size() appends, and the returned row number is what select() takes. The row is
  // neither selected nor shown in the panel yet.
  return t.insert_row(t.size(), c);
}

inline void select(int row) {
  select_element_row(row);
  pump();
}

// The panel titles of the dispatcher, keyword by keyword.
inline const std::map<std::string, std::string>& titles() {
  // Titles are compared exactly, so the blanks after "END" and "FOCUS" count. They must also stay
  // distinct, because input_for() searches this map backwards from title to keyword. A loop over
  // it runs in the sort order of the keywords, not in the order written here, and includes the
  // header "KOLVAR", which no insert command creates.
  static const std::map<std::string, std::string> m = {
      {"KOLVAR", "KOLVAR"},
      {"end", "END "},
      {"beam", "BEAM"},
      {"drift", "DRIFT"},
      {"drift-in-gas", "DRIFT IN GAS"},
      {"coll", "COLL"},
      {"slit", "SLIT"},
      {"matrix", "MATRIX"},
      {"save", "SAVE"},
      {"target", "TARGET"},
      {"reaction-target", "REACTION TARGET"},
      {"wedge", "WEDGE"},
      {"fragment", "FRAGMENT"},
      {"br-slit", "BRSLIT"},
      {"expected-value", "EXPECTED VALUE"},
      {"stop", "STOP"},
      {"reset", "RESET"},
      {"rand", "RAND"},
      {"shift", "SHIFT"},
      {"matter", "MATTER"},
      {"table", "TABLE"},
      {"matrixfile", "MATRIXFILE"},
      {"primary-beam", "PRIMARY BEAM"},
      {"charge-states", "CHARGE STATES"},
      {"hbook1", "HBOOK1"},
      {"hbook2", "HBOOK2"},
      {"option", "OPTION"},
      {"velto", "VELTO"},
      {"epax", "EPAX"},
      {"cross-section", "Cross Section"},
      {"read", "READ"},
      {"call", "CALL"},
      {"loop", "LOOP"},
      {"endloop", "ENDLOOP"},
      {"in-flight-decay", "IN FLIGHT DECAY"},
      {"decay-in-magnet", "DECAY IN MAGNET"},
      {"randomize", "RANDOMIZE"},
      {"focus", "FOCUS "},
      {"cooler", "COOLER"},
      {"equilibrium_charge_states", "EQUILIBRIUM_CHARGE_STATES"},
      {"*", "COMMENT"},
      {"/*", "BEGIN COMMENT"},
      {"*/", "END COMMENT"},
  };
  return m;
}

// Insert commands in menu order: menu label, command-window label, keyword.
struct insert_item {
  // The two labels are kept apart because they differ for one element: the menu says "in-flight
  // decay", the button "in flight decay". The keyword is what lands in column 0 and what titles()
  // is asked for.
  const char* menu;
  const char* button;
  const char* keyword;
};
inline const std::vector<insert_item>& insert_items() {
  // The insert tests walk this list from the top and expect each new row right below the one
  // before, so the position in the list, counted from 1, is also the row number.
  static const std::vector<insert_item> v = {
      {"velto", "velto", "velto"},
      {"beam", "beam", "beam"},
      {"brslit", "brslit", "br-slit"},
      {"call", "call", "call"},
      {"charge states", "charge states", "charge-states"},
      {"coll", "coll", "coll"},
      {"comment", "comment", "*"},
      {"comment begin", "comment begin", "/*"},
      {"comment end", "comment end", "*/"},
      {"cooler", "cooler", "cooler"},
      {"cross-section", "cross-section", "cross-section"},
      {"decay in magnet", "decay in magnet", "decay-in-magnet"},
      {"drift", "drift", "drift"},
      {"drift in gas", "drift in gas", "drift-in-gas"},
      {"end", "end", "end"},
      {"endloop", "endloop", "endloop"},
      {"epax", "epax", "epax"},
      {"equilibrium_charge_states", "equilibrium_charge_states", "equilibrium_charge_states"},
      {"expected value", "expected value", "expected-value"},
      {"focus", "focus", "focus"},
      {"fragment", "fragment", "fragment"},
      {"hbook1", "hbook1", "hbook1"},
      {"hbook2", "hbook2", "hbook2"},
      {"in-flight decay", "in flight decay", "in-flight-decay"},
      {"loop", "loop", "loop"},
      {"matrix", "matrix", "matrix"},
      {"matrixfile", "matrixfile", "matrixfile"},
      {"matter", "matter", "matter"},
      {"option", "option", "option"},
      {"primary beam", "primary beam", "primary-beam"},
      {"rand", "rand", "rand"},
      {"randomize", "randomize", "randomize"},
      {"reaction target", "reaction target", "reaction-target"},
      {"read", "read", "read"},
      {"reset", "reset", "reset"},
      {"save", "save", "save"},
      {"shift", "shift", "shift"},
      {"slit", "slit", "slit"},
      {"stop", "stop", "stop"},
      {"table", "table", "table"},
      {"target", "target", "target"},
      {"wedge", "wedge", "wedge"},
  };
  return v;
}

}  // namespace edtest
