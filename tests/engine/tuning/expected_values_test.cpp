// The reader of the engine output's expected-value blocks and their
// application to the sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/tuning/tuning_support.h"

namespace {

const std::string kHeader = "  ********* expected value at the beginning of section *********\n";

// Builds a complete block of five lines: header, number, energy, mass and z. The number line goes
// in as given, so the caller supplies the ten characters in front of the number, as in "
// 05".
std::string block(const std::string& number_line, const std::string& e, const std::string& a,
                  const std::string& z) {
  return kHeader + number_line + "\n     <  energy   >=  " + e + "\n     <  mass     >=  " + a +
         "\n     <    z      >=  " + z + "\n";
}

std::vector<std::filesystem::path> fixtures() {
  std::vector<std::filesystem::path> v;
  for (const std::string& n : fixture_names(tuning_dir(), ".out")) v.push_back(tuning_dir() / n);
  return v;
}

TEST(ExpectedValues, FixturesMatchTheirGoldenDumps) {
  const auto files = fixtures();
  // Without this a missing or empty fixture directory would pass, as the loop would compare
  // nothing.
  ASSERT_GE(files.size(), 10u);
  for (const auto& p : files) {
    SCOPED_TRACE(p.filename().string());
    const std::string text = read_file(p);
    expect_tuning_golden(p.stem().string() + ".golden", dump_expected_values(text));

    // y_ files set at least one section, n_ files none.
    section_array s = default_sections();
    apply_expected_values(read_expected_values(text), s);
    const section_array fresh = default_sections();
    int changed = 0;
    for (int i = 0; i < kSections; ++i) {
      const section_data& x = s[static_cast<std::size_t>(i)];
      const section_data& y = fresh[static_cast<std::size_t>(i)];
      // Counts a section once however many of its four values differ. Exact comparison works here
      // because an untouched section still holds the very same defaults.
      changed += x.e != y.e || x.a != y.a || x.q != y.q || x.brho != y.brho;
    }
    if (p.filename().string().rfind("y_", 0) == 0)
      EXPECT_GT(changed, 0);
    else
      EXPECT_EQ(changed, 0);
  }
}

TEST(ExpectedValues, SetsSectionFromTheNumberAtOffsetTen) {
  section_array s = default_sections();
  // The line in front shows that a header is found anywhere in the output and not just at its
  // start.
  const auto r = read_expected_values(" engine output\n" + block("          05", "100.0", "12.0", "6.0"));
  ASSERT_EQ(r.blocks.size(), 1u);
  EXPECT_TRUE(r.diagnostics.empty());
  const auto applied = apply_expected_values(r, s);
  EXPECT_EQ(applied.brho_set, std::vector<int>{5});
  EXPECT_EQ(s[5].e, 100.0);
  EXPECT_EQ(s[5].a, 12.0);
  EXPECT_EQ(s[5].q, 6);
  // With m = 931.4940428 this is sqrt((e + 2m) * e) * a / q * 3.1071306 / m. For 100, 12 and 6 the
  // root is about 443.06, and times 12 / 6 and 0.00333564 that gives about 2.9558.
  EXPECT_DOUBLE_EQ(s[5].brho, std::sqrt((100.0 + 1862.9880856) * 100.0) * 12.0 / 6 * 3.1071306 / 931.4940428);
  EXPECT_EQ(s[5].name, "section05");
  for (int i = 0; i < kSections; ++i)
    if (i != 5) {
      EXPECT_EQ(s[static_cast<std::size_t>(i)].brho, 0.0);
    }
}

TEST(ExpectedValues, ChargeIsTruncatedTowardZero) {
  struct Case {
    const char* z;
    // A value too large for an int, such as 1e30, is held at the largest int, and "nan" or a word
    // counts as 0.
    int q;
  } cases[] = {{"5.9", 5}, {"-5.9", -5}, {"6.0", 6}, {"0.99", 0}, {"1e30", 2147483647}, {"nan", 0}, {"none", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    section_array s = default_sections();
    apply_expected_values(read_expected_values(block("          01", "100.0", "12.0", c.z)), s);
    EXPECT_EQ(s[1].q, c.q);
  }
}

TEST(ExpectedValues, BlockCutShortKeepsWhatItStored) {
  section_array s = default_sections();
  s[3] = {"section03", 6, 12.0, 400.0, 6.347176};
  // The line of asterisks stands where the mass line is due and ends the block. The energy is
  // already stored and is applied, while the mass and z lines after it belong to no block. Without
  // a z line brho is not recomputed and keeps its old value.
  const std::string text = kHeader + "          03\n     <  energy   >=  250.0\n  ***\n     <  mass     >=  13.0\n" +
                           "     <    z      >=  7.0\n";
  const auto r = apply_expected_values(read_expected_values(text), s);
  EXPECT_TRUE(r.brho_set.empty());
  EXPECT_EQ(s[3].e, 250.0);
  EXPECT_EQ(s[3].a, 12.0);
  EXPECT_EQ(s[3].q, 6);
  EXPECT_EQ(s[3].brho, 6.347176);
}

TEST(ExpectedValues, EndMarkIsTestedAsTheNextHeader) {
  section_array s = default_sections();
  // The first block has no mass line, so the second header is what ends it. That same line still
  // has to count as a header, or section 4 would be lost.
  const std::string text = kHeader + "          02\n     <  energy   >=  1.0\n" + block("          04", "2.0", "3.0", "1.0");
  const auto r = read_expected_values(text);
  ASSERT_EQ(r.blocks.size(), 2u);
  apply_expected_values(r, s);
  EXPECT_EQ(s[2].e, 1.0);
  EXPECT_EQ(s[2].brho, 0.0);
  EXPECT_EQ(s[4].e, 2.0);
  EXPECT_EQ(s[4].q, 1);
}

TEST(ExpectedValues, LaterBlockOverwritesEarlier) {
  section_array s = default_sections();
  apply_expected_values(read_expected_values(block("          07", "100.0", "12.0", "6.0") +
                                             block("          07", "200.0", "16.0", "8.0")),
                        s);
  EXPECT_EQ(s[7].e, 200.0);
  EXPECT_EQ(s[7].a, 16.0);
  EXPECT_EQ(s[7].q, 8);
  EXPECT_DOUBLE_EQ(s[7].brho, brho_from_energy(200.0, 16.0, 8));
}

TEST(ExpectedValues, NumberLinesWithoutANumberSkipTheBlock) {
  // None of these has a number starting at offset ten: some end before it, one has a sign without
  // digits and one a letter. The digits of "0123456789" fill offsets 0 to 9 and so do not count.
  for (const std::string number : {"", "          ", "0123456789", "          -", "          x1", "12"}) {
    SCOPED_TRACE("[" + number + "]");
    section_array s = default_sections();
    const auto r = read_expected_values(block(number, "100.0", "12.0", "6.0"));
    EXPECT_TRUE(r.blocks.empty());
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0], "line 2: no section number; block skipped");
  }
}

TEST(ExpectedValues, SectionsOutsideTheThirtyChangeNothing) {
  for (const std::string number : {"          30", "          -1", "          99999999999999"}) {
    section_array s = default_sections();
    const auto r = read_expected_values(block(number, "100.0", "12.0", "6.0"));
    // The reader accepts such numbers and still returns a block; it is the applying step that
    // refuses them and leaves the note. Valid sections run from 0 to 29, so 30 is the first one
    // outside.
    ASSERT_EQ(r.blocks.size(), 1u);
    const auto a = apply_expected_values(r, s);
    EXPECT_TRUE(a.brho_set.empty());
    ASSERT_EQ(a.diagnostics.size(), 1u);
    for (int i = 0; i < kSections; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)].e, 0.0);
  }
}

TEST(ExpectedValues, LinesAreReadThroughA300ByteBuffer) {
  // 299 characters and a line break: the break alone is the next line, so
  // the header's next line is not the number.
  const std::string tail = "     <  energy   >=  1.0\n     <  mass     >=  2.0\n     <    z      >=  1.0\n";
  {
    std::string header = kHeader.substr(0, kHeader.size() - 1);
    header.resize(299, '*');
    const auto r = read_expected_values(header + "\n          08\n" + tail);
    EXPECT_TRUE(r.blocks.empty());
  }
  {
    std::string header = kHeader.substr(0, kHeader.size() - 1);
    // One character shorter than above: 298 and the line break make 299, which just fits, so the
    // next line read is the number.
    header.resize(298, '*');
    const auto r = read_expected_values(header + "\n          08\n" + tail);
    ASSERT_EQ(r.blocks.size(), 1u);
    EXPECT_EQ(r.blocks[0].section, 8);
  }
  {
    // A header beyond 299 characters of a line starts a line of its own.
    const auto r = read_expected_values(std::string(299, '-') + kHeader + "          09\n" + tail);
    ASSERT_EQ(r.blocks.size(), 1u);
    EXPECT_EQ(r.blocks[0].section, 9);
    EXPECT_EQ(r.blocks[0].line, 2);
  }
}

// A line of a block read in pieces is told; long lines outside the blocks
// are not.
TEST(ExpectedValues, BlockLinesReadInPiecesAreTold) {
  const std::string tail = "     <  energy   >=  1.0\n     <  mass     >=  2.0\n     <    z      >=  1.0\n";
  const auto said = [](int line) {
    return "line " + std::to_string(line) + ": line longer than 299 characters, read in pieces, each counted as a line";
  };
  std::string header = kHeader.substr(0, kHeader.size() - 1);
  header.resize(299, '*');
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {std::string(400, '-') + "\n" + kHeader + "          08\n" + tail, {}},
      {header + "\n          08\n" + tail, {said(1), "line 2: no section number; block skipped"}},
      {kHeader + "          08\n     <  energy   >=  1.0" + std::string(300, ' ') + "\n" +
           "     <  mass     >=  2.0\n",
       {said(3), "line 1: block of section 8 at the end of the file before its z line"}},
  };
  for (const auto& [text, told] : cases) {
    const auto r = read_expected_values(text);
    EXPECT_EQ(r.diagnostics, told) << text.substr(0, 60);
  }
}

TEST(ExpectedValues, EndOfFileInsideABlockKeepsItsValues) {
  section_array s = default_sections();
  // The mass line has no line break at its end and is still read in full.
  const auto r = read_expected_values(kHeader + "          11\n     <  energy   >=  5.5\n     <  mass     >=  4.0");
  apply_expected_values(r, s);
  EXPECT_EQ(s[11].e, 5.5);
  EXPECT_EQ(s[11].a, 4.0);
  EXPECT_EQ(s[11].brho, 0.0);
  ASSERT_EQ(r.diagnostics.size(), 1u);
  EXPECT_EQ(r.diagnostics[0], "line 1: block of section 11 at the end of the file before its z line");
  // A header with nothing after it gives no block at all.
  EXPECT_TRUE(read_expected_values(kHeader).blocks.empty());
  EXPECT_TRUE(read_expected_values("").blocks.empty());
}

}  // namespace
