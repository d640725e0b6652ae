// The section window and the field window, pressed as a user would.
#include <cmath>

#include "ground/document/sections.h"
#include "app/shell/sections.h"
#include "nucdata/mass.h"
#include "support/gui_fixture.h"

namespace {

// Drives the live GTK widgets of the section list and the single-section editor, then checks both
// the values stored in rirerav.field and the text on screen. All state sits in the global rirerav,
// which holds the two windows, each section's button and entry, and the editor's entry slots. A
// test opens the windows, fills entries with type, and commits with press or enter, which both
// pump before anything is checked. The mass tables are loaded once for the suite, and both windows
// are closed before the base fixture is torn down.
struct SectionWindowTest : MainWindowTest {
  static void SetUpTestSuite() { load_mass_tables(mass_table_dir()); }
  void TearDown() override {
    close_field_window();
    close_section_window();
    MainWindowTest::TearDown();
  }
};

std::string text_of(GtkWidget* entry) { return gtk_entry_get_text(GTK_ENTRY(entry)); }
// Changes the text without emitting "activate", so a test has to follow with enter or press for
// the value to be taken.
void type(GtkWidget* entry, const char* text) { gtk_entry_set_text(GTK_ENTRY(entry), text); }
void enter(GtkWidget* entry) {
  g_signal_emit_by_name(entry, "activate");
  pump();
}

// Buttons of the open field window with this label, top to bottom.
std::vector<GtkWidget*> field_buttons(const std::string& label) {
  std::vector<GtkWidget*> all, r;
  collect_widgets(rirerav.field_window, all);
  for (GtkWidget* w : all)
    if (GTK_IS_BUTTON(w) && widget_label(w) == label) r.push_back(w);
  return r;
}

// The open field window's widget with the name.
GtkWidget* field_button(const char* name) { return find_named(rirerav.field_window, name); }

// A failed ASSERT returns from this helper only. The calling test records the failure but carries
// on with its next line.
void press(GtkWidget* b) {
  ASSERT_NE(b, nullptr);
  gtk_button_clicked(GTK_BUTTON(b));
  pump();
}

// A section's button exists only while the section window is open, so that window comes first.
// Both windows are open afterwards.
void open_field(int i) {
  open_section_window(nullptr);
  pump();
  press(rirerav.field[i].button);
}

// The field window's entries.
enum { A = 0, Q = 1, E = 2, BRHO = 3, NAME = 4, Z = 5 };
// The slots are cleared when the field window closes, so look an entry up again after each opening
// instead of keeping its pointer.
GtkWidget* in(int slot) { return rirerav.set.p[slot]; }

}  // namespace

TEST_F(SectionWindowTest, ShowsAllSectionsWithTheirBrho) {
  // A different value for each section makes an entry wired to the wrong section fail, e.g.
  // section 1 gets 1.5 and section 2 gets 3.0.
  for (int i = 0; i < kSections; ++i) rirerav.field[i].brho = i * 1.5;
  rirerav.field[4].name = "F4";
  open_section_window(nullptr);
  pump();
  ASSERT_NE(rirerav.section_window, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(rirerav.section_window)), "sections window");
  GtkWidget* first_column = gtk_widget_get_parent(gtk_widget_get_parent(rirerav.field[0].button));
  for (int i = 0; i < kSections; ++i) {
    const field_format& f = rirerav.field[i];
    ASSERT_NE(f.button, nullptr);
    EXPECT_EQ(widget_label(f.button), f.name);
    EXPECT_EQ(text_of(f.entry), format_brho(i * 1.5));
    EXPECT_EQ(gtk_entry_get_max_length(GTK_ENTRY(f.entry)), 20);
    GtkWidget* column = gtk_widget_get_parent(gtk_widget_get_parent(f.button));
    // Sections 0 to 19 share the first column, and 20 onwards must sit in another container.
    EXPECT_EQ(column == first_column, i < 20) << i;
  }
  EXPECT_EQ(widget_label(rirerav.field[4].button), "F4");
  // format_brho pads on the left, so 1.5 becomes nine characters with a leading space.
  EXPECT_EQ(text_of(rirerav.field[1].entry), " 1.500000");
  GtkWidget* close = find_labelled(rirerav.section_window, GTK_TYPE_BUTTON, "close");
  ASSERT_NE(close, nullptr);
  // The close button sits directly in the column of section 29, while a section button is one
  // container deeper, hence one parent against two.
  EXPECT_EQ(gtk_widget_get_parent(close), gtk_widget_get_parent(gtk_widget_get_parent(rirerav.field[29].button)));
  press(close);
  EXPECT_EQ(rirerav.section_window, nullptr);
  // The widget pointers must go null with the window, or later updates would write to destroyed
  // widgets.
  EXPECT_EQ(rirerav.field[0].button, nullptr);
  EXPECT_EQ(rirerav.field[0].entry, nullptr);
}

TEST_F(SectionWindowTest, OpeningTwiceLeavesOneWindowWithCurrentValues) {
  open_section_window(nullptr);
  pump();
  GtkWidget* first = rirerav.section_window;
  // The extra reference keeps the old window's memory alive. Without it the address could be
  // reused for the new window, and the flag check would read freed memory.
  g_object_ref(first);
  rirerav.field[2].brho = 7.25;
  open_section_window(nullptr);
  pump();
  EXPECT_NE(rirerav.section_window, first);
  // GTK sets the destruction flag only while destroy is running, so a window that has finished
  // being destroyed is recognised by no longer being visible.
  EXPECT_TRUE(GTK_OBJECT_FLAGS(first) & GTK_IN_DESTRUCTION || !gtk_widget_get_visible(first));
  g_object_unref(first);
  EXPECT_EQ(text_of(rirerav.field[2].entry), " 7.250000");
  int windows = 0;
  GList* tops = gtk_window_list_toplevels();
  // An untitled toplevel returns a null title, which must become an empty string before
  // std::string is built from it.
  for (GList* l = tops; l; l = l->next)
    if (std::string(gtk_window_get_title(GTK_WINDOW(l->data)) ?: "") == "sections window") ++windows;
  g_list_free(tops);
  EXPECT_EQ(windows, 1);
}

TEST_F(SectionWindowTest, FieldWindowShowsTheSection) {
  field_format& f = rirerav.field[3];
  f.name = "F3";
  f.a = 12;
  f.q = 6;
  f.e = 400;
  f.brho = 6.3471762;
  open_field(3);
  ASSERT_NE(rirerav.field_window, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(rirerav.field_window)), "KOLVAR: section 3");
  EXPECT_EQ(text_of(in(NAME)), "F3");
  // Real numbers fill nine characters, so the decimals shrink as the integer part grows:
  // 12.000000, 400.00000, 6.3471762.
  EXPECT_EQ(text_of(in(A)), "12.000000");
  EXPECT_EQ(text_of(in(Z)), "6");
  EXPECT_EQ(text_of(in(Q)), "6");
  EXPECT_EQ(text_of(in(E)), "400.00000");
  EXPECT_EQ(text_of(in(BRHO)), "6.3471762");
  EXPECT_EQ(field_buttons("set").size(), 3u);
  EXPECT_EQ(field_buttons("mass").size(), 1u);
  EXPECT_EQ(field_buttons("copy them to following sections").size(), 1u);
  for (const char* l : {"name:", "A:", "amu, Z:", "Q(Z-ne):", "Energy:", "MeV/u", "Brho:", "Tm"})
    EXPECT_NE(find_labelled(rirerav.field_window, GTK_TYPE_LABEL, l), nullptr) << l;
}

TEST_F(SectionWindowTest, OnlySectionsUpTo12CanCopy) {
  open_field(12);
  EXPECT_EQ(field_buttons("copy them to following sections").size(), 1u);
  // The section window is still open, so pressing another section's button switches the editor
  // from 12 to 13.
  press(rirerav.field[13].button);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(rirerav.field_window)), "KOLVAR: section 13");
  EXPECT_TRUE(field_buttons("copy them to following sections").empty());
}

TEST_F(SectionWindowTest, EnergySetGivesBrhoAndCloses) {
  open_field(0);
  type(in(A), "12");
  type(in(Q), "6");
  type(in(E), "400");
  type(in(NAME), "target");
  press(field_button(widget_names::kFieldSetEnergy));
  const field_format& f = rirerav.field[0];
  EXPECT_EQ(f.a, 12.0);
  EXPECT_EQ(f.q, 6);
  EXPECT_EQ(f.e, 400.0);
  // Brho is computed here, so it is compared as text to six decimals; the typed values above are
  // compared exactly.
  EXPECT_EQ(format_brho(f.brho), " 6.347176");
  EXPECT_EQ(f.name, "target");
  EXPECT_EQ(rirerav.field_window, nullptr);
  EXPECT_EQ(text_of(f.entry), " 6.347176");
  EXPECT_EQ(widget_label(f.button), "target");
}

TEST_F(SectionWindowTest, BrhoSetGivesEnergyAndCloses) {
  open_field(1);
  type(in(A), "12");
  type(in(Q), "6");
  type(in(BRHO), "6.347176");
  press(field_button(widget_names::kFieldSetBrho));
  const field_format& f = rirerav.field[1];
  EXPECT_EQ(f.brho, 6.347176);
  // The typed Brho is rounded to six decimals, so the energy computed from it only comes back
  // close to 400.
  EXPECT_NEAR(f.e, 400.0, 5e-4);
  EXPECT_EQ(rirerav.field_window, nullptr);
  EXPECT_EQ(text_of(f.entry), " 6.347176");
}

TEST_F(SectionWindowTest, EnterStoresAndKeepsTheWindowOpen) {
  open_field(2);
  // With the section window gone, storing must work without a section entry to refresh.
  close_section_window();
  pump();
  type(in(A), "12");
  type(in(Q), "6");
  type(in(E), "400");
  enter(in(E));
  ASSERT_NE(rirerav.field_window, nullptr);
  // Enter also rewrites the other quantity's entry, here Brho from A, Q and energy; the next step
  // goes the opposite way.
  EXPECT_EQ(text_of(in(BRHO)), " 6.347176");
  EXPECT_EQ(format_brho(rirerav.field[2].brho), " 6.347176");

  type(in(BRHO), "3");
  enter(in(BRHO));
  ASSERT_NE(rirerav.field_window, nullptr);
  EXPECT_EQ(rirerav.field[2].brho, 3.0);
  EXPECT_EQ(text_of(in(E)), format_brho(energy_from_brho(3.0, 12, 6)));

  type(in(NAME), "kept open");
  enter(in(NAME));
  ASSERT_NE(rirerav.field_window, nullptr);
  EXPECT_EQ(rirerav.field[2].name, "kept open");
  // The set button stores like Enter does but also closes the window.
  press(field_button(widget_names::kFieldSetName));
  EXPECT_EQ(rirerav.field_window, nullptr);
}

TEST_F(SectionWindowTest, NumbersThatAreNoNumbersAreZero) {
  open_field(0);
  type(in(A), "twelve");
  type(in(Q), "");
  type(in(E), "400");
  enter(in(E));
  EXPECT_EQ(rirerav.field[0].a, 0.0);
  EXPECT_EQ(rirerav.field[0].q, 0);
  // The NaN is stored, not refused. It needs isnan because NaN never compares equal, even to
  // itself.
  EXPECT_TRUE(std::isnan(rirerav.field[0].brho));  // 0 * inf
}

TEST_F(SectionWindowTest, MassButtonAsksTheTableAndStoresNothing) {
  open_field(5);
  type(in(A), "12.4");
  type(in(Z), "6");
  type(in(Q), "3");
  press(field_buttons("mass")[0]);
  // The mass button overwrites the charge with Z, so the 3 typed above becomes 6.
  EXPECT_EQ(text_of(in(Q)), "6");
  EXPECT_EQ(text_of(in(A)), real_text(simass(6, 12)));
  EXPECT_EQ(text_of(in(A)), "12.000000");
  // The mass number is the rounded A entry: 12.4 asked for 12, while 12.5 goes up to 13. Rounding
  // halves to even would give 12 and fail.
  type(in(A), "12.5");
  press(field_buttons("mass")[0]);
  EXPECT_EQ(text_of(in(A)), real_text(simass(6, 13)));
  // Only the entries changed; the section keeps its zeros until a set button or Enter stores them.
  EXPECT_EQ(rirerav.field[5].a, 0.0);
  EXPECT_EQ(rirerav.field[5].q, 0);
  ASSERT_NE(rirerav.field_window, nullptr);
}

TEST_F(SectionWindowTest, CopyFillsTheFollowingSectionsOnly) {
  // The marker -1 differs from the 40 copied below, so a section that was wrongly written to shows
  // up.
  for (int i = 0; i < kSections; ++i) rirerav.field[i].a = -1;
  field_format& f = rirerav.field[12];
  f.a = 40;
  f.q = 18;
  f.e = 300;
  f.brho = 4.5;
  open_field(12);
  type(in(A), "99");  // the stored values are copied, not the entries
  press(field_buttons("copy them to following sections")[0]);
  ASSERT_NE(rirerav.field_window, nullptr);
  for (int j = 0; j < 12; ++j) EXPECT_EQ(rirerav.field[j].a, -1.0) << j;
  for (int j = 13; j < kSections; ++j) {
    const field_format& t = rirerav.field[j];
    EXPECT_EQ(t.a, 40.0);
    EXPECT_EQ(t.q, 18);
    EXPECT_EQ(t.e, 300.0);
    EXPECT_EQ(t.brho, 4.5);
    // Names are left out of the copy, so each target still has its own default name.
    EXPECT_EQ(t.name, default_section_name(j));
    EXPECT_EQ(text_of(t.entry), " 4.500000");
  }
}

TEST_F(SectionWindowTest, BrhoEntryOfTheSectionWindowSetsEnergyAndClosesTheFieldWindow) {
  // The energy is computed from the section's stored A and Q, so both must be set before Brho is
  // entered.
  rirerav.field[7].a = 12;
  rirerav.field[7].q = 6;
  // The editor is opened on section 2 while section 7 is edited, showing that it closes even when
  // it belongs to a different section.
  open_field(2);
  type(rirerav.field[7].entry, "6.347176");
  enter(rirerav.field[7].entry);
  EXPECT_EQ(rirerav.field[7].brho, 6.347176);
  EXPECT_NEAR(rirerav.field[7].e, 400.0, 5e-4);
  EXPECT_EQ(rirerav.field_window, nullptr);
  ASSERT_NE(rirerav.section_window, nullptr);
}

TEST_F(SectionWindowTest, ClosingTheSectionWindowLeavesTheFieldWindow) {
  open_field(4);
  press(find_labelled(rirerav.section_window, GTK_TYPE_BUTTON, "close"));
  EXPECT_EQ(rirerav.section_window, nullptr);
  ASSERT_NE(rirerav.field_window, nullptr);
  // Setting a name now touches no section-window widget.
  type(in(NAME), "alone");
  press(field_button(widget_names::kFieldSetName));
  EXPECT_EQ(rirerav.field[4].name, "alone");
}

TEST_F(SectionWindowTest, FieldWindowCloseButton) {
  open_field(4);
  GtkWidget* win = rirerav.field_window;
  press(field_buttons("close")[0]);
  EXPECT_EQ(rirerav.field_window, nullptr);
  EXPECT_EQ(rirerav.set.p[0], nullptr);
  (void)win;
}

TEST_F(SectionWindowTest, ViewMenuOpensTheSectionWindow) {
  GtkWidget* item = find_labelled(rirerav.main_menubar, GTK_TYPE_MENU_ITEM, "Section window");
  ASSERT_NE(item, nullptr);
  // Activating the item runs its handler without popping up the menu.
  gtk_menu_item_activate(GTK_MENU_ITEM(item));
  pump();
  EXPECT_NE(rirerav.section_window, nullptr);
}
