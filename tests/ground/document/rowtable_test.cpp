/*
 * Checks the row-table functions on small in-memory tables: counting element rows, finding rows by
 * id or text, and colouring them. Helpers build rows of optional text cells, and table() loads
 * them in order, so a row's place in a list is the index the tests expect. Counting, id lookup and
 * colouring take just the table, while text search also keeps its position in a find_state between
 * calls. That makes the order of the find_next calls part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "ground/document/rowtable.h"
#include "support/stale_memory.h"

// The header row's builder as it was when an optimised build lost the run
// title (see header_shaped_row.cpp).
row_cells header_shaped_row_for_test(int element_id);

namespace {

// A row from keyword, enable and (for matrix rows) column 10.
row_cells row(const std::string& key, const std::string& enable, const char* p01 = nullptr) {
  row_cells r;
  r[COL_KEYWORD] = key;
  r[COL_ENABLE] = enable;
  // With a null p01 the cell keeps no value at all, which differs from empty text; the last matrix
  // colouring case relies on this.
  if (p01) r[COL_P01] = p01;
  return r;
}

// A smaller row built cell by cell in its return slot, as the header row is
// (see header_shaped_row.cpp).
[[gnu::noinline]] row_cells three_cells() {
  row_cells r;
  r[COL_KEYWORD] = "KOLVAR";
  r[COL_NAME] = "KOLVAR";
  r[COL_LENGTH] = "0";
  return r;
}

memory_table table(const std::vector<row_cells>& rows) {
  memory_table t;
  // Inserting at index size() appends, so the rows keep the order of the list.
  for (const auto& r : rows) t.insert_row(t.size(), r);
  return t;
}

TEST(RowTable, WalkEndsAtFirstRowWithoutKeywordText) {
  // Rows 0 and 1 count, the header row included. Row 2 has no keyword, so the drift at row 3 is
  // never reached.
  memory_table t = table({row("KOLVAR", "no"), row("beam", "yes"), row_cells{}, row("drift", "yes")});
  EXPECT_EQ(element_row_count(t), 2);
}

TEST(RowTable, ARowBuiltCellByCellHasEveryCellItWasGiven) {
  const row_cells r = built_over_stale_bytes<row_cells>(three_cells);
  // The fallback text makes a lost cell fail the comparison instead of reading an optional that
  // holds no value.
  EXPECT_EQ(r[COL_KEYWORD].value_or("<no text>"), "KOLVAR");
  EXPECT_EQ(r[COL_NAME].value_or("<no text>"), "KOLVAR");
  EXPECT_EQ(r[COL_LENGTH].value_or("<no text>"), "0");
  for (int c = COL_LENGTH + 1; c < kColumns; ++c) EXPECT_FALSE(r[c].has_value()) << c;
  const row_cells h = built_over_stale_bytes<row_cells>([] { return header_shaped_row_for_test(1); });
  for (int c = 0; c < kColumns; ++c) EXPECT_TRUE(h[c].has_value()) << "column " << c;
  EXPECT_EQ(h[COL_NAME].value_or("<no text>"), "KOLVAR");
}

TEST(RowTable, WalkStopsAt2048Rows) {
  memory_table t;
  for (int i = 0; i < 2100; ++i) t.insert_row(t.size(), row("drift", "yes"));
  EXPECT_EQ(element_row_count(t), kMaxRows);
}

TEST(RowTable, RowsBeyondTheLimit) {
  memory_table t;
  for (int i = 0; i < kMaxRows; ++i) t.insert_row(t.size(), row("drift", "yes"));
  // A table filled exactly to the limit leaves nothing out; the next 52 rows are all beyond it.
  EXPECT_EQ(element_rows_beyond_limit(t), 0);
  for (int i = 0; i < 52; ++i) t.insert_row(t.size(), row("drift", "yes"));
  EXPECT_EQ(element_rows_beyond_limit(t), 52);
  // A row without keyword text ends the element rows there too.
  t.insert_row(kMaxRows + 2, row_cells{});
  EXPECT_EQ(element_rows_beyond_limit(t), 2);
  // A walk that ends before the limit leaves nothing out.
  t.insert_row(5, row_cells{});
  EXPECT_EQ(element_rows_beyond_limit(t), 0);
}

TEST(RowTable, FindById) {
  memory_table t;
  for (int i = 1; i <= 5; ++i) {
    row_cells r = row("drift", "yes");
    r[COL_ID] = std::to_string(i * 10);
    t.insert_row(t.size(), r);
  }
  // Ids 10, 20, 30 sit at rows 0, 1, 2, so the result is a row index, not the id; a miss gives -1.
  EXPECT_EQ(find_row_by_id(t, 30), 2);
  EXPECT_EQ(find_row_by_id(t, 31), -1);
}

struct ColourCase {
  const char* what;
  std::vector<row_cells> rows;
  std::vector<int> expected;
};

TEST(RowTable, Colouring) {
  const int W = ROW_WHITE, G = ROW_GRAY;
  // Each case lists one expected colour per row. Only "yes" enables a row here: "y" stays gray. An
  // enabled matrix row takes its section number as colour from 0 to 29; -1, 30, "abc" and a
  // missing cell give white, so unreadable text is not taken as 0. An earlier enabled end outranks
  // this: the matrix row with 3 turns gray.
  const std::vector<ColourCase> cases = {
      {"header gray, enabled white, disabled gray",
       {row("KOLVAR", "no"), row("beam", "yes"), row("drift", "no"), row("drift", "y")},
       {G, W, G, W}},
      {"enabled end is white, everything after is gray",
       {row("KOLVAR", "no"), row("end", "yes"), row("drift", "yes"), row("matrix", "yes", "3")},
       {G, W, G, G}},
      {"disabled end ends nothing",
       {row("end", "no"), row("drift", "yes")},
       {G, W}},
      {"matrix rows by section number",
       {row("matrix", "yes", "7"), row("matrix", "yes", "-1"), row("matrix", "yes", "30"),
        row("matrix", "yes", "abc"), row("matrix", "yes", "0"), row("matrix", "yes", "29"),
        row("matrix", "yes")},
       {7, W, W, W, 0, 29, W}},
      {"rows inside a comment block are gray; an end there ends nothing",
       {row("/*", "no"), row("drift", "yes"), row("end", "yes"), row("*/", "no"),
        row("drift", "yes")},
       {G, G, G, G, W}},
      {"block markers count only in gray rows",
       {row("/*", "yes"), row("drift", "yes")},
       {W, W}},
      {"a keyword beginning with */ closes the block",
       {row("/*", "no"), row("drift", "yes"), row("*/x", "no"), row("drift", "yes")},
       {G, G, G, W}},
  };
  for (const auto& c : cases) {
    memory_table t = table(c.rows);
    colour_rows(t);
    EXPECT_EQ(t.background, c.expected) << c.what;
  }
}

TEST(RowTable, RowWithoutEnableTextIsWhite) {
  row_cells r;
  r[COL_KEYWORD] = "drift";
  memory_table t = table({r});
  // Starting from gray shows that colour_rows really writes white here.
  t.background[0] = ROW_GRAY;
  colour_rows(t);
  EXPECT_EQ(t.background[0], ROW_WHITE);
}

memory_table find_table() {
  std::vector<row_cells> rows = {make_row({"KOLVAR", "KOLVAR"}), make_row({"beam", "b1"}),
                                 make_row({"drift", "d1"}), make_row({"beam", "B2"})};
  return table(rows);
}

TEST(RowTable, FindWalksOnWithTheSameTextAndRestartsAfterAMiss) {
  memory_table t = find_table();
  find_state st;
  EXPECT_EQ(find_next(t, st, "BEAM"), 1);
  EXPECT_EQ(find_next(t, st, "BEAM"), 3);
  EXPECT_EQ(find_next(t, st, "BEAM"), -1);
  // The miss puts the position back to 0, and the search looks from the row after it, so the next
  // call finds row 1 again.
  EXPECT_EQ(st.row, 0);
  EXPECT_EQ(find_next(t, st, "beam"), 1);
  EXPECT_EQ(find_next(t, st, "d1"), 2);  // other text: from row 0
  EXPECT_EQ(find_next(t, st, "b2"), 3);  // the name column, lower-cased
}

TEST(RowTable, FindEmptyTextSelectsTheNextRowEachTime) {
  memory_table t = find_table();
  find_state st;
  // Empty text matches whatever row comes next, starting at 1 because row 0 is passed over; after
  // row 3 comes one miss, then row 1 again.
  EXPECT_EQ(find_next(t, st, ""), 1);
  EXPECT_EQ(find_next(t, st, ""), 2);
  EXPECT_EQ(find_next(t, st, ""), 3);
  EXPECT_EQ(find_next(t, st, ""), -1);
  EXPECT_EQ(find_next(t, st, ""), 1);
}

}  // namespace
