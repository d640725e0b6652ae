/*
 * Reads matrix files in the GIOS, TRANSPORT, GICO and tesna formats and checks the map, the length
 * and the messages that result. Most tests call `read_matrix_file` or `read_matrix_text`, which
 * return everything in one `matrix_read`; the last group goes through `sirema`, which prints the
 * messages and passes the map to the caller's pointer. Fixture names carry the expectation: a `y_`
 * prefix must read, any other must fail. Two globals are shared between tests, the allocation
 * failure switch and `p_matrix`, and the tests that set them put them back before they end.
 */
#include "nucdata/sirema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "nucdata/matrix_index.h"
#include "support/fifo.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// The closing slash is needed because the reader joins prefix and file name without adding one.
std::string fixture_dir() { return test_area_dir("nucdata/matrix").string() + "/"; }

double at(const matrix_read& r, int row, const std::vector<int>& factors) {
  // Factors that form no valid product give index 0, so a mistyped monomial would silently read
  // the unused entry 0; `.at` only catches an index beyond the order of the map.
  return r.map->d_simatrix[row].at(monomial_index(factors));
}

// --- every fixture against its golden dump -------------------------------

TEST(MatrixFixtures, EveryFixtureMatchesItsGolden) {
  const std::string dir = fixture_dir();
  const bool regenerate = regenerate_golden();
  int count = 0;
  for (const std::string& name : fixture_names(dir)) {
    const bool must_read = name.rfind("y_", 0) == 0;
    ++count;
    const matrix_read r = read_matrix_file(name, dir, 1);
    if (must_read) {
      EXPECT_EQ(r.result, SIREMA_OK) << name;
    } else {
      EXPECT_NE(r.result, SIREMA_OK) << name;
    }
    std::string dump = dump_matrix_read(r);
    // Messages contain the full path of the fixture. Replacing it by a fixed word keeps the golden
    // files independent of where the tests are located.
    for (std::size_t at = dump.find(dir); at != std::string::npos; at = dump.find(dir))
      dump.replace(at, dir.size(), "$DIR/");
    const fs::path golden = fs::path(dir) / "golden" / (name + ".txt");
    // When regenerating, the dump becomes the golden file and is not compared, but the check of
    // the result code above has already run.
    if (regenerate) {
      write_file(golden, dump);
      continue;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " missing; run with KOLVAR_REGENERATE=1";
    const std::string expected = read_file(golden);
    EXPECT_EQ(expected, dump) << name << "\n" << golden_diff(golden, dump);
  }
  // Guards against a wrong or empty directory, for which the loop would run zero times and the
  // test would pass without reading a file.
  EXPECT_GE(count, 30);
}

// --- lengths and known coefficients per format ---------------------------

struct known_case {
  // `row` counts from 1 as in the map (1 is x, 6 is t), while `monomial` holds factor numbers that
  // count from 0. `value` is the coefficient as stored, after any unit conversion.
  const char* file;
  int icode;
  double length_cm;
  int row;
  std::vector<int> monomial;
  double value;
};

// For GIOS the conversion multiplies by the factor of the row and divides by that of the monomial.
// With 100 for x, p and t, an x|pp of 0.34 is stored as 0.34 * 100 / (100 * 100) = 0.0034, while
// t|p keeps its number.
const known_case kKnown[] = {
    // GIOS: x|a = 0.2 rad/m -> 0.02 mrad/cm; x|p = 2 * d; t|p = -2 d - L.
    {"y_gios_quad", FORMAT_GIOS, 125.0, 1, {CA}, 0.02},
    {"y_gios_quad", FORMAT_GIOS, 125.0, 1, {CP}, 0.6},
    {"y_gios_quad", FORMAT_GIOS, 125.0, 1, {CP, CP}, 0.0034},
    {"y_gios_quad", FORMAT_GIOS, 125.0, 2, {CX}, -20.0},
    {"y_gios_quad", FORMAT_GIOS, 125.0, 3, {CY, CP}, 0.008},
    {"y_gios_quad", FORMAT_GIOS, 125.0, 6, {CP}, -2.25},
    {"y_gios_quad", FORMAT_GIOS, 125.0, 6, {CP, CP}, -0.015},
    {"y_gios_quad", FORMAT_GIOS, 125.0, 6, {CX, CP}, -0.005},
    {"y_gios_transform_after_100", FORMAT_GIOS, 75.0, 1, {CX}, -1.0},
    {"y_gios_lower_tesna", FORMAT_GIOS, 40.0, 1, {CX}, 2.0},
    {"y_gios_tesna_after_255", FORMAT_GIOS, 20.0, 1, {CA}, 0.3},
    // TRANSPORT: stored as the file gives them; column 5 is t, 6 is p.
    {"y_transport_first", FORMAT_TRANSPORT, 350.0, 1, {CA}, 1.2},
    {"y_transport_first", FORMAT_TRANSPORT, 350.0, 1, {CP}, 0.1},
    {"y_transport_first", FORMAT_TRANSPORT, 350.0, 6, {CP}, 0.25},
    {"y_transport_first", FORMAT_TRANSPORT, 350.0, 5, {CP}, 1.0},
    {"y_transport_no_length_number", FORMAT_TRANSPORT, 0.0, 4, {CB}, 0.55},
    {"y_transport_second", FORMAT_TRANSPORT, 225.0, 1, {CX, CP}, 0.75},
    {"y_transport_second", FORMAT_TRANSPORT, 225.0, 6, {CP, CP}, -0.3},
    {"y_transport_second", FORMAT_TRANSPORT, 225.0, 3, {CY, CB}, 1.1},
    {"y_transport_lower_length_first", FORMAT_TRANSPORT, 150.0, 2, {CX, CX}, 0.05},
    {"y_transport_third", FORMAT_TRANSPORT, 80.0, 1, {CX, CP, CP}, 0.9},
    {"y_transport_third", FORMAT_TRANSPORT, 80.0, 4, {CB, CB, CB}, 2.0},
    {"y_transport_third", FORMAT_TRANSPORT, 80.0, 2, {CX, CA, CY}, -0.125},
    // GICO: word c of line i goes to row ar(c), entry gicoar(i).
    {"y_gico", FORMAT_GICO, 85.0, 2, {CX}, -9.0},
    {"y_gico", FORMAT_GICO, 85.0, 1, {CA}, 0.04},
    {"y_gico", FORMAT_GICO, 85.0, 6, {CT}, 1.0},
    {"y_gico", FORMAT_GICO, 85.0, 6, {CP}, 0.6},
    {"y_gico", FORMAT_GICO, 85.0, 1, {CX, CT}, 0.0005},
    // tesna: length in mm at byte 40; angles scaled by 1000.
    {"y_tesna", FORMAT_TESNA, 250.0, 1, {CA}, 0.15},
    {"y_tesna", FORMAT_TESNA, 250.0, 2, {CX}, -20.0},
    {"y_tesna", FORMAT_TESNA, 250.0, 1, {CP}, 0.012},
    {"y_tesna", FORMAT_TESNA, 250.0, 6, {CT}, 1.0},
    {"y_tesna", FORMAT_TESNA, 250.0, 5, {CP}, 1.0},
    {"y_tesna_and_gico", FORMAT_TESNA, 120.0, 1, {CX}, 0.98},
    {"y_tesna_keyword_late", FORMAT_TESNA, 30.0, 3, {CB}, 0.025},
};

class KnownCoefficient : public ::testing::TestWithParam<known_case> {};

TEST_P(KnownCoefficient, LengthAndPlace) {
  const known_case& c = GetParam();
  const matrix_read r = read_matrix_file(c.file, fixture_dir(), 1);
  // Must end the test on failure, since the checks that follow dereference the map.
  ASSERT_EQ(r.result, SIREMA_OK) << c.file;
  ASSERT_TRUE(r.map);
  EXPECT_EQ(r.map->icode, c.icode) << c.file;
  EXPECT_DOUBLE_EQ(r.length_cm, c.length_cm) << c.file;
  EXPECT_DOUBLE_EQ(r.map->d_length, c.length_cm) << c.file;
  // The tolerance is relative for values above 1 and absolute below: 2e-11 for -20, but 1e-12 for
  // 0.02. Scaling by 100 and 1000 can round the last digits, so exact equality would be too
  // strict.
  EXPECT_NEAR(at(r, c.row, c.monomial), c.value, 1e-12 * std::max(1.0, std::abs(c.value)))
      << c.file << " row " << c.row << " " << monomial_name(monomial_index(c.monomial));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, KnownCoefficient, ::testing::ValuesIn(kKnown));

TEST(MatrixGios, RowPStaysZeroAndRowTHoldsTheLength) {
  const matrix_read r = read_matrix_file("y_gios_quad", fixture_dir(), 1);
  ASSERT_EQ(r.result, SIREMA_OK);
  for (double v : r.map->d_simatrix[CP + 1]) EXPECT_EQ(v, 0.0);
  // Comparing whole vectors also fixes the size: entry 0 plus the 83 products up to degree three.
  EXPECT_EQ(r.map->d_simatrix[0], std::vector<double>(84, 0.0));
}

// --- result codes, diagnostics and the dotted retry ----------------------

TEST(MatrixResults, DottedFileIsFoundWithoutTheDot) {
  const matrix_read r = read_matrix_file("y_gios_dotted", fixture_dir(), 1);
  EXPECT_EQ(r.result, SIREMA_OK);
  EXPECT_DOUBLE_EQ(r.length_cm, 50.0);
  // The failed first attempt must leave no message behind once the second one succeeds.
  EXPECT_TRUE(r.diagnostics.empty());
}

TEST(MatrixResults, MissingFileGivesMinusFourWithTheDottedPath) {
  const matrix_read r = read_matrix_file("no_such_matrix", fixture_dir(), 1);
  EXPECT_EQ(r.result, SIREMA_NOT_FOUND);
  ASSERT_TRUE(r.map);  // left for the caller
  // The rows are already at full size although no file was opened, so a caller may index them
  // after this failure.
  EXPECT_EQ(r.map->d_simatrix[6].size(), 84u);
  EXPECT_EQ(r.diagnostics,
            std::vector<std::string>{" error while allocating " + fixture_dir() + "no_such_matrix."});
}

TEST(MatrixResults, PrefixIsJoinedWithoutSeparator) {
  // "tests/nucdata/matrix/y_" + "gico" names the fixture y_gico.
  const matrix_read r = read_matrix_file("gico", fixture_dir() + "y_", 1);
  EXPECT_EQ(r.result, SIREMA_OK);
  EXPECT_DOUBLE_EQ(r.length_cm, 85.0);
}

TEST(MatrixResults, EmptyFileGivesMinusFive) {
  const matrix_read r = read_matrix_file("n_empty", fixture_dir(), 1);
  EXPECT_EQ(r.result, SIREMA_EMPTY);
  ASSERT_TRUE(r.map);
  EXPECT_EQ(r.diagnostics,
            std::vector<std::string>{" error on reading gma file: " + fixture_dir() + "n_empty"});
}

// Only regular files are read: a directory (an empty file cell names the
// prefix itself) or a named pipe is a file that cannot be opened, and the
// pipe is refused without waiting for a writer.
TEST(MatrixResults, NoRegularFileIsNotFound) {
  const matrix_read r = read_matrix_file("", fixture_dir(), 1);
  EXPECT_EQ(r.result, SIREMA_NOT_FOUND);
  EXPECT_EQ(r.diagnostics, std::vector<std::string>{" error while allocating " + fixture_dir() + "."});
  const temp_dir d{"kolvar-matrix"};
  // Without this check a pipe that could not be created would give the same result as a refused
  // one, and the case would prove nothing.
  ASSERT_TRUE(make_fifo(d.file("q1")));
  // Has to exist before the read starts, since it watches over that call.
  const fifo_watchdog watchdog(d.file("q1"));
  const matrix_read p = read_matrix_file("q1", d.path.string() + "/", 1);
  EXPECT_EQ(p.result, SIREMA_NOT_FOUND);
  EXPECT_FALSE(watchdog.fired()) << "the reader waited on the pipe";
}

TEST(MatrixResults, BadOrderGivesMinusSixAndNoMap) {
  // Valid orders are 1 to 5. The file itself reads well at order 1, so the order alone causes the
  // failure, and the message names the file without its prefix.
  for (int order : {0, 6, -1, 1000}) {
    const matrix_read r = read_matrix_file("y_gico", fixture_dir(), order);
    EXPECT_EQ(r.result, SIREMA_BAD_ORDER);
    EXPECT_FALSE(r.map);
    EXPECT_EQ(r.diagnostics, std::vector<std::string>{"illeagal matrix order " +
                                                      std::to_string(order) + " for y_gico"});
  }
}

TEST(MatrixResults, ReadErrorPrintsTheLowerCasedFirstLine) {
  const matrix_read r = read_matrix_file("n_transport_truncated", fixture_dir(), 1);
  EXPECT_EQ(r.result, SIREMA_READ_ERROR);
  ASSERT_TRUE(r.map);
  // The coefficients read before the error stay.
  EXPECT_DOUBLE_EQ(r.map->d_simatrix[1][1], -0.5);
  // The third entry keeps the line break of the line it copies, so it is followed by a blank line
  // when printed.
  EXPECT_EQ(r.diagnostics, (std::vector<std::string>{
                               "  If there was an error reading the files,",
                               "  it must be close to the following line. ",
                               " transform 1\n"}));
}

TEST(MatrixResults, FirstLineCopyIsCutAtOneHundred) {
  const std::string text = std::string(150, 'Q') + "\n";
  const matrix_read r = read_matrix_text(text, 1, "x");
  EXPECT_EQ(r.result, SIREMA_READ_ERROR);
  ASSERT_EQ(r.diagnostics.size(), 3u);
  // The cut also drops the line break, which stood after character 150.
  EXPECT_EQ(r.diagnostics[2], std::string(100, 'q'));
}

// A line that a read cuts after 255 characters is named (its rest is read
// as the next line); the result is that of the reading as it is.
TEST(MatrixResults, LinesReadInPiecesAreNamed) {
  const auto said = [](int line) {
    return "m: line " + std::to_string(line) +
           " longer than 255 characters, read in pieces, each taken as a line of its own";
  };
  // A tesna file: line 1 with the length at byte 40, a line dropped, six
  // coefficient lines.
  const auto tesna = [](const std::string& third) {
    return "ABBILDUNGSMATRIX" + std::string(24, ' ') + "2500\nunits\n" + third + "\n1\n1\n1\n1\n1\n";
  };
  struct test_case {
    const char* what;
    std::string text;
    int result;
    std::vector<std::string> told;
  };
  // The limit counts the line break: 2 + 252 characters and the break make 255 and fit. With 255
  // characters before it, the break alone is left over as a second piece. In both long cases the
  // reading still succeeds, and the note gives the number of the line that was cut.
  const std::vector<test_case> cases = {
      {"lines that fit", tesna("1 " + std::string(252, ' ')), SIREMA_OK, {}},
      {"a coefficient line of 300 characters", tesna("1" + std::string(299, ' ')), SIREMA_OK, {said(3)}},
      {"its line break a piece of its own", tesna("1" + std::string(254, ' ')), SIREMA_OK, {said(3)}},
      {"a long first line, then a read error", std::string(300, 'Q') + "\n", SIREMA_READ_ERROR,
       {"  If there was an error reading the files,", "  it must be close to the following line. ",
        std::string(100, 'q'), said(1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const matrix_read r = read_matrix_text(c.text, 1, "m");
    EXPECT_EQ(r.result, c.result);
    std::vector<std::string> told = r.diagnostics;
    told.insert(told.end(), r.notes.begin(), r.notes.end());
    EXPECT_EQ(told, c.told);
    // Only a failure has diagnostics.
    EXPECT_EQ(r.result == SIREMA_OK, r.diagnostics.empty());
  }
}

TEST(MatrixResults, UnknownTransportCodeIsAReadError) {
  const matrix_read r = read_matrix_file("n_transport_bad_code", fixture_dir(), 1);
  EXPECT_EQ(r.result, SIREMA_READ_ERROR);
  ASSERT_TRUE(r.map);
  // The message about the code comes first, followed by the usual three lines of a read error.
  ASSERT_EQ(r.diagnostics.size(), 4u);
  EXPECT_EQ(r.diagnostics[0], "ar: i not in table.  i = 21");
  EXPECT_EQ(r.diagnostics[1], "  If there was an error reading the files,");
}

struct alloc_case {
  // Number of the allocation that is made to fail, counted from 1 within one read; 0 in
  // `sirema_fail_allocation` switches this off.
  int step;
  int result;
  const char* message;
  bool record_left;
};

// A read allocates four blocks (steps 1 to 4), the record (5) and its seven rows (6 to 12). The
// cases take the first and last step of each group, as the code returned changes at these borders.
// The record is left to the caller only from step 6 on.
const alloc_case kAllocCases[] = {
    {1, SIREMA_NO_STORAGE, "error*qelfre #1*allocation error d_gmatrix[0]", false},
    {4, SIREMA_NO_STORAGE, "error*qelfre #1*allocation error d_gmatrix[3]", false},
    {5, SIREMA_NO_RECORD, "error*qelfre #2*allocation error p_matrix", false},
    {6, SIREMA_NO_ROW, "error*qelfre #2*allocation error p_matrix", true},
    {12, SIREMA_NO_ROW, "error*qelfre #2*allocation error p_matrix", true},
};

class MatrixAllocation : public ::testing::TestWithParam<alloc_case> {};

TEST_P(MatrixAllocation, FailureGivesItsCode) {
  const alloc_case& c = GetParam();
  sirema_fail_allocation = c.step;
  const matrix_read r = read_matrix_file("y_gico", fixture_dir(), 1);
  // Reset straight after the read, because the switch is global and would otherwise make reads in
  // later tests fail.
  sirema_fail_allocation = 0;
  EXPECT_EQ(r.result, c.result);
  EXPECT_EQ(r.diagnostics, std::vector<std::string>{c.message});
  EXPECT_EQ(static_cast<bool>(r.map), c.record_left);
  if (r.map) {
    // Even when only the last row fails, the six before it are left empty, so a caller never meets
    // a half-filled map.
    for (const auto& row : r.map->d_simatrix) EXPECT_TRUE(row.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, MatrixAllocation, ::testing::ValuesIn(kAllocCases));

// --- orders ---------------------------------------------------------------

TEST(MatrixOrders, SizesFollowTheOrder) {
  const std::string text = read_file(fixture_dir() + "y_transport_first");
  // Orders below three still get the full third-order size of 83 products. Each row has one entry
  // more because entry 0 is not used.
  for (auto [order, size] : std::vector<std::pair<int, int>>{{1, 83}, {3, 83}, {4, 209}, {5, 461}}) {
    const matrix_read r = read_matrix_text(text, order, "t");
    ASSERT_EQ(r.result, SIREMA_OK) << order;
    EXPECT_EQ(r.map->order, order);
    for (const auto& row : r.map->d_simatrix) EXPECT_EQ(row.size(), size + 1u);
  }
}

TEST(MatrixOrders, GicoOrderFourReadsLinesBeyondThird) {
  std::string text = read_file(fixture_dir() + "y_gico");
  for (int i = 84; i <= 209; ++i) text += "      term  0.0 0.0 0.0 0.0 " + std::string(i == 100 ? "3" : "0") + "\n";
  const matrix_read r = read_matrix_text(text, 4, "g");
  ASSERT_EQ(r.result, SIREMA_OK);
  // Line 100 maps to monomial 100 and is converted like it.
  EXPECT_DOUBLE_EQ(r.map->d_simatrix[CT + 1][100], 3.0 * f(CT + 1) / f(100));
  // The same file without the added lines ends too early for order 4.
  EXPECT_EQ(read_matrix_text(read_file(fixture_dir() + "y_gico"), 4, "g").result, SIREMA_READ_ERROR);
}

TEST(MatrixOrders, TesnaGivesOnlyFirstOrderWhateverTheOrder) {
  const matrix_read r = read_matrix_text(read_file(fixture_dir() + "y_tesna"), 5, "t");
  ASSERT_EQ(r.result, SIREMA_OK);
  for (int i = 1; i <= 6; ++i)
    for (int j = 7; j <= 461; ++j) EXPECT_EQ(r.map->d_simatrix[i][j], 0.0);
}

// --- the callers' entry point -------------------------------------------

TEST(Sirema, SuccessStoresLengthAndHandsOverTheMap) {
  std::unique_ptr<s_matrix> slot;
  // A length that no file gives, so that an untouched value can be told from a stored one.
  double length = -7.0;
  testing::internal::CaptureStdout();
  const int rc = sirema(slot, "y_tesna", length, fixture_dir(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(rc, 0);
  EXPECT_DOUBLE_EQ(length, 250.0);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->icode, FORMAT_TESNA);
}

TEST(Sirema, FailureLeavesTheLengthAndPrintsItsLines) {
  std::unique_ptr<s_matrix> slot;
  double length = -7.0;
  testing::internal::CaptureStdout();
  const int rc = sirema(slot, "n_gico_short_table", length, fixture_dir(), 1);
  // Each message is printed with a line break of its own. The copied first line already ends in
  // one, hence the two at the end.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  If there was an error reading the files,\n"
            "  it must be close to the following line. \n"
            " gico  3.0  transfer matrix of element q3\n\n");
  EXPECT_EQ(rc, SIREMA_READ_ERROR);
  EXPECT_EQ(length, -7.0);
  // The map is handed over on a read error too, so a caller must go by the result code and not by
  // the pointer.
  EXPECT_TRUE(slot);
}

TEST(Sirema, BadOrderKeepsTheMapHeldBefore) {
  double length = 0.0;
  // Drops whatever an earlier test may have left in the global pointer.
  p_matrix.reset();
  ASSERT_EQ(sirema(p_matrix, "y_gico", length, fixture_dir(), 1), 0);
  const s_matrix* before = p_matrix.get();
  testing::internal::CaptureStdout();
  EXPECT_EQ(sirema(p_matrix, "y_gico", length, fixture_dir(), 9), SIREMA_BAD_ORDER);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "illeagal matrix order 9 for y_gico\n");
  EXPECT_EQ(p_matrix.get(), before);
  // Any result that leaves a map replaces (and frees) the old one.
  testing::internal::CaptureStdout();
  EXPECT_EQ(sirema(p_matrix, "none", length, fixture_dir(), 1), SIREMA_NOT_FOUND);
  testing::internal::GetCapturedStdout();
  // Only addresses are compared, as the old map is gone by now. The check relies on the new map
  // being made while the old one is still held; otherwise the allocator could return the same
  // address.
  EXPECT_NE(p_matrix.get(), before);
  EXPECT_EQ(p_matrix->order, 1);
  p_matrix.reset();
}

// Every result code with every caller pattern: no leak or double free (the
// sanitizer build checks), length stored on 0 only.
TEST(Sirema, EveryResultCodeIsSafeForTheCaller) {
  struct call {
    const char* file;
    int order;
    int fail;
    int result;
  };
  // Columns are file, order, failing allocation step and expected result. Steps 2, 5 and 9 fall on
  // a block, the record and a row, which gives -1, -2 and -3.
  const call calls[] = {{"y_gico", 1, 0, 0},           {"n_gico_no_header", 1, 0, 1},
                        {"y_gico", 1, 2, -1},          {"y_gico", 1, 5, -2},
                        {"y_gico", 1, 9, -3},          {"absent", 1, 0, -4},
                        {"n_empty", 1, 0, -5},         {"y_gico", 7, 0, -6}};
  for (const call& c : calls) {
    double length = 123.0;
    sirema_fail_allocation = c.fail;
    testing::internal::CaptureStdout();
    // `p_matrix` is deliberately not reset between the calls, so each one meets what the previous
    // one left there.
    const int rc = sirema(p_matrix, c.file, length, fixture_dir(), c.order);
    const std::string out = testing::internal::GetCapturedStdout();
    sirema_fail_allocation = 0;
    EXPECT_EQ(rc, c.result) << c.file;
    EXPECT_EQ(length, rc == 0 ? 85.0 : 123.0) << c.file;
    // Something is printed exactly when the call fails.
    EXPECT_EQ(out.empty(), rc == 0) << c.file;
  }
  p_matrix.reset();
}

}  // namespace
