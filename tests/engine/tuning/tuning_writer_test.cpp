// The tuning's reduced input file and the numbering of the sections.
#include "engine/core/tuning_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/core/element_columns.h"
#include "engine/core/tuning_writer.h"
#include "engine/io/io_support.h"
#include "engine/io/row_fixture.h"
#include "engine/tuning/tuning_support.h"

namespace {

// What a tuning write leaves: the file, the log, the result and the cells
// the write may change.
std::string dump_tuning_write(const tuning_input_write& w, const row_table& t,
                              const std::string& file, const std::string& matrix_dir) {
  // The file text goes in unescaped so that a golden reads like the real input file, while log
  // entries are quoted and escaped because they can hold line breaks of their own, as the file
  // name entry does.
  std::string out = "== file\n" + file + "== log\n";
  for (const std::string& l : w.log) out += "\"" + escaped(l) + "\"\n";
  // rows_left_out is not part of the dump; the row limit tests further down check it directly.
  out += std::string("== result\nok ") + (w.ok ? "yes" : "no") + "\nsections " + std::to_string(w.sections) +
         "\ntoo_many_sections " + (w.too_many_sections ? "yes" : "no") + "\n";
  out += "matrix_dirname \"" + escaped(matrix_dir) + "\"\n== rows\n";
  for (int r = 0; r < element_row_count(t); ++r)
    out += std::to_string(r) + " " + cell_or_empty(t, r, COL_KEYWORD) + " LENGTH \"" +
           escaped(cell_or_empty(t, r, COL_LENGTH)) + "\" Enable \"" +
           escaped(cell_or_empty(t, r, COL_ENABLE)) + "\" p01 \"" +
           escaped(cell_or_empty(t, r, cols::matrix::section)) + "\"\n";
  return out;
}

// Holds copies of everything a test looks at, because the directory the file was written to is
// gone by the time tune_rows returns.
struct tuned {
  tuning_input_write w;
  row_fixture rows;
  std::string file;
  std::string matrix_dir;  // the prefix after the walk
};

// Runs one write from start to end: parses the rows, writes work.in, reads it back. The table in
// the result is the one the writer worked on, so tests can see the section numbers put into it.
tuned tune_rows(const std::string& rows_text) {
  // Must come before the write: it changes the current directory, and "work" and "work.in" are
  // relative names. Its destructor deletes the directory on return, so the file has to be read
  // before then.
  work_dir wd;
  tuned r;
  r.rows = parse_row_fixture(rows_text);
  // The writer gets this copy, so rows.dirname keeps the prefix the fixture started with.
  r.matrix_dir = r.rows.dirname;
  r.w = write_tuning_input_file(r.rows.table, "work", r.matrix_dir);
  r.file = read_file("work.in");
  return r;
}

class TuningWriterGolden : public ::testing::TestWithParam<std::string> {};

// The fixture is read before tune_rows changes directory and the golden is compared after it has
// changed back, so a relative path to the sources works for both.
TEST_P(TuningWriterGolden, MatchesGolden) {
  const std::string name = GetParam();
  const tuned r = tune_rows(read_file(tuning_dir() / (name + ".rows")));
  expect_tuning_golden(name + ".golden",
                       dump_tuning_write(r.w, r.rows.table, r.file, r.matrix_dir));
}

// Each name stands for a pair of files, name.rows as input and name.golden as the expected dump; a
// new case needs both.
INSTANTIATE_TEST_SUITE_P(Fixtures, TuningWriterGolden,
                         ::testing::Values("y_tune_example", "y_tune_separators", "y_tune_comment_rows",
                                           "y_tune_no_header", "y_tune_empty", "n_tune_too_many"));

// Takes the cell from every row, so an index in the result is a row number. In rows that are not
// matrices the cell is no section number: the filled beam row of the first example gives "10.25".
std::vector<std::string> column10(const row_table& t) {
  std::vector<std::string> v;
  for (int r = 0; r < element_row_count(t); ++r)
    v.push_back(cell_or_empty(t, r, cols::matrix::section));
  return v;
}

// Gives the text after each request, in file order. "EXPECTED-VALUES " is 16 characters long, so
// for "EXPECTED-VALUES 02\n" at position 0 the line break is at 18 and 18 - 0 - 16 = 2 characters,
// "02", are taken.
std::vector<std::string> expected_value_lines(const std::string& file) {
  std::vector<std::string> v;
  std::size_t p = 0;
  while ((p = file.find("EXPECTED-VALUES ", p)) != std::string::npos) {
    v.push_back(file.substr(p + 16, file.find('\n', p) - p - 16));
    // Steps past the keyword just found; without it the same request would be found forever.
    p += 16;
  }
  return v;
}

// The target and the matter row each part two groups of matrices, giving sections 0, 1 and 2. The
// cells start as -1 or 9, values the numbering would not give here, so a cell that was not written
// shows up.
TEST(TuningWriter, ExampleOfThreeSections) {
  const tuned r = tune_rows(
      "row KOLVAR 1=t\nrow beam fill\nrow matrix 10=-1\nrow matrix 10=-1\nrow target\nrow matrix 10=9\n"
      "row matter 12=500 25=250\nrow matrix 10=-1\n");
  EXPECT_TRUE(r.w.ok);
  EXPECT_EQ(r.w.sections, 3);
  EXPECT_EQ(r.file.substr(0, 44), "*KOLVAR: t\nOPTION LISTMODE none\nBEAM \" \"\n10\n");
  EXPECT_NE(r.file.find("\n0\n0.0000000 0.0000000 0.0000000 0.0000000 0.0000000\n0\n"
                        "0.0000000 0.0000000 0.0000000 0.0000000 0.0000000\n28\n"
                        "29.250000 30.250000 31.250000 32.250000 33.250000\nEXPECTED-VALUES 00\nTARGET"),
            std::string::npos)
      << r.file;
  // Four matrices but three requests: the two neighbours in section 0 share one.
  EXPECT_EQ(expected_value_lines(r.file), (std::vector<std::string>{"00", "01", "02"}));
  EXPECT_EQ(r.file.find("MATRIX"), std::string::npos);
  // The 19 characters are the whole last request with its line break, so no END follows it here.
  EXPECT_EQ(r.file.substr(r.file.size() - 19), "EXPECTED-VALUES 02\n");
  EXPECT_EQ(column10(r.rows.table), (std::vector<std::string>{"0", "10.25", "0", "0", "0", "1", "0", "2"}));
  EXPECT_EQ(cell_or_empty(r.rows.table, 0, COL_ENABLE), "nes");
  EXPECT_EQ(cell_or_empty(r.rows.table, 6, COL_LENGTH), "2.000000");
  EXPECT_EQ(r.w.log, std::vector<std::string>{"kolvar input filename:work.in\n"});
}

// Each case puts one row between two matrices. The second matrix is row 3: it gets section 1 and a
// request of its own if the row separates, otherwise it stays in section 0 with the first. A
// separating keyword loses its effect when the row is disabled (3=no).
TEST(TuningWriter, WhatSeparatesSections) {
  struct Case {
    const char* between;
    bool separates;
  } cases[] = {
      {"row target", true},          {"row target 3=no", false},    {"row drift", false},
      {"row slit", false},           {"row save", false},           {"row drift-in-gas", true},
      {"row reaction-target", true}, {"row wedge", true},           {"row matter", true},
      {"row call", true},            {"row focus", true},           {"row cooler", true},
      {"row coll", false},           {"row hbook1", false},         {"row expected-value", false},
      {"row br-slit", false},        {"row rand", false},           {"row shift", false},
      {"row in-flight-decay", false}, {"row decay-in-magnet", false}, {"row end", false},
      {"row matter 3=no", false},    {"row \"*\"", false},          {"row unknown", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.between);
    const tuned r = tune_rows(std::string("row KOLVAR\nrow matrix\n") + c.between + "\nrow matrix\n");
    EXPECT_EQ(cell_or_empty(r.rows.table, 3, cols::matrix::section), c.separates ? "1" : "0");
    EXPECT_EQ(expected_value_lines(r.file).size(), c.separates ? 2u : 1u);
  }
}

// A separator counts only once a matrix has been met, so numbering still starts at 0.
TEST(TuningWriter, EnergyChangeBeforeTheFirstMatrixOpensNoExtraSection) {
  const tuned r = tune_rows("row KOLVAR\nrow target\nrow matter\nrow matrix\nrow matrix\n");
  EXPECT_EQ(column10(r.rows.table), (std::vector<std::string>{"0", "0", "0", "0", "0"}));
  // Also needed for the order check that follows: a missing request would give npos, which is
  // greater than any position and would pass.
  EXPECT_EQ(expected_value_lines(r.file), std::vector<std::string>{"00"});
  // The request stands after the blocks before it.
  EXPECT_GT(r.file.find("EXPECTED-VALUES 00"), r.file.find("MATTER"));
}

// Disabled matrices, marked "no" or "n", are neither numbered nor given a request: 12 and -1 stay.
// The target therefore leads to no second section.
TEST(TuningWriter, DisabledMatrixKeepsItsNumber) {
  const tuned r = tune_rows("row KOLVAR\nrow matrix 10=-1\nrow matrix 3=no 10=12\nrow target\nrow matrix 3=n 10=-1\n");
  EXPECT_EQ(column10(r.rows.table), (std::vector<std::string>{"0", "0", "12", "0", "-1"}));
  EXPECT_EQ(expected_value_lines(r.file), std::vector<std::string>{"00"});
}

// Group g has its matrix in row 2g + 1 and its target in row 2g + 2. Group 29 (row 59) is the last
// one numbered, and the matrix of group 30 (row 61) is the one too many.
TEST(TuningWriter, ThirtyOneSectionsEndTheFileButStillRun) {
  std::string rows = "row KOLVAR 1=many\n";
  for (int g = 0; g < 31; ++g) rows += "row matrix 10=-1\nrow target\n";
  rows += "row matrix 10=-1\n";
  const tuned r = tune_rows(rows);
  EXPECT_TRUE(r.w.ok);
  EXPECT_TRUE(r.w.too_many_sections);
  EXPECT_EQ(r.w.sections, 30);
  ASSERT_EQ(r.w.log.size(), 2u);
  EXPECT_EQ(r.w.log[1], "number of sections is greater than 30.");
  const auto ev = expected_value_lines(r.file);
  // Stops the test here on a mismatch, since back() on an empty vector is undefined.
  ASSERT_EQ(ev.size(), 30u);
  EXPECT_EQ(ev.back(), "29");
  // The blocks up to the 31st group's matrix, then END.
  EXPECT_EQ(r.file.substr(r.file.size() - 4), "END\n");
  EXPECT_NE(r.file.find("EXPECTED-VALUES 29\nTARGET"), std::string::npos);
  EXPECT_EQ(cell_or_empty(r.rows.table, 59, cols::matrix::section), "29");
  EXPECT_EQ(cell_or_empty(r.rows.table, 61, cols::matrix::section), "-1");  // left as it was
  EXPECT_EQ(cell_or_empty(r.rows.table, 63, cols::matrix::section), "-1");  // not reached
}

// Rows beyond the walk's limit are not numbered, and the result counts them.
TEST(TuningWriter, CountsTheRowsBeyondTheLimit) {
  std::string rows = "row KOLVAR 1=long\n";
  // With the header as row 0 this makes kMaxRows + 2 rows, two more than the walk takes. Row
  // kMaxRows - 1 is the last one numbered and row kMaxRows the first left alone.
  for (int i = 1; i < kMaxRows + 2; ++i) rows += "row matrix 10=-1\n";
  const tuned r = tune_rows(rows);
  EXPECT_TRUE(r.w.ok);
  EXPECT_EQ(r.w.rows_left_out, 2);
  EXPECT_EQ(cell_or_empty(r.rows.table, kMaxRows - 1, cols::matrix::section), "0");
  EXPECT_EQ(cell_or_empty(r.rows.table, kMaxRows, cols::matrix::section), "-1");
}

// Rows beyond the limit count as left out only when the engine would read
// them: an "END" in the tuning file before them, where the engine stops,
// leaves nothing out. Which rows write "END" is the tuning's own walk, in
// which only rows that do not count open a block.
TEST(TuningWriter, RowsBeyondTheLimitAfterAnEndAreNotLeftOut) {
  std::vector<end_placement> cases = end_placements();
  cases.push_back({"an enabled end after an enabled block start", {{4, "row /*"}, {5, "row end"}}, 0});
  // The "END" after the 30th section ends the file before the limit.
  end_placement sections31{"31 sections", {}, 0};
  // The pairs fill rows 1 to 62; the matrix in row 61 is the 31st group's and brings the END.
  for (int g = 0; g < 31; ++g) {
    sections31.at.push_back({2 * g + 1, "row matrix 10=-1"});
    sections31.at.push_back({2 * g + 2, "row target"});
  }
  cases.push_back(sections31);
  for (const end_placement& c : cases) {
    const tuned r = tune_rows(c.list("row drift 2=1"));
    EXPECT_TRUE(r.w.ok) << c.what;
    EXPECT_EQ(r.w.rows_left_out, c.left_out) << c.what;
    // The line breaks on both sides make sure that END is a whole line and not part of a longer
    // one.
    EXPECT_EQ(r.file.find("\nEND\n") != std::string::npos, c.left_out == 0) << c.what;
  }
}

// Calls the writer directly instead of through tune_rows, because the obstacle must be made after
// work_dir has changed directory and before the write.
TEST(TuningWriter, UnwritableFileIsAnError) {
  work_dir wd;
  row_fixture f = parse_row_fixture("row KOLVAR 1=x\nrow matrix\n");
  // A directory cannot be opened for writing even by root, whom permission bits would not stop.
  std::filesystem::create_directory("work.in");  // a directory where the file goes
  std::string matrix_dir;
  const tuning_input_write w = write_tuning_input_file(f.table, "work", matrix_dir);
  EXPECT_FALSE(w.ok);
  ASSERT_EQ(w.log.size(), 2u);
  EXPECT_EQ(w.log[0], "kolvar input filename:work.in\n");
  // rfind with position 0 tests only the start of the entry, so whatever follows the file name is
  // left open.
  EXPECT_EQ(w.log[1].rfind("ERROR: cannot write file:work.in", 0), 0u) << w.log[1];
}

}  // namespace
