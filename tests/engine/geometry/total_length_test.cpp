// The total-length walk: what it counts, which cells it rewrites, and the
// matrix directory it leaves behind.
#include "engine/core/total_length.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ground/document/settings.h"
#include "editors/core/element_columns.h"
#include "engine_rows.h"
#include "nucdata/sirema.h"

namespace fs = std::filesystem;

namespace {

// Runs calc_total_length over small tables and compares the returned sum, the LENGTH cells it
// rewrites, the row colours and the directory string it reads and changes. One table of cases
// covers the rules that need no files. The matrix tests read files from the test data and tell
// them apart by their lengths, such as 125 for y_gios_quad and 250 for y_tesna. The directory ends
// in a slash because file names are appended to it directly.
std::string matrix_dir() { return test_area_dir("nucdata/matrix").string() + "/"; }

// The sum of a walk that starts without a matrix directory.
double total_without_directory(row_table& t) {
  std::string prefix;
  return calc_total_length(t, prefix);
}

// The cells member lists just the rows whose LENGTH text matters to a case; other rows are not
// compared.
struct length_case {
  const char* name;
  std::vector<row_cells> rows;
  double sum;
  // Expected LENGTH cells after the walk, by row.
  std::vector<std::pair<int, std::string>> cells;
};

// LENGTH starts as 7, which no thickness and density used here gives, so a rewritten cell can be
// told from an untouched one.
row_cells matter(const std::string& thickness, const std::string& density,
                 const std::string& enable = "yes") {
  return element("matter", "7", enable,
                 {{cols::matter::thickness, thickness}, {cols::matter::density, density}});
}

TEST(TotalLength, TableOfRowWalks) {
  // A number is read up to the first character that does not fit: " 4e1cm" counts 40 and "abc" 0,
  // so that case gives 1.5 + 2 + 0.25 + 0 + 40 = 43.75. A density of 0.001 still gives length 0,
  // as does a density cell that is no number. Enable is case-sensitive: "Yes" leaves the drift of
  // 5 out, "y" lets the 6 in.
  const std::vector<length_case> cases = {
      {"only the header", {header()}, 0.0, {}},
      {"empty list", {}, 0.0, {}},
      {"first enabled row is end", {header(), element("end"), element("drift", "10")}, 0.0, {}},
      {"disabled rows and rows after end are not counted",
       {header(), element("drift", "100"), element("drift", "50", "no"),
        element("target", "3"), element("drift", "100"), element("end"),
        element("drift", "30")},
       200.0,
       {{3, "3"}}},
      {"rows in a comment block are not counted and keep their cells",
       {header(), element("/*", " ", "no"), element("drift", "20"), element("wedge", "12.5"),
        element("*/", " ", "no"), element("drift", "1")},
       1.0,
       {{2, "20"}, {3, "12.5"}}},
      {"an enabled end inside a block does not stop the walk",
       {header(), element("/*", " ", "no"), element("end"), element("*/", " ", "no"),
        element("drift", "5")},
       5.0,
       {}},
      {"a disabled end does not stop the walk",
       {header(), element("end", "0", "no"), element("drift", "5")}, 5.0, {}},
      {"only a first y enables", {header(), element("drift", "5", "Yes"),
                                  element("drift", "6", "y")}, 6.0, {}},
      {"matter is thickness over density, summed as the cell shows it",
       {header(), matter("100", "2"), matter("1", "3")},
       50.0 + 0.333333,
       {{1, "50.000000"}, {2, "0.333333"}}},
      {"matter of low density has no length",
       {header(), matter("100", "0.0005"), matter("100", "0.001"), matter("100", "x")},
       0.0,
       {{1, "0"}, {2, "0"}, {3, "0"}}},
      {"a disabled matter row keeps its cell", {header(), matter("100", "2", "no")}, 0.0,
       {{1, "7"}}},
      {"wedge becomes 0, targets keep theirs and add nothing",
       {header(), element("wedge", "12.5"), element("target", "3"),
        element("reaction-target", "4.5")},
       0.0,
       {{1, "0"}, {2, "3"}, {3, "4.5"}}},
      {"keywords without a rule add their length",
       {header(), element("beam", "1.5"), element("drift-in-gas", "2"), element("save", "0.25"),
        element("hbook1", "abc"), element("drift", " 4e1cm")},
       43.75,
       {}},
      {"an enabled comment opener outside a block is just a row",
       {header(), element("/*", "2", "yes"), element("drift", "3")}, 5.0, {}},
  };
  for (const length_case& c : cases) {
    memory_table t = table_of(c.rows);
    // The comparison allows only a few units in the last place, so the sum must use the rounded
    // 0.333333 of the cell and not the exact third.
    EXPECT_DOUBLE_EQ(total_without_directory(t), c.sum) << c.name;
    for (const auto& [row, text] : c.cells)
      EXPECT_STREQ(t.text(row, COL_LENGTH), text.c_str()) << c.name << ", row " << row;
  }
}

TEST(TotalLength, RecoloursTheRows) {
  memory_table t = table_of({header(), element("drift", "1"), element("end"),
                             element("drift", "1")});
  total_without_directory(t);
  // Row 3 is enabled but stands after end, so it is gray like the disabled header; the end row
  // itself is white.
  EXPECT_EQ(t.background, (std::vector<int>{ROW_GRAY, ROW_WHITE, ROW_WHITE, ROW_GRAY}));
}

TEST(TotalLength, WithoutEndCountsTheFirst2048Rows) {
  memory_table t;
  // Each row adds 1, so the sum is the number of rows counted; the ten rows beyond kMaxRows must
  // not show in it.
  for (int i = 0; i < kMaxRows + 10; ++i) t.insert_row(i, element("drift", "1"));
  EXPECT_DOUBLE_EQ(total_without_directory(t), kMaxRows);
}

TEST(TotalLength, MatrixRowsTakeTheLengthOfTheirFiles) {
  std::string prefix = matrix_dir();
  // The matrix rows start with 9 in LENGTH: a failed read overwrites it with 0.000000, while the
  // disabled row keeps it.
  memory_table t = table_of({header(), element("matrix", "9", "yes", {{COL_RES1, "y_gios_quad"}}),
                             element("matrix", "9", "yes", {{COL_RES1, "no_such_file"}}),
                             element("matrix", "9", "yes", {{COL_RES1, "n_empty"}}),
                             element("matrix", "9", "no", {{COL_RES1, "y_tesna"}}),
                             element("matrix", "9", "yes", {{COL_RES1, "y_tesna"}}),
                             element("drift", "10")});
  // Only a successful read counts; a failed one gives the element no length
  // and does not shift what follows.
  EXPECT_DOUBLE_EQ(calc_total_length(t, prefix), 125.0 + 250.0 + 10.0);
  EXPECT_STREQ(t.text(1, COL_LENGTH), "125.000000");
  EXPECT_STREQ(t.text(2, COL_LENGTH), "0.000000");
  EXPECT_STREQ(t.text(3, COL_LENGTH), "0.000000");
  EXPECT_STREQ(t.text(4, COL_LENGTH), "9");
  EXPECT_STREQ(t.text(5, COL_LENGTH), "250.000000");
  EXPECT_EQ(p_matrix, nullptr);  // the map is released after each read
}

TEST(TotalLength, EachMatrixfileRowSetsTheDirectoryOfLaterMatrixRows) {
  // A second directory holding a file of the same name with another length.
  const temp_dir other("kolvar-matrix");
  // The copy is y_tesna under the name y_gios_quad, so the length tells which directory was read:
  // 125 for the test data, 250 for this one.
  fs::copy_file(matrix_dir() + "y_tesna", other.path / "y_gios_quad",
                fs::copy_options::overwrite_existing);
  const std::string second = other.path.string() + "/";

  std::string prefix = "nowhere/";
  // The first matrixfile row replaces "nowhere/" with its first word, without the blanks around it
  // and "old". The disabled and the blank one change nothing, so row 5 still reads from the first
  // directory. Neither path may contain a blank, or it would be cut there.
  memory_table t = table_of(
      {header(), element("matrixfile", "0", "yes", {{COL_RES1, "  " + matrix_dir() + "  old"}}),
       element("matrix", "0", "yes", {{COL_RES1, "y_gios_quad"}}),
       element("matrixfile", "0", "no", {{COL_RES1, "disabled/"}}),
       element("matrixfile", "0", "yes", {{COL_RES1, "   "}}),
       element("matrix", "0", "yes", {{COL_RES1, "y_gios_quad"}}),
       element("matrixfile", "0", "yes", {{COL_RES1, second}}),
       element("matrix", "0", "yes", {{COL_RES1, "y_gios_quad"}})});
  EXPECT_DOUBLE_EQ(calc_total_length(t, prefix), 125.0 + 125.0 + 250.0);
  EXPECT_STREQ(t.text(2, COL_LENGTH), "125.000000");
  EXPECT_STREQ(t.text(5, COL_LENGTH), "125.000000");
  EXPECT_STREQ(t.text(7, COL_LENGTH), "250.000000");
  EXPECT_EQ(prefix, second);
}

TEST(TotalLength, MatrixRowsBeforeAnyMatrixfileUseTheCurrentDirectory) {
  std::string prefix = matrix_dir();
  memory_table t = table_of({header(), element("matrix", "0", "yes", {{COL_RES1, "y_gico"}})});
  // With no matrixfile row the string passed in serves as the directory and comes back unchanged.
  EXPECT_DOUBLE_EQ(calc_total_length(t, prefix), 85.0);
  EXPECT_EQ(prefix, matrix_dir());
}

TEST(TotalLength, AnOverlongDirectoryWordIsCut) {
  std::string prefix;
  // Must be longer than kTextLimit, or nothing is cut and the comparison fails.
  const std::string word(400, 'd');
  memory_table t = table_of({header(), element("matrixfile", "0", "yes", {{COL_RES1, word}})});
  calc_total_length(t, prefix);
  EXPECT_EQ(prefix, std::string(kTextLimit, 'd'));
}

}  // namespace
