// The importer of engine input files: rows, comments, keyword readers,
// defaults, messages, the golden dumps of the fixtures, and filling a table.
#include "engine/core/import.h"

#include <gtest/gtest.h>

#include "ground/document/settings.h"
#include "support/files.h"

namespace {

std::string cell(const import_result& r, std::size_t row, int col) {
  if (row >= r.rows.size()) return "<no row>";
  const auto& c = r.rows[row][col];
  return c ? *c : "<none>";
}

// Joins column 0 of the rows in order, one blank between them. Comparing the whole string tells at
// once which rows were made, in what order, and that no extra one slipped in. Through import_lines
// the string begins with "KOLVAR", the title row.
std::string keywords(const import_result& r) {
  std::string s;
  for (const auto& row : r.rows) s += (s.empty() ? "" : " ") + row[0].value_or("<none>");
  return s;
}

// Messages are joined with nothing between them, as they carry their own line breaks. An empty
// result means the import gave no message.
std::string diagnostics(const import_result& r) {
  std::string s;
  for (const auto& d : r.diagnostics) s += d;
  return s;
}

// The rows of a file made of the title line and the given lines.
import_result import_lines(const std::string& lines) {
  return import_engine_text("*KOLVAR: t\n" + lines);
}

// Expected cells of row 1: column -> text.
using cells = std::vector<std::pair<int, std::string>>;

// Checks just the columns listed; the others of the row may hold anything. EXPECT rather than
// ASSERT lets one run show all the wrong columns, each with its number and the label of the case.
void expect_cells(const import_result& r, std::size_t row, const cells& want,
                  const std::string& what) {
  for (const auto& [col, text] : want) EXPECT_EQ(cell(r, row, col), text) << what << " c" << col;
}

}  // namespace

// ---- the file as a whole ----

TEST(Import, EmptyFileGivesNoRow) {
  // No input at all gives not even the title row, unlike a lone line break, which gives a title
  // row with an empty text.
  const import_result r = import_engine_text("");
  EXPECT_TRUE(r.rows.empty());
  EXPECT_FALSE(r.matrix_dirname);
  EXPECT_TRUE(r.diagnostics.empty());
}

TEST(Import, TitleLineGivesTheHeaderRow) {
  const import_result r = import_engine_text("*KOLVAR: test\n");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(cell(r, 0, 0), "KOLVAR");
  // Column 1 keeps the first line whole, star and keyword included, while column 0 is the fixed
  // word KOLVAR.
  EXPECT_EQ(cell(r, 0, 1), "*KOLVAR: test");
  EXPECT_EQ(cell(r, 0, 9), "1");
  // A single blank marks a column that the row leaves unset. It differs from the empty text "",
  // which a reader puts there on purpose, so the two must not be interchanged in expectations.
  for (int c : {2, 3, 4, 8, 10, 49}) EXPECT_EQ(cell(r, 0, c), " ") << c;
  // Whatever the first line holds, cut at its first CR or LF.
  EXPECT_EQ(cell(import_engine_text("BEAM \"x\"\r junk\n1\n"), 0, 1), "BEAM \"x\"");
  // The end of the file closes the title line as well as a line break does.
  EXPECT_EQ(cell(import_engine_text("no line break"), 0, 1), "no line break");
  EXPECT_EQ(cell(import_engine_text("\n"), 0, 1), "");
}

TEST(Import, StarLineGivesACommentRow) {
  const import_result r = import_lines("* note\n");
  ASSERT_EQ(r.rows.size(), 2u);
  // The text after the star is kept with its leading blank. Column 3 is "no" for comments, where
  // the element rows checked further down have "yes", and the id in column 9 is 2 because the
  // title row took 1.
  expect_cells(r, 1, {{0, "*"}, {1, " note"}, {2, "0"}, {3, "no"}, {9, "2"}, {4, " "}}, "comment");
  // Columns 10 to 19 are the places for the ten lines of a block comment. A star line has none, so
  // they are empty texts, and the blank of an unset column begins again at 20.
  for (int c = 10; c <= 19; ++c) EXPECT_EQ(cell(r, 1, c), "") << c;
  EXPECT_EQ(cell(r, 1, 20), " ");
}

TEST(Import, BlockCommentsMakeOneRowPerTenLines) {
  // Builds a closed block of numbered lines, so that the text of a cell tells which line of the
  // block landed there.
  auto block = [](const std::string& opener, int lines) {
    std::string s = opener + "\n";
    for (int i = 1; i <= lines; ++i) s += "line " + std::to_string(i) + "\n";
    return import_lines(s + "*/\n");
  };
  // Nine lines fill columns 10 to 18, line n going to column 9 + n, and leave 19 empty.
  import_result r = block("/*SLIT", 9);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(cell(r, 1, 1), "SLIT");
  EXPECT_EQ(cell(r, 1, 10), "line 1");
  EXPECT_EQ(cell(r, 1, 18), "line 9");
  EXPECT_EQ(cell(r, 1, 19), "");
  EXPECT_EQ(cell(r, 1, 3), "no");

  // Ten lines fill the row exactly. The closer that follows must not add a second, empty row.
  r = block("/*SLIT", 10);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(cell(r, 1, 19), "line 10");

  r = block("/*SLIT", 11);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(cell(r, 2, 1), "SLIT");
  EXPECT_EQ(cell(r, 2, 10), "line 11");
  EXPECT_EQ(cell(r, 2, 11), "");
  EXPECT_EQ(cell(r, 2, 9), "3");

  // Two full groups and the title make three rows; again the closer adds none.
  r = block("/*SLIT", 20);
  EXPECT_EQ(r.rows.size(), 3u);

  r = block("/* x", 0);
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(cell(r, 1, 1), " x");
  for (int c = 10; c <= 19; ++c) EXPECT_EQ(cell(r, 1, c), "") << c;

  // Every line up to the closer is a comment line, stars and openers too;
  // the rest of the closing line is ignored.
  r = import_lines("/*B\n* star\n/* opener\n*/ END\nEND\n");
  // The list has one "end", from the last line; the END behind the closer on the same line was
  // ignored.
  EXPECT_EQ(keywords(r), "KOLVAR * end");
  EXPECT_EQ(cell(r, 1, 10), "* star");
  EXPECT_EQ(cell(r, 1, 11), "/* opener");
}

TEST(Import, WriterDisabledFormsComeBackAsComments) {
  // A disabled block puts its keyword in column 1 and its value lines in the columns from 10; a
  // disabled single line puts the whole line in column 1. The closer counts even with a blank
  // behind it.
  const import_result r = import_lines("/*DRIFT\n12.500000\n*/ \n*END\n*LOOP 3\n");
  ASSERT_EQ(r.rows.size(), 4u);
  EXPECT_EQ(cell(r, 1, 0), "*");
  EXPECT_EQ(cell(r, 1, 1), "DRIFT");
  EXPECT_EQ(cell(r, 1, 10), "12.500000");
  EXPECT_EQ(cell(r, 2, 1), "END");
  EXPECT_EQ(cell(r, 3, 1), "LOOP 3");
}

TEST(Import, UnclosedBlockKeepsOnlyCompleteGroups) {
  std::string s = "END\n/*OPEN\n";
  for (int i = 1; i <= 15; ++i) s += "c" + std::to_string(i) + "\n";
  const import_result r = import_lines(s);
  // The rows are the title, END and the first ten lines of the block. Lines c11 to c15 were
  // waiting for the closer or a full group and are lost with the end of the file.
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(cell(r, 2, 19), "c10");
  // Fewer than ten lines: nothing of the block.
  EXPECT_EQ(import_lines("END\n/*OPEN\na\nb\n").rows.size(), 2u);
}

TEST(Import, KeywordsInAnyCaseAndOlderSpellings) {
  // BEAM reads eight value lines. With fewer, the file would end inside the block and no row would
  // come, whatever the spelling of the keyword.
  const std::string beam_values = "1\n2\n3\n4\n5\n6\n7\n8\n";
  for (const char* kw : {"BEAM", "Beam", "beam", "strahl", "STRAHL"}) {
    const import_result r = import_lines(std::string(kw) + " \"b\"\n" + beam_values);
    EXPECT_EQ(keywords(r), "KOLVAR beam") << kw;
    EXPECT_EQ(cell(r, 1, 1), "b") << kw;
  }
  // A keyword line and the text expected in column 0 of the row it makes.
  struct spelling {
    const char* line;
    const char* row;
  };
  // These keywords all make their row from the one line, so the input can end right after it. A
  // keyword that needs value lines does not fit in this list, as its row would be dropped at the
  // end of the file.
  const spelling spellings[] = {
      {"END", "end"},
      {"ende", "end"},
      {"END_KABRO", "end"},
      {"SAVE \"s\"", "save"},
      {"ERWARTUNGSWERTE", "expected-value"},
      {"expected_values", "expected-value"},
      {"EXPECTED-VALUES \"e\"", "expected-value"},
      {"RESET", "reset"},
      {"LOOP 3", "loop"},
      {"ENDLOOP", "endloop"},
      {"EPAX-PARAMETER", "epax"},
      {"CROSS-SECTION", "cross-section"},
      {"VELTO_SPLINES_GZIPED", "velto"},
      {"velto_splines_ascii", "velto"},
      {"VELTO-1.0", "velto"},
      {"VELTO96", "velto"},
      {"DEBUG", "option"},
      {"COMMAND_LIST", "option"},
      {"PRINT_COLL", "option"},
      {"PRINT_MATRIX", "option"},
      {"OPTION", "option"},
      {"Opt", "option"},
      {"HBOOK 1", "hbook1"},
      {"HBOOK 2", "hbook2"},
  };
  // The whole keyword list is compared, so a spelling that made two rows would fail as well as one
  // that made none.
  for (const spelling& s : spellings) {
    const import_result r = import_lines(std::string(s.line) + "\n");
    EXPECT_EQ(keywords(r), std::string("KOLVAR ") + s.row) << s.line;
  }
  // Lines that make no row.
  for (const char* line : {"EPAX 1", "EPAX 3", "RANDOMIZE", "RANDOM-INIT 7", "HBOOK", "BR-SLIT",
                           "op", "FOO 1 2", "", "   ", "\t", "12.5 3"}) {
    // The END behind the tried line proves that the line took nothing with it: had it been read as
    // a block with value lines, END would have been swallowed.
    const import_result r = import_lines(std::string(line) + "\nEND\n");
    EXPECT_EQ(keywords(r), "KOLVAR end") << line;
    // Such lines are passed over without a message in the diagnostics. The separate list of
    // problems is not looked at here.
    EXPECT_TRUE(r.diagnostics.empty()) << line;
  }
}

TEST(Import, ElementIdsCountTheRowsInOrder) {
  // Title, END, star line, DRIFT, block comment and SAVE make six rows. Comments count like
  // elements, so the id in column 9 is the row index plus one, as text.
  const import_result r = import_lines("END\n* c\nDRIFT 4\n/*b\n*/\nSAVE\n");
  ASSERT_EQ(r.rows.size(), 6u);
  for (std::size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(cell(r, i, 9), std::to_string(i + 1));
}

TEST(Import, CommentLinesInsideABlockAreSkipped) {
  // DRIFT without a number asks for a value line. The star line and the whole block, its 99
  // included, are passed over until 7 comes, and they leave no comment rows behind.
  const import_result r = import_lines("DRIFT\n* a comment\n/* a block\n99\n*/\n7\nEND\n");
  EXPECT_EQ(keywords(r), "KOLVAR drift end");
  EXPECT_EQ(cell(r, 1, 2), "7");
}

TEST(Import, EndOfFileInsideABlockDropsOnlyThatRow) {
  // DRIFT has its value on the keyword line and is complete. BEAM gets three of its eight value
  // lines, so its half-filled row is not added.
  const import_result r = import_lines("DRIFT 10\nBEAM \"cut\"\n1\n2 2 2 2 2\n3\n");
  EXPECT_EQ(keywords(r), "KOLVAR drift");
  // A value line that would come only inside a comment block never comes.
  EXPECT_EQ(keywords(import_lines("END\nDRIFT\n/* open\n12\n")), "KOLVAR end");
  // Lines after END are read as well.
  EXPECT_EQ(keywords(import_lines("END\nDRIFT 1\n")), "KOLVAR end drift");
}

// ---- the keyword readers ----

struct reader_case {
  // Label of the case, shown in each failure message, since the test name that gtest makes holds
  // just an index.
  const char* what;
  const char* lines;
  // Columns of row 1 to compare. Their order is free; many cases list them in the order of the
  // values on the lines, which shows where a reader puts values out of sequence, as TARGET does
  // with its third value in column 22.
  cells want;
  // The exact text of all messages of the import. The default "" makes a case fail if any message
  // comes, so a case that expects one must spell it out with its line breaks.
  const char* log = "";
};

// An empty fixture: the cases need no set-up, as each makes an import of its own.
class Readers : public ::testing::TestWithParam<reader_case> {};

// Two rows are the least, not the exact number, because some cases end with a further line such as
// END that makes its own row. Just row 1, the block under test, is compared.
TEST_P(Readers, FillTheColumns) {
  const reader_case& c = GetParam();
  const import_result r = import_lines(c.lines);
  ASSERT_GE(r.rows.size(), 2u) << c.what;
  expect_cells(r, 1, c.want, c.what);
  EXPECT_EQ(diagnostics(r), c.log) << c.what;
}

// Values taken from a line keep their spelling ("2.7", "1000.0000"). Thicknesses worked out from
// the density get eight significant digits: TARGET density 2.5 with mode 3 and 100 gives
// 250.00000, and mode 4.9 counts as 4, so density 2 and 10 give 20.000000. Wedge density 2 with
// 1000 and 5 gives 2000.0000 and 10.000000. What a left-out value becomes depends on the reader:
// "0" for BEAM, SLIT and STOP, the unset blank for SHIFT, COOLER and LOOP. Keep that difference
// when adding a case.
const reader_case reader_cases[] = {
    {"drift on the keyword line",
     "DRIFT 150\nEND\n",
     {{0, "drift"}, {1, ""}, {2, "150"}, {3, "yes"}, {10, " "}}},
    {"drift on a value line", "DRIFT\n150\n", {{1, ""}, {2, "150"}}},
    {"drift 0 reads a value line", "DRIFT 0\n25\n", {{2, "25"}}},
    {"drift without a value", "DRIFT\n\n", {{2, "0"}}},
    {"coll on the keyword line",
     "COLL 1 0 0 2 2\n",
     {{1, ""}, {10, "1"}, {11, "0"}, {12, "0"}, {13, "2"}, {14, "2"}, {15, "0"}}},
    {"coll on a value line", "COLL\n1,2 3\n", {{10, "1"}, {11, "2"}, {12, "3"}, {13, "0"}}},
    {"slit on the keyword line",
     "SLIT -1 1 -2 2\n",
     {{10, "-1"}, {11, "1"}, {12, "-2"}, {13, "2"}, {14, " "}}},
    {"slit on a value line",
     "SLIT\n-1.0000000 1.0000000\n",
     {{10, "-1.0000000"}, {11, "1.0000000"}, {12, "0"}, {13, "0"}}},
    {"matrix on the keyword line",
     "MATRIX 'abc.mat' 1 1 12 6 100\n",
     {{1, ""},
      {2, "0"},
      {3, "yes"},
      {4, "abc.mat"},
      {10, "-1"},
      {11, "1"},
      {12, "1"},
      {13, "12"},
      {14, "6"},
      {15, "100"}}},
    {"matrix in three lines",
     "MATRIX\n'abc.mat'\n12 6 100\n1 1\n",
     {{4, "abc.mat"}, {10, "-1"}, {11, "1"}, {12, "1"}, {13, "12"}, {14, "6"}, {15, "100"}}},
    {"matrix file-name rule on a quoted token",
     "MATRIX\n\"'a b'c\"\n\n\n",
     {{4, "a b"}, {11, "0"}, {12, "0"}, {13, "0"}}},
    {"matrix with too few keyword tokens",
     "MATRIX x 1 1 12 6\nq.mat\n1 2 3\n3 3\n",
     {{4, "q.mat"}, {11, "3"}, {12, "3"}, {13, "1"}, {14, "2"}, {15, "3"}}},
    {"matrix of a section as the writer wrote it",
     "MATRIX\nq.mat\n12.000000 6 100.00000\n1 1 \n",
     {{10, "-1"}, {13, "12.000000"}, {14, "6"}, {15, "100.00000"}, {11, "1"}, {12, "1"}}},
    {"matrix without a file name", "MATRIX\n\n\n\n", {{4, " "}}},
    {"beam",
     "BEAM \"b\"\n1\n2 3 4 5 6\n7\n8 9 10 11 12\n13\n14 15 16 17 18\n19\n20 21 22 23 24\n",
     {{1, "b"},
      {10, "1"},
      {11, "2"},
      {15, "6"},
      {16, "7"},
      {17, "8"},
      {21, "12"},
      {22, "13"},
      {23, "14"},
      {27, "18"},
      {28, "19"},
      {29, "20"},
      {33, "24"},
      {34, " "}}},
    {"beam with missing values",
     "BEAM\n\n2\n\n\n\n\n\n\n",
     {{1, ""}, {10, "0"}, {11, "2"}, {12, "0"}, {33, "0"}}},
    {"target",
     "TARGET \"t\"\n1 2 3 4 5 6 7 8\n12\n5 100\n9 10 11 12 13 14\n",
     {{1, "t"},
      {2, "0"},
      {10, "1"},
      {11, "2"},
      {22, "3"},
      {13, "4"},
      {23, "5"},
      {24, "6"},
      {25, "7"},
      {26, "8"},
      {14, "12"},
      {15, "0"},
      {12, "100"},
      {16, "9"},
      {21, "14"}}},
    {"target thickness from the density",
     "TARGET\n1 2 2.5 4\n1 2\n3 100\n\n",
     {{12, "250.00000"}, {23, "0"}, {16, "0"}}},
    {"target thickness mode 4.9 is 4", "TARGET\n1 2 2\n1 2\n4.9 10\n\n", {{12, "20.000000"}}},
    {"target thickness line too short", "TARGET\n1 2 2\n1 2\n5\n\n", {{12, "0"}}},
    {"target thickness mode 7", "TARGET\n1 2 2\n1 2\n7 10\n\n", {{12, "0"}}},
    {"target from the reference particle",
     "TARGET \"r\"\n1 2 3\n1 2\n1 0\n5 5 5 5 5 5\nEND\n",
     {{1, "r"}, {12, " "}, {16, " "}, {14, "1"}},
     "thickness using reference particle is not supported\n"},
    {"reaction-target",
     "REACTION-TARGET \"rt\"\n1 2 3 4 5 6 7 8\n9 10 11\n6 12\n13 14 15 16 17 18\n",
     {{10, "1"},
      {11, "2"},
      {23, "3"},
      {13, "4"},
      {24, "5"},
      {27, "8"},
      {14, "9"},
      {16, "11"},
      {12, "12"},
      {17, "13"},
      {22, "18"},
      {2, "0"}}},
    {"reaction-target thickness from the density",
     "REACTION_TARGET\n1 2 4\n\n3 0.5\n\n",
     {{12, "2.0000000"}, {14, "0"}}},
    {"reaction-target from the reference particle",
     "REACTION-TARGET\n1 2 4\n\n2 0.5\n\n",
     {{12, " "}},
     "thickness using reference particle is not supported\n"},
    {"wedge as the writer writes it",
     "WEDGE \"w\"\n27 13 2.7\n1000.0000 5.0000000 0.0000000 \n6\n1 2 3 4 5\n6 7 8 9\n",
     {{1, "w"},
      {10, "27"},
      {11, "13"},
      {23, "2.7"},
      {12, "1000.0000"},
      {13, "5.0000000"},
      {14, "0.0000000"},
      {15, "1"},
      {18, "4"},
      {24, "5"},
      {19, "6"},
      {22, "9"},
      {2, "0"}}},
    {"wedge with the density mode",
     "WEDGE\n27 13 2\n1000 5\n4\n1 2 3 4\n\n",
     {{12, "2000.0000"}, {13, "10.000000"}, {14, "0.0000000"}, {24, "0.0000"}, {19, "0"}}},
    {"wedge without a mode", "WEDGE\n27 13 2\n1000 5 1\n\n\n\n", {{12, "0"}, {13, "0"}, {14, "0"}}},
    {"wedge with an unknown mode", "WEDGE\n27 13 2\n1000 5 1\n8\n\n\n", {{12, "0"}, {14, "0"}}},
    {"wedge from the reference particle",
     "WEDGE\n27 13 2\n1000 5 1\n2\n1 1 1 1 1\n\n",
     {{12, " "}, {13, " "}, {14, " "}, {15, " "}},
     "thickness using reference particle is not supported\n"},
    {"matter as the writer writes it",
     "MATTER \"m\"\n12 6 2.25\n3 500 \n1 2 3\n4 5 6\n7 8 9\n10 11 12 13\n",
     {{1, "m"},
      {10, "12"},
      {11, "6"},
      {25, "2.25"},
      {12, "500"},
      {13, "1"},
      {15, "3"},
      {16, "4"},
      {18, "6"},
      {19, "7"},
      {20, "8"},
      {26, "9"},
      {21, "10"},
      {24, "13"},
      {2, "0"}}},
    {"matter with a fourth value on line 5",
     "MATTER\n12 6 2\n2 500\n\n\n7 8 9 1.5\n\n",
     {{12, "1000.0000"}, {26, "1.5"}, {19, "7"}, {13, "0"}, {21, "0"}}},
    {"matter with two values on line 5", "MATTER\n12 6 2\n2 500\n\n\n7 8\n\n",
     {{19, "7"}, {20, "8"}, {26, "0.0000"}}},
    {"matter mode 4", "MATTER\n12 6 2\n4 500\n\n\n\n\n", {{12, "0"}}},
    {"matter from the reference particle",
     "MATTER\n12 6 2\n1 500\n\n\n\n\n",
     {{12, " "}, {13, " "}},
     "thickness using reference particle is not supported\n"},
    {"br-slit with two values on its third line",
     "BR_SLIT \"b\"\n1 2 3 4\n5 6 7 8\n9 10\n",
     {{1, "b"},
      {10, "1"},
      {13, "4"},
      {14, "5"},
      {17, "8"},
      {18, "9"},
      {19, "10"},
      {20, "0"},
      {21, "0"}}},
    {"shift keeps missing values blank",
     "SHIFT \"s\"\n1 2\n",
     {{1, "s"}, {10, "1"}, {11, "2"}, {12, " "}, {15, " "}}},
    {"stop", "STOP\n12\n", {{1, ""}, {10, "12"}, {11, "0"}}},
    {"rand", "RAND \"r\"\n1 2 3 4 5 6 7 8\n", {{1, "r"}, {10, "1"}, {16, "7"}, {17, " "}}},
    {"read",
     "READ rd\n1000\nbeam.dat\n1 2\n",
     {{1, "rd"}, {10, "1000"}, {4, "beam.dat"}, {11, "1"}, {12, "2"}, {13, "0"}, {14, "0"}}},
    {"read without a file name", "READ\n\n\n\n", {{10, "0"}, {4, " "}, {11, "0"}}},
    {"drift-in-gas",
     "DRIFT-IN-GAS \"g\"\n100 4 2 1.5\n1 0.5\n",
     {{1, "g"},
      {2, "100"},
      {3, "yes"},
      {10, "4"},
      {11, "2"},
      {12, "1.5"},
      {13, "1"},
      {14, "0.5"},
      {15, "0"}}},
    {"primary-beam", "PRIMARY-BEAM \"p\"\n1\n", {{1, "p"}, {10, "1"}}},
    {"primary-beam without a value", "PRIMARY-BEAM\n\n", {{1, ""}, {10, " "}}},
    {"loop", "LOOP 5\n", {{1, ""}, {2, "0"}, {3, "yes"}, {10, "5"}}},
    {"loop without a count", "LOOP\n", {{10, " "}}},
    {"endloop", "ENDLOOP \"x\"\n", {{1, ""}, {2, "0"}, {3, "yes"}}},
    {"end keeps its name", "END \"e\"\n", {{1, "e"}, {2, "0"}, {3, "yes"}}},
    {"call",
     "CALL lib.so routine\n1 2 3\n  the options\t\n",
     {{1, ""},
      {4, "lib.so"},
      {5, "routine"},
      {10, "1"},
      {12, "3"},
      {13, "0"},
      {24, "0"},
      {25, " "},
      {6, "  the options  "}}},
    {"call without names", "CALL\n\nx\n", {{4, " "}, {5, " "}, {10, "0"}, {6, "x "}}},
    {"in-flight-decay",
     "IN-FLIGHT-DECAY \"d\"\n100 132 50 2 10 0 1\n",
     {{1, "d"}, {2, "100"}, {3, "yes"}, {10, "100"}, {16, "1"}}},
    {"in-flight-decay with missing values",
     "IN-FLIGHT-DECAY\n\n",
     {{2, " "}, {10, " "}, {16, " "}}},
    {"decay-in-magnet",
     "DECAY-IN-MAGNET\n5 6 7 8 9 10 11\n1 2 3\n",
     {{2, "5"}, {10, "5"}, {16, "11"}, {17, "1"}, {19, "3"}, {20, " "}, {22, " "}}},
    {"cooler", "COOLER\n1 400\n", {{1, ""}, {10, "1"}, {11, "400"}, {12, " "}}},
    {"equilibrium charge states",
     "EQUILIBRIUM_CHARGE_STATES\n1 2 3 4\n",
     {{10, "1"}, {12, "3"}, {13, " "}}},
    {"matrixfile", "MATRIXFILE \"dir\"\n/m/ x\n", {{1, "dir"}, {4, "/m/"}}},
    {"hbook2",
     "HBOOK 2 10 100 0 1 11 100 0 1 \"a title\"\n",
     {{0, "hbook2"},
      {1, ""},
      {2, "0"},
      {3, "yes"},
      {10, "10"},
      {11, "100"},
      {14, "11"},
      {17, "1"},
      {18, " "}}},
    {"hbook2 with missing values", "HBOOK 2 10\n", {{10, "10"}, {11, "0"}, {17, "0"}}},
    {"hbook1",
     "HBOOK 1 100 200 -10.000000 10.000000 \"x position\"\n",
     {{0, "hbook1"},
      {1, " "},
      {10, "100"},
      {11, "200"},
      {12, "-10.000000"},
      {13, "10.000000"},
      {14, " "}}},
    {"hbook of another kind", "HBOOK x 5\n", {{0, "hbook1"}, {10, "5"}, {11, "0"}}},
    {"epax parameter",
     "EPAX-PARAMETER 1.1\n",
     {{0, "epax"}, {1, ""}, {10, "-1"}, {11, "1.1000000"}, {12, "1.5000000"}, {13, "2.0000000"}}},
    {"epax parameters as written",
     "EPAX-PARAMETER 3 4 5\n",
     {{11, "3.0000000"}, {13, "4"}, {12, "5"}}},
    {"velto splines ascii", "VELTO_SPLINES_ASCII\n", {{1, ""}, {10, "1"}, {11, "0"}}},
    {"velto at the start", "VELTO-1.0\n", {{10, "1"}, {11, "1"}}},
    {"option switch debug",
     "DEBUG\n",
     {{1, ""}, {10, "0"}, {11, "0"}, {12, "0"}, {13, "0"}, {14, "1"}, {15, "0"}, {16, "0"}}},
    {"option switch command_list", "command_list\n", {{15, "1"}, {14, "0"}}},
    {"option switch print_coll", "Print_Coll\n", {{11, "1"}, {10, "0"}}},
    {"option switch print_matrix", "PRINT_MATRIX\n", {{10, "1"}, {11, "0"}}},
    {"option words",
     "OPTION PCOLL LISTMODE ascii DEBUG\n",
     {{10, "0"}, {11, "1"}, {12, "4"}, {13, "0"}, {14, "1"}, {15, "0"}, {16, "0"}}},
    {"option unknown word",
     "OPTION FOO\n",
     {{10, "0"}, {16, "0"}},
     "\n****** option:FOO is not defined! *******\n"},
    {"option negations",
     "OPT nodebug noclist nopcoll nopmatrix transfer electric nolistmode\n",
     {{10, "-1"}, {11, "-1"}, {12, "-1"}, {13, "1"}, {14, "-1"}, {15, "-1"}, {16, "1"}}},
    {"option listmode none", "OPTION LISTMODE none\n", {{12, "-1"}}},
    {"option listmode tree is 1", "OPTION LISTMODE tree\n", {{12, "1"}}},
    {"option listmode by first letters", "OPTION listx Ntuple\n", {{12, "1"}}},
    {"option listmode cwn", "OPTION LISTMODE CW\n", {{12, "1"}}},
    {"option listmode old", "OPTION LISTMODE o\n", {{12, "2"}}},
    {"option listmode rwn", "OPTION LISTMODE r\n", {{12, "2"}}},
    {"option listmode gzascii", "OPTION LISTMODE gzip\n", {{12, "5"}}},
    {"option listmode n", "OPTION LISTMODE n\n", {{12, "1"}}},
    {"option listmode no match", "OPTION LISTMODE zzz\n", {{12, "0"}}},
    {"option listmode at the end of the line", "OPTION PCOLL LISTMODE\n", {{11, "1"}, {12, "0"}}},
    {"option listmode word consumed", "OPTION LISTMODE debug\n", {{12, "0"}, {14, "0"}}},
    {"option listmode kabro",
     "OPTION LISTMODE kabro\n",
     {{12, "0"}},
     "option listmode kabro: cannot be used\n"},
    {"option listmode ckolvar",
     "OPTION LISTMODE ck\n",
     {{12, "0"}},
     "option listmode ckolvar: cannot be used\n"},
    {"option word as written in the message",
     "OPTION PCOLL Foo,Bar\n",
     {{11, "1"}},
     "\n****** option:Foo is not defined! *******\n\n****** option:Bar is not defined! *******\n"},
    {"fragment of mode 1 reads no pair",
     "FRAGMENT \"f\"\n1 25\nEND\n",
     {{1, "f"}, {10, "1"}, {11, "25"}, {12, " "}}},
    {"fragment of mode 2",
     "FRAGMENT\n2 2\n50 132\n49\n",
     {{10, "2"}, {11, "2"}, {12, "50"}, {13, "132"}, {14, "49"}, {15, "0"}, {16, " "}}},
    {"table",
     "TABLE \"t\"\n3\n1 2\n3\n5 6 7\n",
     {{1, "t"},
      {10, "3"},
      {11, "1"},
      {12, "2"},
      {13, "3"},
      {14, "0"},
      {15, "5"},
      {16, "6"},
      {17, " "}}},
    {"table of no entries", "TABLE\n-2\nEND\n", {{10, "-2"}, {11, " "}}},
    {"charge states",
     "CHARGE-STATES c5\n5 7\n1 2 3 4 5 6\n",
     {{1, "c5"}, {10, "5"}, {6, " "}, {11, "1"}, {13, "3"}, {14, " "}}},
    {"charge states with fewer values",
     "CHARGE-STATES\n10\n1 2\n",
     {{11, "1"}, {12, "2"}, {13, " "}}},
    {"cross sections from sigma1.cs", "CROSS-SECTION\n", {{1, ""}, {10, "0"}, {4, " "}}},
    {"cross sections from a file", "CROSS-SECTION 0 xs.dat\n", {{10, "1"}, {4, "xs.dat"}}},
    {"cross sections 0 without a file", "CROSS-SECTION 0\n", {{10, "0"}, {4, " "}}},
    {"cross sections below 0", "CROSS-SECTION -4 x\n", {{10, "0"}, {11, " "}}},
    {"cross sections by parameters",
     "CROSS-SECTION 3\n50 120 1.5\n51 121 2\n52 122 3e-3\n",
     {{10, "2"},
      {11, "3"},
      {12, "50"},
      {13, "120"},
      {14, "1.5000000"},
      {17, "2.0000000"},
      {18, "52"},
      {20, "0.0030000000"},
      {21, " "}}},
    {"cross sections with short lines",
     "CROSS-SECTION 2\n50.7 120\n\n",
     {{12, "50"}, {13, "120"}, {14, " "}, {15, " "}}},
};

// Each entry of the array runs as a test of its own, so a failing reader does not keep the later
// ones from being checked.
INSTANTIATE_TEST_SUITE_P(Import, Readers, ::testing::ValuesIn(reader_cases));

TEST(Import, DriftOnAValueLineReadsOnlyOneLine) {
  // With the number on the keyword line no value line is read, so END directly below is still a
  // keyword. The second form takes exactly one line, 150, and must leave END alone too.
  EXPECT_EQ(keywords(import_lines("DRIFT 150\nEND\n")), "KOLVAR drift end");
  EXPECT_EQ(keywords(import_lines("DRIFT\n150\nEND\n")), "KOLVAR drift end");
}

TEST(Import, ReferenceParticleThicknessEndsTheBlockEarly) {
  // The factor line after the thickness line is read as a keyword line.
  const import_result r = import_lines("TARGET \"t\"\n1 2 3\n1 2\n1 0\nEND \"factors\"\nSAVE\n");
  // The mode 1 on the thickness line stops the target reader there. Had it gone on to take its
  // factor line, the END would have vanished into it and the list would read "KOLVAR target save".
  EXPECT_EQ(keywords(r), "KOLVAR target end save");
  EXPECT_EQ(cell(r, 2, 1), "factors");
}

TEST(Import, MatrixfileSetsTheDirectory) {
  import_result r = import_lines("MATRIXFILE\n/a/\nMATRIXFILE \"m\"\n/b/ c\n");
  ASSERT_TRUE(r.matrix_dirname);
  // The last MATRIXFILE wins, and the second word on its line, "c", is not part of the directory.
  EXPECT_EQ(*r.matrix_dirname, "/b/");
  // Column 4 keeps the quoted text whole; the directory is its first word,
  // as every other reader and walk takes it.
  r = import_lines("MATRIXFILE\n'/my dir/'\n");
  EXPECT_EQ(cell(r, 1, 4), "/my dir/");
  // The quotes protect the blank in column 4 but not in the directory, which is cut at it: "/my
  // dir/" gives "/my".
  EXPECT_EQ(r.matrix_dirname.value_or("<unset>"), "/my");
  // A line without a word names no directory; the last one named stays.
  r = import_lines("MATRIXFILE\n\n");
  EXPECT_EQ(cell(r, 1, 4), " ");
  // The row exists, yet the directory stays unset rather than becoming an empty text, so a caller
  // can tell "not named" from a name.
  EXPECT_FALSE(r.matrix_dirname);
  r = import_lines("MATRIXFILE\n/a/\nMATRIXFILE\n,\n");
  // A lone comma leaves an empty text in column 4, where the empty line above left the blank.
  // Neither holds a word, so "/a/" from the first block stays.
  EXPECT_EQ(cell(r, 2, 4), "");
  EXPECT_EQ(r.matrix_dirname.value_or("<unset>"), "/a/");
  // A block cut short sets nothing.
  EXPECT_FALSE(import_lines("MATRIXFILE\n").matrix_dirname);
}

TEST(Import, FragmentPairsBeyondNineteenAreReadAndDropped) {
  std::string s = "FRAGMENT \"f\"\n2 25\n";
  // Pair i is (50 - i, 132 - i), so each cell tells which pair it came from.
  for (int i = 0; i < 25; ++i) s += std::to_string(50 - i) + " " + std::to_string(132 - i) + "\n";
  const import_result r = import_lines(s + "END\n");
  // The list shows "end" right after the fragment: all 25 pair lines were read, although 19 fit.
  // Stopping at 19 would leave six lines to be taken as keyword lines.
  EXPECT_EQ(keywords(r), "KOLVAR fragment end");
  // The count stays as written, 25, and is not lowered to the number of pairs held.
  EXPECT_EQ(cell(r, 1, 11), "25");
  EXPECT_EQ(cell(r, 1, 12), "50");
  // Pairs start at column 12, so the nineteenth, i = 18, lies in 12 + 2 * 18 = 48 and 49: 50 - 18
  // = 32 and 132 - 18 = 114. Column 49 is the last one used, hence the limit.
  EXPECT_EQ(cell(r, 1, 48), "32");
  EXPECT_EQ(cell(r, 1, 49), "114");
  EXPECT_EQ(diagnostics(r), "warning: imported fragments are less than 20\n");
  // Cut short: no row.
  EXPECT_EQ(keywords(import_lines("FRAGMENT\n2 25\n1 2\n")), "KOLVAR");
}

TEST(Import, TablePairsBeyondNineteen) {
  std::string s = "TABLE\n21\n";
  // Pair i is (i, 100 + i), again to make the cells tell their source.
  for (int i = 0; i < 21; ++i) s += std::to_string(i) + " " + std::to_string(100 + i) + "\n";
  const import_result r = import_lines(s + "END\n");
  EXPECT_EQ(keywords(r), "KOLVAR table end");
  EXPECT_EQ(cell(r, 1, 10), "21");
  // Pairs start at column 11 here, one earlier than for fragments. The nineteenth, i = 18, fills
  // 11 + 2 * 18 = 47 and 48, and 49 is left over for no pair. The last two of the 21 are read and
  // dropped.
  EXPECT_EQ(cell(r, 1, 47), "18");
  EXPECT_EQ(cell(r, 1, 48), "118");
  EXPECT_EQ(cell(r, 1, 49), " ");
  EXPECT_EQ(diagnostics(r), "RIRERAV can be used less than 19 table entries\n");
}

TEST(Import, ChargeStatesAreHeldToForty) {
  std::string values;
  // Value i is the number i, so a cell's text is also its place on the line; there are more values
  // than the row takes.
  for (int i = 1; i <= 49; ++i) values += std::to_string(i) + " ";
  const import_result r = import_lines("CHARGE-STATES \"c\"\n45 3\n" + values + "\nEND\n");
  EXPECT_EQ(keywords(r), "KOLVAR charge-states end");
  EXPECT_EQ(cell(r, 1, 10), "45");
  EXPECT_EQ(cell(r, 1, 11), "1");
  // A count n fills n - 2 columns from 11 on, as in the reader case where 5 gives three values.
  // The count 45 is held to 40 for this, so 38 values end at column 48 and 49 stays blank, while
  // column 10 keeps the 45.
  EXPECT_EQ(cell(r, 1, 48), "38");
  EXPECT_EQ(cell(r, 1, 49), " ");
  EXPECT_EQ(cell(r, 1, 6), " ");
  EXPECT_EQ(diagnostics(r), "RIRERAV can be calculated less than 40 chargestates\n");
  // The values line is read in pieces of up to 2047 characters.
  std::string longline(3000, '1');
  // Of the 3000 digits the first piece has 2047 and becomes one value, cut to 254. The other 953
  // are read as a line of their own, which makes no row, and END follows as usual.
  const import_result p = import_lines("CHARGE-STATES\n5\n" + longline + "\nEND\n");
  EXPECT_EQ(keywords(p), "KOLVAR charge-states end");
  EXPECT_EQ(cell(p, 1, 11), std::string(254, '1'));
}

TEST(Import, CrossSectionsFillRowsOfTwelve) {
  std::string s = "CROSS-SECTION 30\n";
  // Triple i is (50, 120 + i, i), so the second and third numbers give its place in the list.
  for (int i = 0; i < 30; ++i)
    s += "50 " + std::to_string(120 + i) + " " + std::to_string(i) + "\n";
  const import_result r = import_lines(s + "END\n");
  EXPECT_EQ(keywords(r), "KOLVAR cross-section cross-section cross-section end");
  // Column 11 counts the triples of its own row, not the 30 of the keyword line: 12 + 12 + 6.
  EXPECT_EQ(cell(r, 1, 11), "12");
  EXPECT_EQ(cell(r, 2, 11), "12");
  EXPECT_EQ(cell(r, 3, 11), "6");
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(cell(r, row, 10), "2");
    EXPECT_EQ(cell(r, row, 1), "");
    // The rows that come from one block are numbered like any others, so the ids go on as 2, 3 and
    // 4.
    EXPECT_EQ(cell(r, row, 9), std::to_string(row + 1));
  }
  // Row 2 begins with i = 12, so its second number is 120 + 12 = 132; row 3 begins with i = 24 and
  // has 144.
  EXPECT_EQ(cell(r, 2, 13), "132");
  EXPECT_EQ(cell(r, 3, 13), "144");
  // The last triple, i = 29, is the sixth of row 3 and starts at 12 + 3 * 5 = 27. So 149 is in
  // column 28 and the value in 29, written with eight significant digits.
  EXPECT_EQ(cell(r, 3, 28), "149");
  EXPECT_EQ(cell(r, 3, 29), "29.000000");
  // No triple of an earlier row shows through in a shorter one.
  EXPECT_EQ(cell(r, 3, 30), " ");
  // Column 47 ends the twelfth triple of a full row, 12 + 3 * 11 + 2, so this checks the far end
  // of the part left over from rows 1 and 2.
  EXPECT_EQ(cell(r, 3, 47), " ");
  // Cut short: the complete rows stay.
  std::string thirteen = "CROSS-SECTION 14\n";
  // Thirteen of the fourteen triples announced: twelve make a full row, which was already added,
  // and the thirteenth is lost when the file ends.
  for (int i = 0; i < 13; ++i) thirteen += "50 120 1\n";
  const import_result cut = import_lines(thirteen);
  EXPECT_EQ(keywords(cut), "KOLVAR cross-section");
}

TEST(Import, EpaxParametersAreRememberedWithinOneImport) {
  const import_result r =
      import_lines("EPAX-PARAMETER 1.1\nEPAX-PARAMETER\nEPAX-PARAMETER,,7\nEPAX-PARAMETER\n");
  ASSERT_EQ(r.rows.size(), 5u);
  // The second value is the u in cell 13, the third the u in cell 12.
  expect_cells(r, 2, {{11, "1.1000000"}, {13, "2.0000000"}, {12, "1.5000000"}}, "second");
  // The empty first value counts as 0 and is remembered as such. The second value, 7, goes to
  // column 13 as written, and the third, which is not on the line, comes from memory as 1.5000000.
  expect_cells(r, 3, {{11, "0.0000000"}, {13, "7"}, {12, "1.5000000"}}, "third");
  // With no values on the line all three come from memory, so the 7 of the row before now appears
  // as 7.0000000: remembered numbers are formatted, fresh ones keep their spelling.
  expect_cells(r, 4, {{11, "0.0000000"}, {13, "7.0000000"}, {12, "1.5000000"}}, "fourth");
  // A new import starts from 1.0, 2.0, 1.5 again: a new row's own defaults.
  expect_cells(import_lines("EPAX-PARAMETER\n"), 1,
               {{11, "1.0000000"}, {12, "1.5000000"}, {13, "2.0000000"}}, "fresh");
}

TEST(Import, VeltoSplineFormIsRemembered) {
  const import_result r =
      import_lines("VELTO_SPLINES_ASCII\nVELTO-1.0\nVELTO96\nVELTO_SPLINES_GZIPED\nVELTO96\n");
  ASSERT_EQ(r.rows.size(), 6u);
  // Column 11 is the spline form: 0 after the ascii keyword, 1 after the gziped one. The plain
  // VELTO lines do not change it, they repeat the last one set.
  for (auto [row, form] : {std::pair{1, "0"}, {2, "0"}, {3, "0"}, {4, "1"}, {5, "1"}})
    EXPECT_EQ(cell(r, row, 11), form) << row;
  // The form does not outlive an import: a new one starts at 1 although the import above had set 0
  // on its way.
  EXPECT_EQ(cell(import_lines("VELTO96\n"), 1, 11), "1");
}

TEST(Import, TuningFileBeginsWithAnOptionRow) {
  const import_result r = import_lines("OPTION LISTMODE none\n");
  // One word on the line sets one column: "none" is -1 in column 12, and the options not named are
  // 0 rather than blank.
  expect_cells(r, 1, {{0, "option"}, {10, "0"}, {11, "0"}, {12, "-1"}, {16, "0"}}, "tuning");
}

// ---- lines as read ----

TEST(Import, LongLinesComeInPieces) {
  // A keyword line of more than 9999 characters: the rest is a line of its own.
  const std::string drift = "DRIFT 5" + std::string(kImportLineLimit - 7, ' ') + "END\n";
  // "DRIFT 5" has 7 characters and the blanks fill the line up to the limit, so END is the very
  // start of the second piece and is recognised as a keyword.
  EXPECT_EQ(keywords(import_lines(drift)), "KOLVAR drift end");
  // Values longer than 254 characters are cut.
  const std::string name(300, 'n');
  const import_result r = import_lines("SAVE " + name + "\n* " + name + "\n");
  EXPECT_EQ(cell(r, 1, 1), std::string(254, 'n'));
  // The blank after the star is part of the value and counts towards the 254, which leaves room
  // for 253 letters.
  EXPECT_EQ(cell(r, 2, 1), " " + std::string(253, 'n'));
  EXPECT_EQ(cell(import_engine_text(name + "\n"), 0, 1), std::string(254, 'n'));
  // A value line of 300 characters comes in a piece of 254 and the rest.
  const import_result v = import_lines("STOP\n" + std::string(254, '7') + "8 9\n");
  EXPECT_EQ(cell(v, 1, 10), std::string(254, '7'));
  // The second value is missing because "8 9" lies in the next piece, which is no longer part of
  // this block.
  EXPECT_EQ(cell(v, 1, 11), "0");
  // A keyword of more than 254 characters matches nothing.
  EXPECT_EQ(keywords(import_lines("END" + std::string(300, '_') + "\n")), "KOLVAR");
}

// Lines read in pieces and values cut to 254 characters are told, each at
// its line; the rows are as read.
TEST(Import, LinesInPiecesAndCutValuesAreTold) {
  // The message texts are compared in full, so a change of wording in the importer must be made
  // here too.
  const std::string pieces = ", read in pieces, each taken as a line of its own";
  const std::string cut = "value longer than 254 characters, cut to 254";
  // The keyword is itself a word of the line: "OPTION" with 79 of these is 80 words and passes,
  // with 80 it is 81 and is told.
  const auto words = [](int n) {
    std::string w;
    for (int i = 0; i < n; ++i) w += " DEBUG";
    return w;
  };
  // The rest of a value line is read as a keyword line.
  const std::string skipped = "values without a keyword, line skipped";
  struct test_case {
    const char* what;
    std::string text;  // after the title line
    // Line number and text of every problem expected, in order. An empty list means that none may
    // come.
    std::vector<std::pair<int, std::string>> problems;
  };
  const std::vector<test_case> cases = {
      {"short lines", "DRIFT 5\nSTOP\n1 2\n", {}},
      {"keyword line", "DRIFT 5" + std::string(kImportLineLimit - 7, ' ') + "END\n",
       {{2, "line longer than 9999 characters" + pieces}}},
      {"keyword line whose break is a piece of its own", "SAVE " + std::string(kImportLineLimit - 5, 's') + "\n",
       {{2, "line longer than 9999 characters" + pieces}, {2, cut}}},
      {"value line", "STOP\n" + std::string(254, '7') + "8 9\nEND\n",
       {{3, "line longer than 254 characters" + pieces}, {3, skipped}}},
      {"the rest of a long comment taken as a value line", "DRIFT\n*" + std::string(300, 'x') + "\n12\n",
       {{3, "line longer than 254 characters" + pieces}, {4, skipped}}},
      {"charge-state values", "CHARGE-STATES\n5\n" + std::string(3000, '1') + "\nEND\n",
       {{4, "line longer than 2047 characters" + pieces}, {4, cut}, {4, skipped}}},
      {"block comment line", "/*X\n" + std::string(kImportLineLimit + 5, 'c') + "\n*/\n",
       {{3, "line longer than 9999 characters" + pieces}, {3, cut}}},
      {"cut name and comment", "SAVE " + std::string(300, 'n') + "\n* " + std::string(300, 'n') + "\n",
       {{2, cut}, {3, cut}}},
      {"cut matrix file name", "MATRIX '" + std::string(300, 'm') + "' 1 1 12 6 100\n", {{2, cut}}},
      {"option words beyond 80", "OPTION" + words(79) + "\nOPTION" + words(80) + "\n",
       {{3, "more than 80 words, only the first 80 were read"}}},
      // The end of the file inside a comment block is found after the
      // block's own lines were read: still told in the order of the file.
      {"cut line in a comment block the file ends in", "/*X\nc\n" + std::string(300, 'c') + "\n",
       {{2, "the file ends inside this comment block, whose last 2 lines are missing from the list"},
        {4, cut}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const import_result r = import_lines(c.text);
    // Copied into pairs so that whole lists can be compared; a missing, extra or misplaced problem
    // then fails the case.
    std::vector<std::pair<int, std::string>> got;
    for (const auto& p : r.problems) got.emplace_back(p.line, p.what);
    EXPECT_EQ(got, c.problems);
  }
  // A title line longer than a cell.
  const import_result t = import_engine_text(std::string(300, 't') + "\nEND\n");
  // 300 characters are far below the limit of a line, so the title is read in one piece and just
  // the cut to 254 is told.
  ASSERT_EQ(t.problems.size(), 1u);
  EXPECT_EQ(t.problems[0].line, 1);
  EXPECT_EQ(t.problems[0].what, cut);
  // The printed form puts the file name and the line number in front of the text, one problem to a
  // line.
  EXPECT_EQ(import_problem_lines("f.in", t), "f.in:1: " + cut + "\n");
}

TEST(Import, CarriageReturnsAndControlCharacters) {
  const import_result r = import_lines("DRIFT\r\n12.5\r\n* note\r\nCALL a b\r\n1\r\nopt\r\n");
  EXPECT_EQ(keywords(r), "KOLVAR drift * call");
  // The carriage return before the line break is no part of the value.
  EXPECT_EQ(cell(r, 1, 2), "12.5");
  EXPECT_EQ(cell(r, 2, 1), " note");
  // The options line of CALL is kept as a whole, and its control characters turn into blanks:
  // carriage return and line feed give the two blanks at the end.
  EXPECT_EQ(cell(r, 3, 6), "opt  ");
  // A NUL ends a line's text; the bytes after it up to the line break are lost.
  const char bytes[] = "END\0 junk\nSAVE \"s\0x\"\n";
  // The length is given because construction from a plain char pointer would stop at the first
  // NUL. One is taken off for the terminator that the array adds.
  const std::string nul(bytes, sizeof bytes - 1);
  const import_result n = import_lines(nul);
  EXPECT_EQ(keywords(n), "KOLVAR end save");
  // The NUL comes before the closing quote, so the name ends there without one and is still
  // accepted.
  EXPECT_EQ(cell(n, 2, 1), "s");
}

// ---- filling the list ----

TEST(Import, ReadsFromAnOpenFile) {
  FILE* fp = tmpfile();
  // Without a temporary file the writes below would go to a null stream, so the test has to stop
  // here.
  ASSERT_NE(fp, nullptr);
  std::fputs("*KOLVAR: f\nDRIFT 3\n", fp);
  // Writing left the position at the end; reading from there would find an empty file. The rewind
  // is also what C asks for between writing and reading one stream.
  std::rewind(fp);
  const import_result r = import_engine_input(fp);
  std::fclose(fp);
  EXPECT_EQ(keywords(r), "KOLVAR drift");
  // A null file is taken like an empty one and gives no rows.
  EXPECT_TRUE(import_engine_input(nullptr).rows.empty());
}

// ---- fixtures ----

TEST(Import, Fixtures) {
  const std::filesystem::path dir = test_area_dir("engine/import");
  const std::vector<std::string> names = fixture_names(dir, ".in");
  // Guards against an empty or wrong directory, with which the loop would compare nothing and the
  // test would pass.
  ASSERT_GE(names.size(), 10u);
  for (const auto& n : names) {
    // Puts the fixture's name into the failure messages, as one test covers them all.
    SCOPED_TRACE(n);
    // The golden file keeps the full name of the input and adds ".golden", so "x.in" goes with
    // "x.in.golden". The dump is the whole import as text, which catches changes in cells that the
    // tests above do not list.
    expect_golden_file(dir / (n + ".golden"), dump_import(import_engine_text(read_file(dir / n))));
  }
}
