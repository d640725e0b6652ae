#include <gtest/gtest.h>

#include "ground/text/escaped_text.h"
#include "editors/core/element_types.h"
#include "support/files.h"
#include "support/stale_memory.h"

namespace {

// The default rows of the insertable types in menu order, one cell a line:
// "<keyword> c<column> <text in quotes>", or "-" for a cell without text.
std::string dump_default_rows() {
  std::string out;
  for (const insert_command& c : insert_commands()) {
    const row_cells r = default_row(c.keyword);
    for (int col = 0; col < kColumns; ++col) {
      out += std::string(c.keyword) + " c" + std::to_string(col) + " ";
      if (r[col])
        out += "\"" + escaped_text(*r[col]) + "\"";
      else
        out += "-";
      out += '\n';
    }
  }
  return out;
}

}  // namespace

TEST(DefaultRows, AllFortyTwoCellByCell) {
  ASSERT_EQ(insert_commands().size(), 42u);
  expect_golden_file(test_area_dir("editors/core") / "default_rows.golden", dump_default_rows());
}

// Every cell is there wherever the row is built (a return slot holds what
// was there before).
TEST(DefaultRows, AreWholeWhenBuiltOverStaleBytes) {
  for (const insert_command& c : insert_commands()) {
    const row_cells r = built_over_stale_bytes<row_cells>([&] { return default_row(c.keyword); });
    const row_cells want = default_row(c.keyword);  // the golden file holds these
    for (int col = 0; col < kColumns; ++col)
      EXPECT_EQ(r[col].value_or("<no text>"), want[col].value_or("<none>"))
          << c.keyword << " column " << col;
  }
}

TEST(DefaultRows, UnknownKeywordGivesNoRow) {
  EXPECT_FALSE(default_row("BEAM")[0].has_value());
  EXPECT_FALSE(default_row("KOLVAR")[0].has_value());
}

TEST(ElementTypes, DispatcherTableAndInsertCommands) {
  ASSERT_EQ(element_type_index("KOLVAR"), 0);
  EXPECT_EQ(element_type_index("*/"), 42);
  EXPECT_EQ(element_type_index("BEAM"), -1);
  EXPECT_EQ(element_type_index("beam "), -1);
  EXPECT_STREQ(element_types()[element_type_index("end")].title, "END ");
  EXPECT_STREQ(element_types()[element_type_index("focus")].title, "FOCUS ");
  EXPECT_STREQ(element_types()[element_type_index("cross-section")].title, "Cross Section");
  EXPECT_STREQ(element_types()[element_type_index("randomize")].name, "randominit");
  // Every insertable keyword is a dispatcher keyword, each once.
  for (const insert_command& c : insert_commands()) {
    EXPECT_GT(element_type_index(c.keyword), 0) << c.keyword;
    EXPECT_EQ(insert_command_for(c.keyword), &c);
  }
  const insert_command* d = insert_command_for("in-flight-decay");
  EXPECT_STREQ(d->menu_label, "in-flight decay");
  EXPECT_STREQ(d->button_label, "in flight decay");
}
