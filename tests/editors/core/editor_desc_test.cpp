/*
 * Runs the editor panels without a window: a table row becomes a panel_state through
 * initial_state, the test edits that state as a user would, and apply_setter formats it back into
 * the row. The editor_desc found by keyword ties the two together, since its items run parallel to
 * the state's items and map to table columns. Table and state are separate copies, so a cell
 * changed directly in the table shows in the panel after initial_state has run again. Other tests
 * check the slot numbers that assign_slots gives the items and boxes of a description.
 */
#include "editors/core/editor_desc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ground/document/settings.h"
#include "editors/core/editor_desc.h"
#include "editors/core/element_columns.h"
#include "editors/core/element_types.h"

namespace {

// One row of the type with its default cells, and the panel opened on it.
struct panel {
  // Holds the single row 0 that the panel was opened on. Writing a cell here does not update s, so
  // tests call initial_state again before they look at the panel.
  memory_table t;
  const editor_desc* d;
  panel_state s;
  // The keyword must have a description, because d is dereferenced here without a check. The row
  // has to be in the table before initial_state reads it.
  explicit panel(const std::string& keyword) : d(editor_for_keyword(keyword)) {
    row_cells r = default_row(keyword);
    r[COL_ID] = "5";
    t.insert_row(0, r);
    s = initial_state(*d, t, 0);
  }
  // Changes the panel text and leaves the table alone until set is called. The column must belong
  // to an item of the description; a failed ASSERT leaves this helper but not the test that called
  // it.
  void type(int column, const std::string& text) {
    const int i = d->entry_for_column(column);
    ASSERT_GE(i, 0) << column;
    s.items[i].text = text;
  }
  // Activates the radio button (or sets the check button) with the label.
  void choose(const std::string& label, bool on = true) {
    // -1 means that no item has the label, -2 that the item is not a radio button, and 0 or more
    // is the radio group it belongs to.
    int group = -1;
    for (std::size_t k = 0; k < d->items.size(); ++k)
      if (d->items[k].text == label) group = d->items[k].kind == item_kind::radio ? d->items[k].group : -2;
    ASSERT_NE(group, -1) << label;
    // Radio buttons exclude each other, so choosing one also switches off the rest of its group,
    // and on is ignored for them. Other items with the label simply take the value of on.
    for (std::size_t k = 0; k < d->items.size(); ++k) {
      if (group == -2 && d->items[k].text == label) s.items[k].active = on;
      if (group >= 0 && d->items[k].kind == item_kind::radio && d->items[k].group == group)
        s.items[k].active = d->items[k].text == label;
    }
  }
  // Finds the active button whose group writes to the given column. Section buttons are reported
  // by number, such as section20, and others by their label; an empty string means that none is
  // active.
  std::string active_radio(int column) const {
    for (std::size_t k = 0; k < d->items.size(); ++k)
      if (d->items[k].kind == item_kind::radio && d->groups[d->items[k].group].column == column &&
          s.items[k].active)
        return d->items[k].section >= 0 ? "section" + std::to_string(d->items[k].section)
                                        : d->items[k].text;
    return "";
  }
  std::string matrix_dir;  // the prefix the setter reads and may replace
  // Writes the whole panel into row 0, including the items a test never touched.
  void set() { apply_setter(*d, s, t, 0, matrix_dir); }
  std::string cell(int c) const { return cell_or_empty(t, 0, c); }
};

}  // namespace

TEST(EditorDesc, EveryDispatcherKeywordHasADescription) {
  for (int i = 0; i < kElementTypes; ++i) {
    const editor_desc* d = editor_for_keyword(element_types()[i].keyword);
    // The next line dereferences d, so a keyword without a description has to end the test here.
    ASSERT_NE(d, nullptr) << element_types()[i].keyword;
    EXPECT_EQ(d->title, element_types()[i].title);
  }
}

TEST(EditorDesc, SlotsStayWithinThePanel) {
  for (int i = 0; i < kElementTypes; ++i) {
    const editor_desc& d = *editor_for_keyword(element_types()[i].keyword);
    const panel_slots s = assign_slots(d);
    // Inputs, labels and boxes are numbered separately, so an input and a label may share a number
    // but two inputs may not. Set buttons count as labels.
    std::vector<bool> used_p(50), used_l(100), used_h(30);
    for (std::size_t k = 0; k < d.items.size(); ++k) {
      const int at = s.item_slot[k];
      const bool label = d.items[k].kind == item_kind::label || d.items[k].kind == item_kind::set_button;
      // The bounds are asserted before the slot is used as an index, because vector's operator[]
      // does not check them.
      ASSERT_GE(at, 0);
      ASSERT_LT(at, label ? 100 : 50) << d.keyword;
      auto& used = label ? used_l : used_p;
      EXPECT_FALSE(used[at]) << d.keyword << " slot " << at;
      used[at] = true;
    }
    for (int h : s.row_slot)
      if (h >= 0) {
        ASSERT_LT(h, 30) << d.keyword;
        EXPECT_FALSE(used_h[h]) << d.keyword << " box " << h;
        used_h[h] = true;
      }
  }
}

TEST(EditorDesc, DocumentedSlots) {
  // The column must have an entry in the description, as the index is used without a check.
  auto slot_of_column = [](const char* key, int column) {
    const editor_desc& d = *editor_for_keyword(key);
    return assign_slots(d).item_slot[d.entry_for_column(column)];
  };
  EXPECT_EQ(slot_of_column("beam", cols::beam::particles), 2);
  EXPECT_EQ(slot_of_column("beam", cols::beam::et_t0), 25);
  EXPECT_EQ(slot_of_column("matrix", 4), 2);
  EXPECT_EQ(slot_of_column("matrix", cols::matrix::order1), 3);
  EXPECT_EQ(slot_of_column("matrix", cols::matrix::energy), 7);
  EXPECT_EQ(slot_of_column("wedge", cols::wedge::fchstr), 16);
  EXPECT_EQ(slot_of_column("wedge", cols::wedge::mode_u), 12);
  EXPECT_EQ(slot_of_column("wedge", cols::wedge::thick_u2), 15);
  EXPECT_EQ(slot_of_column("matter", cols::matter::fchstr), 18);
  EXPECT_EQ(slot_of_column("matter", cols::matter::thick_u2), 17);
  EXPECT_EQ(slot_of_column("fragment", cols::fragment::z(1)), 10);
  // Slots 10 to 47 are 38 inputs, enough for 19 pairs of z and a, and they stay below the limit of
  // 50.
  EXPECT_EQ(slot_of_column("fragment", cols::fragment::a(19)), 47);
  EXPECT_EQ(slot_of_column("fragment", 4), 4);
  EXPECT_EQ(slot_of_column("charge-states", cols::charge_states::value(37)), 47);
  EXPECT_EQ(slot_of_column("cross-section", 4), 5);
  EXPECT_EQ(slot_of_column("cross-section", cols::cross_section::z(1)), 10);
  EXPECT_EQ(slot_of_column("*", cols::comment::line(9)), 11);
  EXPECT_EQ(slot_of_column("KOLVAR", 1), 0);
  // The matrix's section buttons are p[10] to p[39], "other" p[40].
  const editor_desc& m = *editor_for_keyword("matrix");
  const panel_slots ms = assign_slots(m);
  for (std::size_t k = 0; k < m.items.size(); ++k) {
    // Items that are not section buttons carry a negative section. Section 20, for example, must
    // sit in slot 30.
    if (m.items[k].section >= 0) {
      EXPECT_EQ(ms.item_slot[k], 10 + m.items[k].section);
    }
    if (m.items[k].text == "other") {
      EXPECT_EQ(ms.item_slot[k], 40);
    }
  }
  // Option: checks p[2], p[3], list mode p[4]..p[8], checks p[10]..p[12], order p[13]..p[18].
  const editor_desc& o = *editor_for_keyword("option");
  const panel_slots os = assign_slots(o);
  // Slots are collected in item order, so the comparison below checks the sequence as well as the
  // numbers. Slot 9 stays unused.
  std::vector<int> inputs;
  for (std::size_t k = 0; k < o.items.size(); ++k)
    if (o.items[k].kind != item_kind::label) inputs.push_back(os.item_slot[k]);
  EXPECT_EQ(inputs, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  // Long lists: the list in hbox[2]/[3] (cross-section [8]/[9]), its rows from hbox[10].
  EXPECT_EQ(assign_slots(*editor_for_keyword("fragment")).list_box_slot, 2);
  EXPECT_EQ(assign_slots(*editor_for_keyword("cross-section")).list_box_slot, 8);
  const panel_slots fs = assign_slots(*editor_for_keyword("fragment"));
  // Nineteen rows starting at box 10 end at box 28, within the 30 boxes available.
  EXPECT_EQ(*std::max_element(fs.row_slot.begin(), fs.row_slot.end()), 28);
}

// Setting an untouched panel still rewrites its cells in the format of each item. Reals get eight
// significant digits, lengths six decimals and integers none, so a row can change its text without
// any edit.
TEST(EditorDesc, UnchangedPanelsReformatTheirCells) {
  {
    panel p("beam");
    p.set();
    EXPECT_EQ(p.cell(cols::beam::particles), "1000");
    EXPECT_EQ(p.cell(cols::beam::energy), "400.00000");
    EXPECT_EQ(p.cell(cols::beam::a), "12.000000");
    EXPECT_EQ(p.cell(cols::beam::z), "6");
    EXPECT_EQ(p.cell(cols::beam::et_t0), "0.0000000");
    EXPECT_EQ(p.cell(34), "0");
    EXPECT_EQ(p.cell(COL_ENABLE), "yes");
  }
  {
    panel p("drift");
    p.set();
    EXPECT_EQ(p.cell(COL_LENGTH), "0.000000");
  }
  {
    panel p("cooler");
    p.set();
    EXPECT_EQ(p.cell(cols::cooler::mode), "1");
    EXPECT_EQ(p.cell(cols::cooler::energy), "300.00000");
    EXPECT_EQ(p.cell(cols::cooler::sigma), "0.0010000000");
  }
  {
    panel p("hbook1");
    p.set();
    EXPECT_EQ(p.cell(cols::hbook1::id), "1");
    EXPECT_EQ(p.cell(cols::hbook1::bins), "100");
    EXPECT_EQ(p.cell(cols::hbook1::x_min), "-10.000000");
    EXPECT_EQ(p.cell(cols::hbook1::x_max), "10.000000");
    // Text is not trimmed, so a title of one blank survives.
    EXPECT_EQ(p.cell(cols::hbook1::title), " ");
  }
  {
    panel p("drift-in-gas");
    p.set();
    EXPECT_EQ(p.cell(COL_LENGTH), "0.000000");
    EXPECT_EQ(p.cell(cols::drift_in_gas::a), "27.000000");
    EXPECT_EQ(p.cell(cols::drift_in_gas::z), "13");
    EXPECT_EQ(p.cell(cols::drift_in_gas::thickness), "100.00000");
  }
  {
    panel p("charge-states");
    p.set();
    EXPECT_EQ(p.cell(COL_RES3), "0");  // offset
    EXPECT_EQ(p.cell(COL_RES2), "0");  // line
    EXPECT_EQ(p.cell(COL_RES1), "");
    EXPECT_EQ(p.cell(cols::charge_states::value(0)), "0.0000000");
    EXPECT_EQ(p.cell(cols::charge_states::value(37)), "0.0000000");
    // Four decimals is not what any of the number formats writes for zero, so this column has kept
    // its default text.
    EXPECT_EQ(p.cell(49), "0.0000");
  }
}

TEST(EditorDesc, NameAndEnable) {
  panel p("beam");
  // The blanks around the name must reach the cell, as names are stored the way they were typed.
  p.s.name = " my beam ";
  p.s.enable = false;
  p.set();
  EXPECT_EQ(p.cell(COL_NAME), " my beam ");
  EXPECT_EQ(p.cell(COL_ENABLE), "no");
  // Enable is compared exactly: yes and y switch it on, while a capital letter, a blank or an
  // empty cell leaves it off.
  for (const char* en : {"yes", "y"}) {
    p.t.set_text(0, COL_ENABLE, en);
    EXPECT_TRUE(initial_state(*p.d, p.t, 0).enable) << en;
  }
  for (const char* en : {"Yes", "no", " ", ""}) {
    p.t.set_text(0, COL_ENABLE, en);
    EXPECT_FALSE(initial_state(*p.d, p.t, 0).enable) << en;
  }
}

TEST(EditorDesc, HeaderWritesOnlyItsTitle) {
  memory_table t;
  row_cells r;
  // The row is filled by hand because default_row returns no cells for KOLVAR. Giving each cell a
  // value lets the test see whether the setter leaves the others alone.
  for (auto& c : r) c = "0";
  r[0] = "KOLVAR";
  r[1] = "old";
  r[3] = "no";
  r[9] = "1";
  t.insert_row(0, r);
  const editor_desc& d = *editor_for_keyword("KOLVAR");
  panel_state s = initial_state(d, t, 0);
  ASSERT_EQ(s.items[d.entry_for_column(1)].text, "old");
  s.items[d.entry_for_column(1)].text = "new title";
  std::string matrix_dir;
  apply_setter(d, s, t, 0, matrix_dir);
  EXPECT_EQ(cell_or_empty(t, 0, 1), "new title");
  EXPECT_EQ(cell_or_empty(t, 0, 3), "no");
  EXPECT_EQ(d.ending, setter_ending::standard);
}

TEST(EditorDesc, CommentsWriteNoIntoEnable) {
  for (const char* k : {"*", "/*", "*/"}) {
    panel p(k);
    // The cell starts as yes so that the no found afterwards must come from the setter.
    p.t.set_text(0, COL_ENABLE, "yes");
    p.s.name = "first line";
    // The extra text lines are tested for this type alone; the other two are checked by name and
    // enable.
    if (std::string(k) == "*") p.type(cols::comment::line(2), "third");
    p.set();
    EXPECT_EQ(p.cell(COL_ENABLE), "no");
    EXPECT_EQ(p.cell(COL_NAME), "first line");
    EXPECT_EQ(p.d->ending, setter_ending::none);
    if (std::string(k) == "*") {
      EXPECT_EQ(p.cell(cols::comment::line(2)), "third");
      EXPECT_EQ(p.cell(cols::comment::line(0)), "");
    }
  }
}

TEST(EditorDesc, OptionSwitchesAndCodes) {
  panel p("option");
  EXPECT_EQ(p.active_radio(cols::option::listmode), "NONE");
  EXPECT_EQ(p.active_radio(cols::option::order), "as written in the matrix cards");
  p.set();
  EXPECT_EQ(p.cell(cols::option::listmode), "-1");
  EXPECT_EQ(p.cell(cols::option::order), "0");
  EXPECT_EQ(p.cell(cols::option::pmatrix), "0");
  // Each row gives the cell as found, the button it selects and the code written back. Opening and
  // setting a panel therefore normalises the cell: 6 selects CWN and is stored as 1, while 3, 0,
  // text and an empty cell select NONE and are stored as -1.
  const struct {
    const char* cell;
    const char* shown;
    const char* stored;
  } listmode[] = {{"1", "CWN", "1"},   {"2", "RWN", "2"},     {"3", "NONE", "-1"},
                  {"-1", "NONE", "-1"}, {"4", "ASCII", "4"},   {"5", "GZASCII", "5"},
                  {"6", "CWN", "1"},   {"0", "NONE", "-1"},   {"x", "NONE", "-1"},
                  {"", "NONE", "-1"}};
  for (const auto& c : listmode) {
    p.t.set_text(0, cols::option::listmode, c.cell);
    // The state must be rebuilt after the cell changes; otherwise the panel would still show the
    // choice from the previous round.
    p.s = initial_state(*p.d, p.t, 0);
    EXPECT_EQ(p.active_radio(cols::option::listmode), c.shown) << c.cell;
    p.set();
    EXPECT_EQ(p.cell(cols::option::listmode), c.stored) << c.cell;
  }
  // An order without a button falls back to the choice stored as 0, so setting the panel replaces
  // the 7.
  p.t.set_text(0, cols::option::order, "7");
  p.s = initial_state(*p.d, p.t, 0);
  EXPECT_EQ(p.active_radio(cols::option::order), "as written in the matrix cards");
  p.set();
  EXPECT_EQ(p.cell(cols::option::order), "0");
  p.t.set_text(0, cols::option::order, "3");
  p.s = initial_state(*p.d, p.t, 0);
  EXPECT_EQ(p.active_radio(cols::option::order), "3rd,");
  p.choose("5th order");
  p.choose("pmatrix");
  // This goes into the table after the panel was opened, so the panel still has clist off and its
  // value must win when it is set.
  p.t.set_text(0, cols::option::clist, "1");
  p.s.items[p.d->items.size() - 1].active = true;  // "5th order"
  p.set();
  EXPECT_EQ(p.cell(cols::option::order), "5");
  EXPECT_EQ(p.cell(cols::option::pmatrix), "1");
  EXPECT_EQ(p.cell(cols::option::clist), "0");  // clist was off in the panel
}

TEST(EditorDesc, VeltoAndEpax) {
  panel v("velto");
  v.t.set_text(0, COL_ENABLE, "no");
  // No button stands for version 7, so the panel shows VELTO-1.0 and setting it stores 1.
  v.t.set_text(0, cols::velto::version, "7");
  v.s = initial_state(*v.d, v.t, 0);
  EXPECT_FALSE(v.s.enable);
  EXPECT_EQ(v.active_radio(cols::velto::version), "VELTO-1.0");
  EXPECT_EQ(v.active_radio(cols::velto::splines), "ASCII SPLINE FILES");
  v.set();
  EXPECT_EQ(v.cell(COL_ENABLE), "no");
  EXPECT_EQ(v.cell(cols::velto::version), "1");
  EXPECT_EQ(v.cell(cols::velto::splines), "0");
  v.t.set_text(0, cols::velto::splines, "1");
  v.s = initial_state(*v.d, v.t, 0);
  EXPECT_EQ(v.active_radio(cols::velto::splines), "GZIPED SPLINE FILES");
  v.set();
  EXPECT_EQ(v.cell(cols::velto::splines), "1");

  panel e("epax");
  // The codes count from zero: 0 is EPAX-1 and 2 is EPAX-3. Text that is no number selects EPAX-1
  // and is stored as 0.
  e.t.set_text(0, cols::epax::version, "2");
  e.s = initial_state(*e.d, e.t, 0);
  EXPECT_EQ(e.active_radio(cols::epax::version), "EPAX-3");
  e.t.set_text(0, cols::epax::version, "x");
  e.s = initial_state(*e.d, e.t, 0);
  EXPECT_EQ(e.active_radio(cols::epax::version), "EPAX-1");
  e.type(cols::epax::normalization, "abc");
  e.set();
  EXPECT_EQ(e.cell(cols::epax::version), "0");
  EXPECT_EQ(e.cell(cols::epax::normalization), "0.0000000");
  EXPECT_EQ(e.cell(cols::epax::u_heavy), "1.5000000");
}

TEST(EditorDesc, MatrixSectionsAndDirectory) {
  panel m("matrix");
  EXPECT_EQ(m.active_radio(cols::matrix::section), "other");
  EXPECT_EQ(m.s.items[m.d->entry_for_column(cols::matrix::order1)].text, "1");
  EXPECT_EQ(m.s.items[m.d->entry_for_column(cols::matrix::a)].text, "8.0000");
  // The section buttons cover 0 to 29, so 30 is the first number past them. It selects "other", as
  // negative numbers do.
  for (const char* cell : {"30", "-1", "-7"}) {
    m.t.set_text(0, cols::matrix::section, cell);
    m.s = initial_state(*m.d, m.t, 0);
    EXPECT_EQ(m.active_radio(cols::matrix::section), "other") << cell;
  }
  m.t.set_text(0, cols::matrix::section, "20");
  m.s = initial_state(*m.d, m.t, 0);
  EXPECT_EQ(m.active_radio(cols::matrix::section), "section20");
  // The item's format decides, not the look of the value: z is an integer and 5.7 is cut to 5,
  // while order1 is a real and 2 becomes 2.0000000.
  m.type(cols::matrix::z, "5.7");
  m.type(cols::matrix::order1, "2");
  m.type(COL_RES1, "q1.dat");
  m.t.set_text(0, COL_LENGTH, "12.5");
  m.set();
  EXPECT_EQ(m.cell(cols::matrix::section), "20");
  EXPECT_EQ(m.cell(cols::matrix::z), "5");
  EXPECT_EQ(m.cell(cols::matrix::order1), "2.0000000");
  EXPECT_EQ(m.cell(COL_RES1), "q1.dat");
  EXPECT_EQ(m.cell(COL_LENGTH), "12.5");  // the file does not read: LENGTH stays
  // Zero is a section of its own and must not be taken for a missing value.
  m.t.set_text(0, cols::matrix::section, "0");
  m.s = initial_state(*m.d, m.t, 0);
  m.set();
  EXPECT_EQ(m.cell(cols::matrix::section), "0");

  panel f("matrixfile");
  f.matrix_dir = "old/";
  // The prefix becomes the first word of the text, without the blanks before it or anything after
  // it, while the cell keeps the text in full.
  f.type(COL_RES1, "  /data/mat/  old");
  f.set();
  EXPECT_EQ(f.matrix_dir, "/data/mat/");
  EXPECT_EQ(f.cell(COL_RES1), "  /data/mat/  old");
  // Text of blanks alone holds no word, so the earlier prefix stays, although the cell is still
  // overwritten.
  f.type(COL_RES1, "   ");
  f.set();
  EXPECT_EQ(f.matrix_dir, "/data/mat/");
  EXPECT_EQ(f.cell(COL_RES1), "   ");
}

TEST(EditorDesc, MaterialLengths) {
  panel m("matter");
  m.set();
  EXPECT_EQ(m.cell(COL_LENGTH), "0.044150");
  // LENGTH is thickness divided by density, so a zero density must not reach the division. The
  // result is then a plain 0 without decimals.
  m.type(cols::matter::density, "0");
  m.set();
  EXPECT_EQ(m.cell(COL_LENGTH), "0");
  // The density has to be above 0.001 for a length to be worked out; at exactly 0.001 it is still
  // 0. With 0.002 and a thickness of 100 the result is 100 / 0.002 = 50000.
  m.type(cols::matter::density, "0.001");
  m.set();
  EXPECT_EQ(m.cell(COL_LENGTH), "0");
  m.type(cols::matter::density, "0.002");
  m.type(cols::matter::thickness, "100");
  m.set();
  EXPECT_EQ(m.cell(COL_LENGTH), "50000.000000");
  m.type(cols::matter::fchstr, "3");  // Fchstr
  m.set();
  EXPECT_EQ(m.cell(COL_LENGTH), "50000.000000");
  EXPECT_EQ(m.cell(cols::matter::fchstr), "3.0000000");
  // The same input is formatted by type: matter cuts mode_u to the integer 1, while wedge below
  // keeps 1.7 as a real.
  m.type(cols::matter::mode_u, "1.7");
  m.set();
  EXPECT_EQ(m.cell(cols::matter::mode_u), "1");

  for (const char* k : {"target", "reaction-target", "wedge"}) {
    panel t(k);
    // The 12 is there to show that setting these types resets LENGTH to 0 instead of leaving it.
    t.t.set_text(0, COL_LENGTH, "12");
    t.set();
    EXPECT_EQ(t.cell(COL_LENGTH), "0") << k;
  }
  panel w("wedge");
  w.type(cols::wedge::mode_u, "1.7");
  w.type(cols::wedge::fwico, "2.5");
  w.set();
  EXPECT_EQ(w.cell(cols::wedge::mode_u), "1.7000000");
  EXPECT_EQ(w.cell(cols::wedge::fwico), "2.5000000");

  for (const char* k : {"in-flight-decay", "decay-in-magnet"}) {
    panel d(k);
    EXPECT_EQ(d.s.items[d.d->entry_for_column(cols::decay::length)].text, "100.000");
    // The panel has no business with this column, so its text must come through the setter
    // unchanged.
    d.t.set_text(0, 30, "keep");
    // One typed length goes to two cells, the type's own column and the shared LENGTH, both with
    // six decimals.
    d.type(cols::decay::length, "12.5");
    d.set();
    EXPECT_EQ(d.cell(COL_LENGTH), "12.500000") << k;
    EXPECT_EQ(d.cell(cols::decay::length), "12.500000") << k;
    EXPECT_EQ(d.cell(30), "keep");
  }
}

TEST(EditorDesc, LongListLimits) {
  panel c("charge-states");
  // The count has an upper limit of 38 but no lower one: 50 is cut to 38, while -5 further down
  // passes unchanged. The offset of 150 is cut to 100 in the same way.
  c.type(cols::charge_states::count, "50");
  c.type(COL_RES3, "150");
  c.type(COL_RES1, "list.txt");
  c.set();
  EXPECT_EQ(c.cell(cols::charge_states::count), "38");
  EXPECT_EQ(c.cell(COL_RES3), "100");
  EXPECT_EQ(c.cell(COL_RES1), "list.txt");
  c.type(cols::charge_states::count, "-5");
  c.set();
  EXPECT_EQ(c.cell(cols::charge_states::count), "-5");

  panel x("cross-section");
  EXPECT_EQ(x.active_radio(cols::cross_section::mode), "read from sigma1.cs");
  // This count is held between 0 and 12 on both sides, so 20 becomes 12 and the later -1 becomes
  // 0.
  x.type(cols::cross_section::count, "20");
  // These cells are rounded by adding 0.5 and truncating toward zero: 11.5 gives 12, and -2.7
  // gives -2.2 and then -2.
  x.type(cols::cross_section::a(1), "11.5");
  x.type(cols::cross_section::a(2), "-2.7");
  x.choose("set by parameters");
  x.set();
  EXPECT_EQ(x.cell(cols::cross_section::count), "12");
  EXPECT_EQ(x.cell(cols::cross_section::a(1)), "12");
  EXPECT_EQ(x.cell(cols::cross_section::a(2)), "-2");
  EXPECT_EQ(x.cell(cols::cross_section::mode), "2");
  EXPECT_EQ(x.cell(cols::cross_section::z(12)), "0");
  EXPECT_EQ(x.cell(cols::cross_section::sigma(12)), "0.0000000");
  x.type(cols::cross_section::count, "-1");
  x.set();
  EXPECT_EQ(x.cell(cols::cross_section::count), "0");
  // An unknown mode selects the button stored as 0, so setting the panel turns the 7 into 0.
  x.t.set_text(0, cols::cross_section::mode, "7");
  x.s = initial_state(*x.d, x.t, 0);
  EXPECT_EQ(x.active_radio(cols::cross_section::mode), "read from sigma1.cs");
  x.set();
  EXPECT_EQ(x.cell(cols::cross_section::mode), "0");
  x.t.set_text(0, cols::cross_section::mode, "1");
  x.s = initial_state(*x.d, x.t, 0);
  EXPECT_EQ(x.active_radio(cols::cross_section::mode), "read from a file");

  panel f("fragment");
  // The fragment count is not clamped, so 25 is stored as typed.
  f.type(cols::fragment::count, "25");
  // z is truncated to 6, not rounded to 7, while a is written as a real.
  f.type(cols::fragment::z(1), "6.9");
  f.type(cols::fragment::a(1), "12");
  f.type(cols::fragment::a(19), "3");
  f.set();
  EXPECT_EQ(f.cell(cols::fragment::count), "25");
  EXPECT_EQ(f.cell(cols::fragment::z(1)), "6");
  EXPECT_EQ(f.cell(cols::fragment::a(1)), "12.000000");
  EXPECT_EQ(f.cell(cols::fragment::a(19)), "3.0000000");

  panel t("table");
  t.type(cols::table::ev(19), "4.5");
  t.type(cols::table::element(19), "x");
  t.set();
  EXPECT_EQ(t.cell(cols::table::ev(19)), "4");
  EXPECT_EQ(t.cell(cols::table::element(19)), "0");

  panel call("call");
  // The three text cells must keep their leading and trailing blanks, whereas param goes through
  // the real format.
  call.type(COL_RES1, "  lib with blanks ");
  call.type(COL_RES2, " name");
  call.type(COL_RES3, "opt ");
  call.type(cols::call::param(14), "1.5");
  call.set();
  EXPECT_EQ(call.cell(COL_RES1), "  lib with blanks ");
  EXPECT_EQ(call.cell(COL_RES2), " name");
  EXPECT_EQ(call.cell(COL_RES3), "opt ");
  EXPECT_EQ(call.cell(cols::call::param(14)), "1.5000000");
  EXPECT_EQ(call.cell(25), "0");
}

TEST(EditorDesc, SingleValuesAndStays) {
  panel l("loop");
  // The count is truncated, so 2.9 loops give 2 and not 3.
  l.type(cols::loop::count, "2.9");
  l.set();
  EXPECT_EQ(l.cell(cols::loop::count), "2");
  panel r("read");
  r.type(COL_RES1, " my file ");
  r.set();
  EXPECT_EQ(r.cell(COL_RES1), " my file ");
  EXPECT_EQ(r.cell(cols::read::beams), "6");
  // The ending is a fixed part of the description, so it can be checked without opening or setting
  // a panel.
  EXPECT_EQ(editor_for_keyword("cooler")->ending, setter_ending::stay);
  EXPECT_EQ(editor_for_keyword("equilibrium_charge_states")->ending, setter_ending::stay);
  EXPECT_EQ(editor_for_keyword("beam")->ending, setter_ending::standard);
}

