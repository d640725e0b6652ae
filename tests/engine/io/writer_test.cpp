/*
 * Checks the text that the input writer makes from rows of an element table, along with the cells
 * it changes in that table and what it reports in its log and result. Fixture text is parsed into
 * a row_fixture, whose table and sections then go to write_row_block for one row,
 * write_engine_input for a text in memory or write_engine_input_file for a file on disk. A write
 * changes the table it is given, so tests of LENGTH or Enable read the same fixture object after
 * the call. Tests that create files set up a work_dir first and then use relative names. The last
 * two tests cover how the engine command is quoted and how its wait status is decoded.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/engine_command.h"
#include "engine/core/input_blocks.h"
#include "engine/core/input_writer.h"
#include "engine/io/io_support.h"
#include "engine/io/row_fixture.h"
#include "support/fifo.h"

namespace {

// A matrix-directory prefix for writes that start with none; each call gives
// a fresh one.
std::string& no_dir() {
  // One static string serves all callers, so the returned reference stays valid after the call.
  // Clearing it on entry removes whatever an earlier write left in it. Two results of this
  // function are the same string and cannot serve as separate prefixes.
  static std::string dir;
  dir.clear();
  return dir;
}

row_fixture load_fixture(const std::string& name) {
  return parse_row_fixture(read_file((engine_io_dir() / name).string()));
}

// What a write leaves: the file, the log, the result and the cells that
// the write may change.
std::string dump_write(const engine_input_write& w, const row_table& t, const std::string& file,
                       const std::string& matrix_dir) {
  std::string out = "== file\n" + file + "== log\n";
  // The quotes mark where an entry starts and ends, so a trailing blank in a message shows up in a
  // golden file.
  for (const std::string& l : w.log) out += "\"" + escaped(l) + "\"\n";
  char b[128];
  // The length prints with six decimals, so 1448 appears as "1448.000000" and small differences in
  // the sum do reach the golden text.
  std::snprintf(b, sizeof b, "== result\nok %s\ntotal_length %.6f\n", w.ok ? "yes" : "no", w.total_length);
  out += b;
  out += "matrix_dirname \"" + escaped(matrix_dir) + "\"\n== rows\n";
  // Row numbers count from zero and are the same indices that the tests below pass to text().
  for (int r = 0; r < element_row_count(t); ++r)
    out += std::to_string(r) + " " + cell_or_empty(t, r, COL_KEYWORD) + " LENGTH \"" +
           escaped(cell_or_empty(t, r, COL_LENGTH)) + "\" Enable \"" +
           escaped(cell_or_empty(t, r, COL_ENABLE)) + "\"\n";
  return out;
}

// Writes work.in from the fixture in a fresh directory.
std::string write_fixture(const std::string& name, engine_input_write* result = nullptr,
                          row_fixture* rows = nullptr) {
  // Has to come before the write and live until the file is read back, because "work.in" is
  // written and read by its relative name.
  work_dir wd;
  row_fixture f = load_fixture(name);
  // A copy, so the write works on its own prefix and f.dirname keeps the starting value. The dump
  // shows the copy as the write left it.
  std::string matrix_dir = f.dirname;
  // The name goes in without its extension; the writer adds ".in", which is why the next line
  // reads "work.in".
  const engine_input_write w = write_engine_input_file(f.table, f.sections, "work", matrix_dir);
  const std::string text = read_file("work.in");
  if (result) *result = w;
  // Copied after the write, so the caller gets the cells as the write left them. LengthWriteBack
  // depends on this order.
  if (rows) *rows = f;
  return dump_write(w, f.table, text, matrix_dir);
}

class WriterGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(WriterGolden, MatchesGolden) {
  const std::string name = GetParam();
  // Cuts the five characters of ".rows", so "y_lists.rows" is compared with "y_lists.golden". Each
  // parameter therefore has to end in ".rows".
  const std::string golden = name.substr(0, name.size() - 5) + ".golden";
  expect_golden(golden, write_fixture(name));
}

// The fixtures n_matrix_section and n_fragment_short are used again below for writes that must
// fail. Here the golden files also pin the partial text such a write leaves behind.
INSTANTIATE_TEST_SUITE_P(Fixtures, WriterGolden,
                         ::testing::Values("y_all_blocks.rows", "y_disabled.rows", "y_comments.rows",
                                           "y_no_header.rows", "y_empty.rows", "y_header_only.rows",
                                           "y_lengths.rows", "y_lists.rows", "y_order.rows",
                                           "y_matrixfile.rows", "n_matrix_section.rows",
                                           "n_matrix_section_low.rows", "n_fragment_short.rows"),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // extension goes and dots and dashes become underscores. Two fixtures
                           // that differ just in those characters would get the same name and
                           // clash.
                           std::string s = info.param.substr(0, info.param.size() - 5);
                           for (char& c : s)
                             if (c == '.' || c == '-') c = '_';
                           return s;
                         });

// The same rows without the golden files: the cases the behaviour is known by.
std::string block_of(const std::string& rows, bool enabled = true, bool tuning = false) {
  row_fixture f = parse_row_fixture(rows);
  block_state st;
  // The state holds a pointer into f, so f has to outlive the write.
  st.sections = &f.sections;
  st.tuning = tuning;
  std::string out;
  write_row_block(f.table, 0, enabled, out, st);
  return out;
}

TEST(Blocks, KnownLines) {
  // A pair such as 10=-1 sets column 10 of the row. Real values are written with eight significant
  // digits and keep their trailing zeros: 1, 12.5 and 100 become 1.0000000, 12.500000 and
  // 100.00000.
  EXPECT_EQ(block_of("row slit 10=-1 11=1 12=-2 13=2"),
            "SLIT\n-1.0000000 1.0000000 -2.0000000 2.0000000\n");
  // The next lines show three ways to switch a block off: drift opens the comment on its keyword
  // line, end and loop get a leading asterisk, and cross-section is put between comment marks on
  // lines of their own.
  EXPECT_EQ(block_of("row drift 2=12.5", false), "/*DRIFT\n12.500000\n*/ \n");
  EXPECT_EQ(block_of("row end", false), "*END\n");
  EXPECT_EQ(block_of("row loop 10=3", false), "*LOOP 3\n");
  EXPECT_EQ(block_of("row cross-section 10=0", false), "/* \nCROSS-SECTION \n*/ \n");
  // The comment marks are written even around nothing. The same row gives an empty string when
  // enabled, as checked two lines below.
  EXPECT_EQ(block_of("row option 12=0", false), "/* \n*/ \n");
  EXPECT_EQ(block_of("row option 12=-1"), "OPTION LISTMODE none\n");
  EXPECT_EQ(block_of("row option 12=0"), "");
  EXPECT_EQ(block_of("row hbook1 10=1 11=100 12=-5 13=5 14=x", false),
            "*HBOOK 1 1 100 -5.0000000 5.0000000 \"x\"\n");
  // The cell counts from zero and the file from one, so 0, 1 and 2 become EPAX 1, 2 and 3. With 0
  // a parameter line follows in another order than the columns: 1, 1.5 and 2 in columns 11, 12 and
  // 13 are written as 1, 2, 1.5.
  EXPECT_EQ(block_of("row epax 10=1"), "EPAX 2\n");
  EXPECT_EQ(block_of("row epax 10=2"), "EPAX 3\n");
  EXPECT_EQ(block_of("row epax 10=0 11=1.0000 12=1.5000 13=2.0000"),
            "EPAX 1\nEPAX-PARAMETER 1.0000000 2.0000000 1.5000000\n");
  EXPECT_EQ(block_of("row velto 10=0 11=0"), "VELTO_SPLINES_ASCII\n");
  // Neither keyword has block text. The header line "*KOLVAR: t" comes from write_engine_input,
  // which walks the whole table, and not from the block writer.
  EXPECT_EQ(block_of("row focus"), "");
  EXPECT_EQ(block_of("row KOLVAR"), "");
}

TEST(Blocks, MatrixSectionParticle) {
  // With 3 in column 10, mass, charge and energy come from section 3, where the charge is an
  // integer and prints as 6. With -1 they come from the row's own columns 13 to 15, and there the
  // charge prints as a real number, 92.000000.
  const std::string rows = "section 3 a=12 q=6 e=100\nrow matrix 4=none.mat 10=3 11=1 12=2\n";
  EXPECT_EQ(block_of(rows), "MATRIX\nnone.mat\n12.000000 6 100.00000\n1 2 \n");
  EXPECT_EQ(block_of("row matrix 4=none.mat 10=-1 11=1 12=1 13=238 14=92 15=500"),
            "MATRIX\nnone.mat\n238.00000 92.000000 500.00000\n1 1 \n");
}

TEST(Blocks, TargetDensityAndLength) {
  row_fixture f = parse_row_fixture("row target 2=9 10=9 11=4 12=1000 22=0\n");
  block_state st;
  std::string out;
  // Asserted first, because the checks below mean nothing if the block was refused.
  ASSERT_EQ(write_row_block(f.table, 0, true, out, st), block_result::written);
  EXPECT_NE(out.find("\n9.0000000 4 100 0 "), std::string::npos) << out;
  // LENGTH is column 2 and started as 9; the write itself has put the 0 there.
  EXPECT_STREQ(f.table.text(0, COL_LENGTH), "0");
}

TEST(Blocks, MatterLength) {
  // With 500 in column 12, a density of 250 gives the length 500 / 250 = 2.000000. A density of
  // zero is not divided by: the length becomes a plain 0 and the text gets 1 as the density. At
  // 0.001 the length is also set to 0, though the density is written as given.
  for (const auto& [density, length, line2] :
       {std::tuple{"250", "2.000000", "0.0000000 0.0000000 250.00000\n"},
        std::tuple{"0", "0", "0.0000000 0.0000000 1\n"},
        std::tuple{"0.001", "0", "0.0000000 0.0000000 0.0010000000\n"}}) {
    row_fixture f = parse_row_fixture(std::string("row matter 2=7 12=500 25=") + density + "\n");
    block_state st;
    std::string out;
    // The row is passed as disabled, so this also shows that a disabled block still updates
    // LENGTH.
    write_row_block(f.table, 0, false, out, st);
    EXPECT_STREQ(f.table.text(0, COL_LENGTH), length) << density;
    const std::string head = "/*MATTER \" \"\n";
    // Compares the first two lines of the block and leaves the rest of it unchecked.
    EXPECT_EQ(out.substr(0, head.size() + std::strlen(line2)), head + line2) << density;
  }
}

TEST(Blocks, FragmentFromRow) {
  EXPECT_EQ(block_of("row fragment 1=f 10=1 11=5"), "FRAGMENT \"f\"\n1 5\n");
  const std::string out = block_of("row fragment 1=f 4=none.lst 10=2 11=25");
  int lines = 0;
  for (char c : out) lines += c == '\n';
  // The keyword line and the number line come first, as in the short form above, and 19 lines
  // follow even though column 11 holds 25.
  EXPECT_EQ(lines, 2 + 19);
}

TEST(Blocks, ChargeStatesWithoutFileWriteAll38) {
  const std::string out = block_of("row charge-states 1=q 10=5 6=2");
  EXPECT_EQ(out.substr(0, 22), "CHARGE-STATES q\n5 2\n0.");
  // The first "2" followed by a line break ends the "5 2" line, so the rest is the line of values.
  // With one blank between neighbours, 38 values hold 37 blanks, and the line break follows the
  // last value directly.
  const std::string last = out.substr(out.find("2\n") + 2);
  int values = 0;
  for (char c : last) values += c == ' ';
  EXPECT_EQ(values, 37);
  EXPECT_EQ(last.back(), '\n');
}

TEST(Blocks, TuningForms) {
  // The word fill gives column c the value c + 0.25, so a number in the text names its column:
  // 11.250000 is column 11, and an integer field cuts 10.25 to 10. In a tuning run the first and
  // last groups come from columns 10 to 15 and 28 to 33, while the two between are zeros.
  const std::string beam = block_of("row beam fill 1=b", true, true);
  EXPECT_EQ(beam,
            "BEAM \"b\"\n10\n11.250000 12.250000 13.250000 14.250000 15.250000\n"
            "0\n0.0000000 0.0000000 0.0000000 0.0000000 0.0000000\n"
            "0\n0.0000000 0.0000000 0.0000000 0.0000000 0.0000000\n"
            "28\n29.250000 30.250000 31.250000 32.250000 33.250000\n");
  // The third value comes from column 23. A zero there is written as 100, while the filled 23.25
  // in the second row goes out unchanged.
  const std::string rt = block_of("row reaction-target fill 1=r 23=0", true, true);
  EXPECT_NE(rt.find("\n10.250000 11.250000 100 13.250000 24.250000 25.250000  26.250000  27.250000\n"),
            std::string::npos)
      << rt;
  const std::string rt2 = block_of("row reaction-target fill 1=r", true, true);
  EXPECT_NE(rt2.find("\n10.250000 11.250000 23.250000 13.250000 24.250000 25.250000  26.250000  27.250000\n"),
            std::string::npos)
      << rt2;
}

TEST(Blocks, FormsOfKeywords) {
  EXPECT_EQ(block_form_of("beam"), block_form::wrapped);
  EXPECT_EQ(block_form_of("epax"), block_form::bracketed);
  EXPECT_EQ(block_form_of("randomize"), block_form::one_line);
  EXPECT_FALSE(block_form_of("focus"));
  EXPECT_FALSE(block_form_of("*"));
  // Keywords are matched by case: "beam" has a form and "BEAM" has none.
  EXPECT_FALSE(block_form_of("BEAM"));
}

TEST(Writer, TotalLengthSumsEveryRow) {
  engine_input_write w;
  write_fixture("y_lengths.rows", &w);
  // 10 + 20 + 30 (disabled) + 125 (q1.gios) + 5 (missing file) + 250 (tesna)
  // + 0 + 0 + 0 + 6 (reaction target) + 2 + 0 + 0 + 0 (end) + 1000
  EXPECT_DOUBLE_EQ(w.total_length, 1448.0);
  EXPECT_TRUE(w.ok);
}

TEST(Writer, LengthWriteBack) {
  row_fixture f;
  write_fixture("y_lengths.rows", nullptr, &f);
  const memory_table& t = f.table;
  // The spelling tells where a length came from. One computed by the writer has six decimals, as
  // in 125.000000, while 5 and 6 are still the fixture's own text.
  EXPECT_STREQ(t.text(4, COL_LENGTH), "125.000000");  // from the file
  EXPECT_STREQ(t.text(5, COL_LENGTH), "5");           // no file: unchanged
  EXPECT_STREQ(t.text(6, COL_LENGTH), "250.000000");  // disabled, still read
  EXPECT_STREQ(t.text(7, COL_LENGTH), "0");
  EXPECT_STREQ(t.text(8, COL_LENGTH), "0");
  EXPECT_STREQ(t.text(9, COL_LENGTH), "0");
  EXPECT_STREQ(t.text(10, COL_LENGTH), "6");  // reaction target keeps its own
  EXPECT_STREQ(t.text(11, COL_LENGTH), "2.000000");
  EXPECT_STREQ(t.text(12, COL_LENGTH), "0");
  EXPECT_STREQ(t.text(13, COL_LENGTH), "0");
  EXPECT_STREQ(t.text(0, COL_ENABLE), "no");
}

TEST(Writer, HeaderRowEnableGetsN) {
  row_fixture f = parse_row_fixture("row KOLVAR 1=t 3=yes\n");
  std::string out;
  const engine_input_write w = write_engine_input(f.table, f.sections, out, no_dir());
  EXPECT_EQ(out, "*KOLVAR: t\n");
  // The n replaces the first character and the rest of the cell stays, so "yes" turns into "nes".
  // An empty cell grows to "n", as the second fixture shows.
  EXPECT_STREQ(f.table.text(0, COL_ENABLE), "nes");
  EXPECT_TRUE(w.ok);
  row_fixture g = parse_row_fixture("row KOLVAR 3=\"\"\n");
  write_engine_input(g.table, g.sections, out, no_dir());
  EXPECT_STREQ(g.table.text(0, COL_ENABLE), "n");
}

TEST(Writer, MatrixSectionOutOfRangeEndsTheWrite) {
  engine_input_write w;
  const std::string dump = write_fixture("n_matrix_section.rows", &w);
  EXPECT_FALSE(w.ok);
  ASSERT_FALSE(w.log.empty());
  EXPECT_EQ(w.log.back(), "error in Brho selection\n");
  // The keyword and file name are already in the text when the section number is refused. They
  // stay and still reach work.in, and nothing of the block or of later rows follows them.
  EXPECT_NE(dump.find("MATRIX\nq1.gios\n== log"), std::string::npos) << dump;
}

TEST(Writer, ShortFragmentListEndsTheWrite) {
  engine_input_write w;
  write_fixture("n_fragment_short.rows", &w);
  EXPECT_FALSE(w.ok);
  ASSERT_FALSE(w.log.empty());
  // The write stops at the failing block, so the reason is the last entry in the log.
  EXPECT_EQ(w.log.back(), "ERROR: file:frag_short.lst does not have 3 lines for fragment\n");
}

// What the list readers tell goes to the log, named by file and line; the
// write goes on.
TEST(Writer, ListFileLinesInPiecesAreLogged) {
  work_dir wd;
  // The first line has 6 + 300 = 306 characters, over the limit of 254, so it is read as two
  // pieces.
  write_file("wide.lst", "50 132" + std::string(300, ' ') + "\n28 78\n");
  std::string values;
  // Ninety values of two characters make a line of 180, which is under the length limit, so this
  // file meets the limit of 80 values alone.
  for (int i = 0; i < 90; ++i) values += "1 ";
  write_file("wide_q.lst", "* q\n" + values + "\n");
  row_fixture f = parse_row_fixture(
      "row KOLVAR\nrow fragment 4=wide.lst 10=2 11=2\nrow charge-states 4=wide_q.lst 5=1\n");
  std::string out;
  std::string dir;
  const engine_input_write w = write_engine_input(f.table, f.sections, out, dir);
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.log, (std::vector<std::string>{
                       "wide.lst:1: line longer than 254 characters, read in pieces, each taken as a line of its own\n",
                       "wide_q.lst:2: more than 80 values, only the first 80 were read\n"}));
}

// A line break in a cell (pasted into an entry, or left in a hand-edited
// project file) starts no line of the engine file: the title, a comment and
// a text the blocks write keep to their lines.
TEST(Writer, LineBreaksInCellsStartNoLine) {
  row_fixture f = parse_row_fixture(
      "section 3 a=12 q=6 e=100\nrow KOLVAR\nrow *\nrow matrix 10=3 11=1 12=2\n");
  // Set after parsing, because a line break in the fixture text would end the row. The section
  // line is no table row, so the header has index 0, the comment 1 and the matrix 2.
  f.table.set_text(0, COL_NAME, "My run\nBEAM\n 1000 400.");
  f.table.set_text(1, COL_NAME, "notes:\nEND\nmore\n");
  f.table.set_text(2, 4, "none.mat\nEND");
  std::string out;
  std::string dir;
  const engine_input_write w = write_engine_input(f.table, f.sections, out, dir);
  EXPECT_TRUE(w.ok);
  // Each line break becomes one blank. The comment's last break leaves a blank at the end of its
  // line, and the title has two blanks before 1000, one from the break and one of its own.
  EXPECT_EQ(out,
            "*KOLVAR: My run BEAM  1000 400.\n"
            "*notes: END more \n"
            "MATRIX\nnone.mat END\n12.000000 6 100.00000\n1 2 \n");
}

// Rows beyond the walk's limit are not in the file, and the result counts them.
TEST(Writer, CountsTheRowsBeyondTheLimit) {
  std::string rows = "row KOLVAR 1=long\n";
  // The header takes row 0, so drift i is row i and its length tells which rows were written. The
  // table has kMaxRows + 3 rows: with a limit of 2048, row 2047 is the last one written and rows
  // 2048 to 2050 are left out.
  for (int i = 1; i < kMaxRows + 3; ++i) rows += "row drift 2=" + std::to_string(i) + "\n";
  row_fixture f = parse_row_fixture(rows);
  std::string out;
  engine_input_write w = write_engine_input(f.table, f.sections, out, no_dir());
  // Leaving rows out does not clear ok, so a caller has to look at rows_left_out as well.
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.rows_left_out, 3);
  EXPECT_NE(out.find("DRIFT\n2047.0000\n"), std::string::npos);
  EXPECT_EQ(out.find("DRIFT\n2048.0000\n"), std::string::npos);
  // Up to the limit nothing is left out.
  f.table.rows.resize(kMaxRows);
  w = write_engine_input(f.table, f.sections, out, no_dir());
  EXPECT_EQ(w.rows_left_out, 0);
}

// Rows beyond the limit count as left out only when the engine would read
// them: an "END" in the file before them, where the engine stops, leaves
// nothing out. Which "end" rows write "END" is the writer's own walk.
TEST(Writer, RowsBeyondTheLimitAfterAnEndAreNotLeftOut) {
  std::vector<end_placement> cases = end_placements();
  // The calculation's file switches blocks at every "/*" row, enabled or not.
  cases.push_back({"an enabled end after an enabled block start", {{4, "row /*"}, {5, "row end"}}, 3});
  for (const end_placement& c : cases) {
    row_fixture f = parse_row_fixture(c.list("row drift 2=1"));
    std::string out;
    const engine_input_write w = write_engine_input(f.table, f.sections, out, no_dir());
    EXPECT_TRUE(w.ok) << c.what;
    EXPECT_EQ(w.rows_left_out, c.left_out) << c.what;
    // Ties the count to the text: zero rows are left out exactly when an END line was written. The
    // line break in front keeps a disabled "*END" from matching.
    EXPECT_EQ(out.find("\nEND\n") != std::string::npos, c.left_out == 0) << c.what;
  }
}

TEST(Writer, FileThatCannotBeWrittenIsAnError) {
  work_dir wd;
  row_fixture f = parse_row_fixture("row KOLVAR 1=t\n");
  const engine_input_write w =
      write_engine_input_file(f.table, f.sections, "no-such-dir/work", no_dir());
  EXPECT_FALSE(w.ok);
  ASSERT_EQ(w.log.size(), 2u);
  EXPECT_EQ(w.log[0], "KOLVAR input file:no-such-dir/work.in\n");
  // Searching backwards from position 0 tests for a prefix, so whatever reason follows the file
  // name is not compared.
  EXPECT_EQ(w.log[1].rfind("ERROR: cannot write file:no-such-dir/work.in", 0), 0u) << w.log[1];
}

// Named pipes would make the write wait for another process: as the input
// file and as a fragment or charge-state list file they end the write with
// the reason, and nothing waits.
TEST(Writer, NamedPipesEndTheWriteWithoutWaiting) {
  work_dir wd;
  ASSERT_TRUE(make_fifo("pipe.lst"));
  ASSERT_TRUE(make_fifo("piped.in"));
  // Opening a pipe that nobody holds at the other end would block and hang the test. The watchdogs
  // are therefore in place before the first write and are asked at the end.
  const fifo_watchdog list_watchdog("pipe.lst");
  const fifo_watchdog input_watchdog("piped.in");
  const std::string rows[] = {"row KOLVAR 1=t\nrow fragment 1=f 3=yes 4=pipe.lst 10=2 11=3\n",
                              "row KOLVAR 1=t\nrow charge-states 1=c 3=yes 4=pipe.lst 5=2 10=4\n"};
  for (const std::string& r : rows) {
    SCOPED_TRACE(r);
    row_fixture f = parse_row_fixture(r);
    const engine_input_write w = write_engine_input_file(f.table, f.sections, "work", no_dir());
    EXPECT_FALSE(w.ok);
    ASSERT_FALSE(w.log.empty());
    EXPECT_EQ(w.log.back(), "ERROR: file:pipe.lst: a named pipe, not a regular file\n");
  }
  row_fixture f = parse_row_fixture("row KOLVAR 1=t\n");
  const engine_input_write w = write_engine_input_file(f.table, f.sections, "piped", no_dir());
  EXPECT_FALSE(w.ok);
  ASSERT_EQ(w.log.size(), 2u);
  EXPECT_EQ(w.log[1], "ERROR: cannot write file:piped.in (a named pipe, not a regular file)\n");
  EXPECT_FALSE(list_watchdog.fired()) << "the write waited on a list file";
  EXPECT_FALSE(input_watchdog.fired()) << "the write waited on the input file";
}

// A transfer-matrix file that is a named pipe is not read: like a missing
// one it leaves LENGTH and the run goes on, and the log says why.
TEST(Writer, MatrixFileThatIsANamedPipeIsNamedInTheLog) {
  work_dir wd;
  ASSERT_TRUE(make_fifo("pipe.mat"));
  const fifo_watchdog watchdog("pipe.mat");
  row_fixture f = parse_row_fixture("row KOLVAR 1=t\nrow matrix 2=7.5 3=yes 4=pipe.mat 10=-1\n");
  const engine_input_write w = write_engine_input_file(f.table, f.sections, "work", no_dir());
  EXPECT_TRUE(w.ok);
  ASSERT_EQ(w.log.size(), 2u);
  // No "ERROR:" in front, unlike the message for a list file, since this write goes on and ok
  // stays true.
  EXPECT_EQ(w.log[1], "file:pipe.mat: a named pipe, not a regular file\n");
  EXPECT_STREQ(f.table.text(1, COL_LENGTH), "7.5");
  EXPECT_FALSE(watchdog.fired()) << "the write waited on the matrix file";
}

TEST(Writer, FileIsReplacedWhole) {
  work_dir wd;
  // The temporary stream is closed at the end of this statement, so the old text is on disk before
  // the write. It is longer than the new text, so any remainder would fail the comparison.
  std::ofstream("work.in") << "an older and much longer input file\n\n\n\n";
  row_fixture f = parse_row_fixture("row KOLVAR 1=t\n");
  ASSERT_TRUE(write_engine_input_file(f.table, f.sections, "work", no_dir()).ok);
  EXPECT_EQ(read_file("work.in"), "*KOLVAR: t\n");
}

TEST(Command, QuotesEachWordForTheShell) {
  const engine_command c = make_engine_command("/opt/my engine/kolvar", "it's; rm -rf $HOME");
  EXPECT_EQ(c.shown, "/opt/my engine/kolvar it's; rm -rf $HOME");
  // Inside single quotes the shell expands nothing, so $HOME and the semicolon stay plain text. An
  // apostrophe closes the quotes, is escaped on its own and opens them again. With exec the engine
  // takes the shell's place, so the process number and the wait status are the engine's own.
  EXPECT_EQ(c.shell, "exec '/opt/my engine/kolvar' 'it'\\''s; rm -rf $HOME'");
}

TEST(Command, ReadsTheWaitStatus) {
  EXPECT_EQ(read_engine_end(0).end, engine_end::success);
  // A wait status holds the exit code in its second byte and the signal in the low seven bits: 3
  // << 8 is exit code 3, a plain 9 is signal 9, and 0x8b is signal 11 plus the core flag 0x80.
  const engine_end_report e = read_engine_end(3 << 8);
  EXPECT_EQ(e.end, engine_end::error);
  EXPECT_EQ(e.code, 3);
  EXPECT_EQ(read_engine_end(9).end, engine_end::abnormal);
  EXPECT_EQ(read_engine_end(0x8b).end, engine_end::abnormal);  // signal 11 with core
}

}  // namespace
