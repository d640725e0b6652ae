/*
 * Drives the element and environment panels through real menus, entries and buttons, then reads
 * the results back from the list or the globals. A typical test inserts or selects a row, which
 * fills the shared rirerav.edit with the panel's widgets, types into them and presses "set". Which
 * row "set" writes follows from the element id kept in rirerav.edit, not from the selection. For
 * most elements "set" then takes the panel down to its title, so a widget has to be looked up
 * before the press and again once the panel is reopened. Tests here that change matrix_dirname
 * clear it at their end, because it outlives them.
 */
#include "app/menus.h"
#include "editors/core/element_columns.h"
#include "editors/gui/editor.h"
#include "gui_helpers.h"

using namespace edtest;

namespace {

// The input of the open panel that shows the column.
GtkWidget* input_for(int column) {
  // The open panel is known only by its title, so the title is traced back to a keyword and from
  // there to the descriptor. After a "set" that closes the panel the title is "parameters were
  // set", which matches no entry, and the result is null.
  const editor_desc* d = nullptr;
  for (const auto& [key, t] : titles())
    if (t == title()) d = editor_for_keyword(key);
  if (!d) return nullptr;
  // Two steps lead to the widget: the column gives the index of the item in the descriptor, and
  // assign_slots() gives the slot in p for that item. A negative index means that the type has no
  // input for the column.
  const int i = d->entry_for_column(column);
  return i < 0 ? nullptr : rirerav.edit.p[assign_slots(*d).item_slot[i]];
}

// Takes the menu's wording, which can differ from the keyword: "charge states" inserts a
// charge-states row.
void insert(const char* menu_label) { activate("Insert", menu_label); }

}  // namespace

TEST_F(MainWindowTest, StartUpShowsTheHeaderEditor) {
  EXPECT_EQ(title(), "KOLVAR");
  const edit_format& e = rirerav.edit;
  EXPECT_EQ(widget_label(e.l[1]), "comment");
  ASSERT_TRUE(GTK_IS_ENTRY(e.p[0]));
  EXPECT_EQ(entry_text(e.p[0]), "KOLVAR");
  EXPECT_EQ(gtk_entry_get_max_length(GTK_ENTRY(e.p[0])), 80);
  // The header has a name entry but no enable check, so slot 1 stays null, and "set" stores "no"
  // for it.
  EXPECT_EQ(e.p[1], nullptr);
  EXPECT_EQ(find_labelled(rirerav.main_edit, GTK_TYPE_LABEL, "Name"), nullptr);
  // The header holds id 1, so the first inserted element gets id 2.
  EXPECT_EQ(e.element_id, 1);
  type_into(e.p[0], "run title");
  press_set();
  EXPECT_EQ(cell(0, COL_NAME), "run title");
  EXPECT_EQ(cell(0, COL_ENABLE), "no");
  EXPECT_EQ(title(), "parameters were set");
  EXPECT_EQ(panel_children(), 1);  // the title alone
}

// The generic setter's number formats, through the real entries.
TEST_F(MainWindowTest, SetterFormatsEveryKindOfInput) {
  // Integer columns keep the leading integer, so "1e3" gives 1 and an empty text 0. Most decimal
  // columns get eight significant digits, as in "400.00000", while column 2 of the drift gets six
  // decimals. Column 13 of the cross-section rounds: 11.5 gives 12 and -2.7 gives -2, as adding
  // 0.5 and dropping the fraction would. Three cases are held to a limit: 50 becomes 38, 150
  // becomes 100 and -1 becomes 0. The text column keeps its blanks.
  struct format_case {
    const char* menu;
    int column;
    const char* typed;
    const char* stored;
  } cases[] = {
      {"beam", 10, "12.5", "12"},          {"beam", 10, "1e3", "1"},
      {"beam", 10, "", "0"},               {"beam", 10, " -4", "-4"},
      {"beam", 11, "abc", "0.0000000"},    {"beam", 11, "0.00001", "1.0000000e-05"},
      {"beam", 11, "", "0.0000000"},       {"beam", 11, "400.000", "400.00000"},
      {"drift", 2, "12.5", "12.500000"},   {"drift", 2, "x", "0.000000"},
      {"read", 4, " a b ", " a b "},       {"cross-section", 13, "11.5", "12"},
      {"cross-section", 13, "-2.7", "-2"}, {"charge states", 10, "50", "38"},
      {"charge states", 6, "150", "100"},  {"cross-section", 11, "-1", "0"},
      {"in-flight decay", 10, "12.5", "12.500000"},
  };
  for (const format_case& c : cases) {
    insert(c.menu);
    const int row = KOLVAR_select_row;
    // Looked up before "set", because input_for() needs the element's title, which the press
    // replaces.
    GtkWidget* e = input_for(c.column);
    ASSERT_NE(e, nullptr) << c.menu << " " << c.column;
    type_into(e, c.typed);
    press_set();
    EXPECT_EQ(cell(row, c.column), c.stored) << c.menu << " '" << c.typed << "'";
    EXPECT_EQ(title(), "parameters were set");
  }
  // The decay's length also goes into LENGTH.
  EXPECT_EQ(cell(KOLVAR_select_row, COL_LENGTH), "12.500000");
}

TEST_F(MainWindowTest, SelectingARowOpensTheEditorOfItsKeyword) {
  for (const auto& [keyword, t] : titles()) {
    const int row = add_row({{0, keyword}, {3, "yes"}});
    select(row);
    EXPECT_EQ(title(), t) << keyword;
    // add_row() has just raised KOLVAR_element_id to the id of the new row, so equality shows that
    // the panel is bound to that row and not to an earlier one.
    EXPECT_EQ(rirerav.edit.element_id, KOLVAR_element_id);
  }
}

TEST_F(MainWindowTest, UnknownKeywordKeepsThePanel) {
  insert("beam");
  const int beam = KOLVAR_select_row;
  const int id = rirerav.edit.element_id;
  // Keywords are case-sensitive: "BEAM" has no editor although "beam" has one. The title "BEAM"
  // seen below is therefore still that of the beam inserted first.
  const int other = add_row({{0, "BEAM"}, {3, "yes"}});
  select(other);
  EXPECT_EQ(title(), "BEAM");
  EXPECT_EQ(rirerav.edit.element_id, id);
  type_into(rirerav.edit.p[0], "still mine");
  press_set();
  // The other row is selected, yet the text lands in the beam, since "set" goes by the element id
  // of the panel. The other row keeps the blank name given by add_row().
  EXPECT_EQ(cell(beam, COL_NAME), "still mine");
  EXPECT_EQ(cell(other, COL_NAME), " ");
}

TEST_F(MainWindowTest, SetOfADeletedRowChangesNothing) {
  insert("beam");
  // The panel of the beam stays while its row goes.
  element_list().remove_row(1);
  type_into(rirerav.edit.p[0], "gone");
  // Counted before the press to show that the panel is not taken down: with no row left that has
  // its id, "set" writes nothing and leaves title and inputs in place.
  const int children = panel_children();
  press_set();
  EXPECT_EQ(title(), "BEAM");
  EXPECT_EQ(panel_children(), children);
  EXPECT_EQ(element_row_count(element_list()), 1);
  EXPECT_EQ(cell(0, COL_NAME), "KOLVAR");
}

TEST_F(MainWindowTest, EnableCheckFollowsTheFirstCharacter) {
  // Only a lower-case 'y' in first place switches the check on, so "Yes" counts as off just like a
  // blank.
  for (const auto& [text, on] : std::vector<std::pair<const char*, bool>>{
           {"yes", true}, {"y", true}, {"Yes", false}, {"no", false}, {" ", false}}) {
    const int row = add_row({{0, "drift"}, {3, text}});
    select(row);
    EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(rirerav.edit.p[1])) != FALSE, on)
        << text;
  }
  // Switching it off stores "no".
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(rirerav.edit.p[1]), FALSE);
  // Five rows were added below the header, so the panel belongs to row 5, whose cell goes from " "
  // to "no".
  press_set();
  EXPECT_EQ(cell(5, COL_ENABLE), "no");
}

TEST_F(MainWindowTest, CoolerAndCommentPanelsStayAfterSet) {
  insert("cooler");
  // This pointer serves both presses: "set" leaves the cooler's panel standing, and its entry
  // keeps the text as typed while the cell gets the formatted number.
  GtkWidget* energy = input_for(cols::cooler::energy);
  type_into(energy, "300");
  press_set();
  EXPECT_EQ(title(), "COOLER");
  EXPECT_EQ(cell(1, cols::cooler::energy), "300.00000");
  EXPECT_EQ(entry_text(energy), "300");
  type_into(energy, "12");
  press_set();
  EXPECT_EQ(cell(1, cols::cooler::energy), "12.000000");

  insert("comment");
  const int row = KOLVAR_select_row;
  // Enabled behind the panel's back, so that the "no" checked below can only come from "set".
  element_list().set_text(row, COL_ENABLE, "yes");
  type_into(rirerav.edit.p[0], "a comment");
  // Slot 3 belongs to line(1), as lines count from 0. line(0) is not typed into and keeps its
  // empty default.
  type_into(rirerav.edit.p[3], "line 3");
  press_set();
  EXPECT_EQ(title(), "COMMENT");
  EXPECT_EQ(cell(row, COL_NAME), "a comment");
  EXPECT_EQ(cell(row, COL_ENABLE), "no");
  EXPECT_EQ(cell(row, cols::comment::line(1)), "line 3");
  EXPECT_EQ(cell(row, cols::comment::line(0)), "");
}

TEST_F(MainWindowTest, MatrixSectionButtonsCarryTheSectionNames) {
  // Named before the insert, because the section buttons get their labels when the panel is built.
  rirerav.field[20].name = "F20 final";
  insert("matrix");
  const edit_format& e = rirerav.edit;
  EXPECT_EQ(widget_label(e.p[10]), "section00");
  // Section n has its button in slot 10 + n, so slot 30 is section 20, the number stored after
  // "set". Slot 40, "other", is the choice of a fresh row.
  EXPECT_EQ(widget_label(e.p[30]), "F20 final");
  EXPECT_EQ(widget_label(e.p[40]), "other");
  EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(e.p[40])));
  EXPECT_EQ(entry_text(e.p[3]), "1");
  EXPECT_EQ(entry_text(e.p[5]), "8.0000");
  EXPECT_EQ(entry_text(e.p[6]), "5");
  EXPECT_EQ(entry_text(e.p[7]), "100.0000");
  gint w = 0, h = 0;
  gtk_widget_get_size_request(e.p[2], &w, &h);
  EXPECT_EQ(w, 290);
  EXPECT_EQ(h, 25);
  gtk_widget_get_size_request(e.p[3], &w, &h);
  EXPECT_EQ(w, 100);
  // Switching on one radio button releases the other of its group, so "other" needs no call of its
  // own.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(e.p[30]), TRUE);
  press_set();
  EXPECT_EQ(cell(1, cols::matrix::section), "20");
  // An enabled matrix row of section 20 takes that section's colour.
  auto* r = static_cast<GtkCListRow*>(g_list_nth_data(GTK_CLIST(rirerav.clist)->row_list, 1));
  EXPECT_TRUE(gdk_color_equal(&r->background, &rirerav.color[20]));
  // Selecting the row builds the panel anew, so the active button now comes from the stored "20".
  select(1);
  EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(rirerav.edit.p[30])));
}

TEST_F(MainWindowTest, MatrixfileSetSetsTheDirectory) {
  insert("matrixfile");
  // The directory becomes the first word alone, without the blanks around it, while the cell keeps
  // the whole text as typed.
  type_into(rirerav.edit.p[2], "  /data/mat/  old");
  press_set();
  EXPECT_EQ(matrix_dirname, "/data/mat/");
  EXPECT_EQ(cell(1, COL_RES1), "  /data/mat/  old");
  matrix_dirname.clear();
}

TEST_F(MainWindowTest, OptionPanelStoresCodes) {
  insert("option");
  const edit_format& e = rirerav.edit;
  EXPECT_EQ(widget_label(e.p[6]), "NONE");
  EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(e.p[6])));
  EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(e.p[13])));
  EXPECT_EQ(widget_label(e.p[10]), "electric");
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(e.p[10]), TRUE);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(e.p[8]), TRUE);   // GZASCII
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(e.p[15]), TRUE);  // 2nd,
  press_set();
  // The cell holds a code, not the place of the button: slot 8 lies two past "NONE" in slot 6, yet
  // 5 is stored.
  EXPECT_EQ(cell(1, cols::option::listmode), "5");
  EXPECT_EQ(cell(1, cols::option::electric), "1");
  EXPECT_EQ(cell(1, cols::option::debug), "0");
  EXPECT_EQ(cell(1, cols::option::order), "2");
}

TEST_F(MainWindowTest, LongListPanelsRebuildCleanly) {
  // Five inserts in a row, so that widgets left over from an earlier panel would add up in the
  // count of children.
  for (int k = 0; k < 5; ++k) insert("cross-section");
  // First row, seven rows and the scrolled list, below the title.
  EXPECT_EQ(panel_children(), 1 + 1 + 7 + 1);
  EXPECT_EQ(rirerav.edit.hbox[8] != nullptr && GTK_IS_SCROLLED_WINDOW(rirerav.edit.hbox[8]), true);
  GList* rows = gtk_container_get_children(GTK_CONTAINER(rirerav.edit.hbox[9]));
  EXPECT_EQ(g_list_length(rows), 12u);
  g_list_free(rows);
  EXPECT_EQ(widget_label(rirerav.edit.l[6]), "01:Z");
  insert("fragment");
  // The fragment panel reaches high slots, which makes it a good check that "set" clears the whole
  // hbox array: a pointer left there would refer to a destroyed widget.
  EXPECT_NE(rirerav.edit.hbox[28], nullptr);
  EXPECT_NE(rirerav.edit.p[47], nullptr);
  press_set();
  EXPECT_EQ(panel_children(), 1);
  for (GtkWidget* w : rirerav.edit.hbox) EXPECT_EQ(w, nullptr);
}

TEST_F(MainWindowTest, EnvironmentEditorSetsTheGlobals) {
  KOLVAR_EXE = "/opt/engine";
  KOLVAR_DATA = "/opt/data/";
  KOLVAR_filename = "kolvar-work";
  activate("Edit", "OPTION");
  const edit_format& e = rirerav.edit;
  EXPECT_EQ(title(), "RIRERAV ENVIRONMENT");
  // No list row belongs to this panel, hence the id -1; "set" writes to the three globals instead
  // of cells.
  EXPECT_EQ(e.element_id, -1);
  EXPECT_EQ(widget_label(e.l[1]), "KOLVAR EXECUTABLE FILE");
  EXPECT_EQ(widget_label(e.l[2]), "KOLVAR DATA DIRECTORY");
  EXPECT_EQ(widget_label(e.l[3]), "KOLVAR work file");
  EXPECT_EQ(widget_label(e.l[4]), "set");
  EXPECT_EQ(entry_text(e.p[0]), "/opt/engine");
  EXPECT_EQ(entry_text(e.p[1]), "/opt/data/");
  EXPECT_EQ(entry_text(e.p[2]), "kolvar-work");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gtk_entry_get_max_length(GTK_ENTRY(e.p[i])), 0);  // any length
  type_into(e.p[0], "/usr/bin/engine2");
  type_into(e.p[1], "data2");
  type_into(e.p[2], "");
  press_set();
  EXPECT_EQ(KOLVAR_EXE, "/usr/bin/engine2");
  // The texts are taken literally: no slash is added to the directory, and an empty work file name
  // is accepted.
  EXPECT_EQ(KOLVAR_DATA, "data2");
  EXPECT_EQ(KOLVAR_filename, "");
  EXPECT_EQ(title(), "parameters were set");
  EXPECT_EQ(panel_children(), 1);
}

// Paths in effect are kept whole through "set": longer than any entry limit
// of old, or not UTF-8 (shown mended, kept as they are while not edited).
TEST_F(MainWindowTest, EnvironmentSetKeepsWholePaths) {
  // 5 + 300 + 7 = 312 characters, which the entry must show in full.
  const std::string exe = "/opt/" + std::string(300, 'e') + "/kolvar";
  // The byte 0xe9 followed by a slash is not valid UTF-8, which GTK entries require. The entry
  // cannot show this path byte for byte, so the test compares only the global after "set".
  const std::string data = "/data/caf\xe9/" + std::string(100, 'd') + "/";
  const std::string work = std::string(260, 'w');
  KOLVAR_EXE = exe;
  KOLVAR_DATA = data;
  KOLVAR_filename = work;
  activate("Edit", "OPTION");
  EXPECT_EQ(entry_text(rirerav.edit.p[0]), exe);
  press_set();
  EXPECT_EQ(KOLVAR_EXE, exe);
  EXPECT_EQ(KOLVAR_DATA, data);
  EXPECT_EQ(KOLVAR_filename, work);
  // A path typed anew is taken as typed, at any length.
  activate("Edit", "OPTION");
  // Only the directory is edited; the long executable path must pass through this second "set"
  // unchanged as well.
  type_into(rirerav.edit.p[1], "/new/" + std::string(200, 'n'));
  press_set();
  EXPECT_EQ(KOLVAR_DATA, "/new/" + std::string(200, 'n'));
  EXPECT_EQ(KOLVAR_EXE, exe);
}

TEST_F(MainWindowTest, MatrixSetTakesTheLengthFromItsFile) {
  matrix_dirname = source_dir() + "/tests/nucdata/matrix/";
  insert("matrix");
  type_into(rirerav.edit.p[2], "y_gios_quad");
  press_set();
  EXPECT_EQ(cell(1, COL_LENGTH), "125.000000");
  EXPECT_EQ(cell(1, COL_RES1), "y_gios_quad");
  // A file that does not read leaves LENGTH; every other cell is written.
  select(1);
  type_into(rirerav.edit.p[2], "no_such_file");
  // Typed together with the unreadable name to show that the rest is still stored; the integer
  // column keeps 5 of "5.7".
  type_into(rirerav.edit.p[6], "5.7");
  press_set();
  EXPECT_EQ(cell(1, COL_LENGTH), "125.000000");
  EXPECT_EQ(cell(1, COL_RES1), "no_such_file");
  EXPECT_EQ(cell(1, cols::matrix::z), "5");
  matrix_dirname.clear();
}

// A cell longer than its entry shows as much as the entry takes (typing stays
// limited); "set" without an edit writes the text back whole, a number as the
// value of its whole text.
TEST_F(MainWindowTest, LongCellsAreShownCutAndWrittenBackWhole) {
  const std::string file(90, 'f');
  // The second number tells the whole text from the cut one: its first 20 characters are all zeros
  // and would be stored as 0, while the whole text gives 1.2345e-20. The first number gives the
  // same eight digits either way.
  const struct {
    const char* number;
    const char* stored;
  } numbers[] = {{"1234567890.1234567890123", "1.2345679e+09"},
                 {"0.000000000000000000012345", "1.2345000e-20"}};  // cut: "0.000000000000000000"
  const int row =
      add_row({{0, "read"}, {3, "yes"}, {cols::read::file, file}, {cols::read::beams, "6"}});
  select(row);
  EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(input_for(cols::read::file))), file.substr(0, 80).c_str());
  press_set();
  EXPECT_EQ(cell(row, cols::read::file), file);
  for (const auto& n : numbers) {
    const int beam = add_row({{0, "beam"}, {3, "yes"}, {cols::beam::energy, n.number}});
    select(beam);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(input_for(cols::beam::energy))),
                 std::string(n.number).substr(0, 20).c_str());
    press_set();
    EXPECT_EQ(cell(beam, cols::beam::energy), n.stored) << n.number;
  }
  // An edit is taken as typed, within the entry's maximum length.
  select(row);
  GtkWidget* entry = input_for(cols::read::file);
  // The entry shows 80 of the 90 characters. Deleting the last one makes room for exactly one
  // more, so of "gh" only the "g" gets in. The signal inserts at the cursor as typing does, which
  // is why the cursor is first moved to the end (-1). Once edited, the cell takes what the entry
  // shows, and the ten hidden characters are gone.
  gtk_editable_delete_text(GTK_EDITABLE(entry), 79, 80);
  gtk_editable_set_position(GTK_EDITABLE(entry), -1);
  g_signal_emit_by_name(entry, "insert-at-cursor", "gh");
  EXPECT_EQ(entry_text(entry), file.substr(0, 79) + "g");
  press_set();
  EXPECT_EQ(cell(row, cols::read::file), file.substr(0, 79) + "g");
}
