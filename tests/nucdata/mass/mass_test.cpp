// Mass tables and the mass lookup: the AME2003 file, the older "masswbn"
// table, the fallback on the droplet formula, bad input and the golden dumps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "mass_support.h"

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

const std::string kNotInAme = "The nucleus(Z=%d A=%d) is not in AME2003, used Myers formula instead. \n";

std::string not_in_ame(int z, int a) {
  char buf[128];
  std::snprintf(buf, sizeof buf, kNotInAme.c_str(), z, a);
  return buf;
}

// A line in the AME2003 layout: N, Z and A in i5 fields from byte 4, the
// atomic mass as whole u at byte 95 (i4) and micro-u from byte 99.
std::string ame_line(int n, int z, int a, const std::string& whole, const std::string& micro) {
  // The head takes 4 + 3 * 5 = 19 bytes, which is why the garbled cases below join their own start
  // to good.substr(19).
  char head[32];
  std::snprintf(head, sizeof head, "   0%5d%5d%5d", n, z, a);
  std::string line = head;
  line += " Xx         1234.56789    0.00100   7000.000    0.000 B-   1000.000    0.100";
  line.resize(95, ' ');
  std::string w = whole;
  // A short whole part is right-aligned, so 12 becomes two blanks and 12. A longer one is not cut
  // and pushes the micro-u to the right, as in the overflow case.
  if (w.size() < 4) w.insert(0, 4 - w.size(), ' ');
  line += w + " " + micro + "    0.00100";
  return line + "\n";
}
std::string ame_line(int n, int z, int a, int whole, const std::string& micro) {
  return ame_line(n, z, a, std::to_string(whole), micro);
}

// The tables are process-wide, so they are emptied on both sides of a test: a table left behind
// would answer the next test's lookups, and bldlist() keeps a list that is already filled.
class MassTables : public testing::Test {
 protected:
  void SetUp() override { reset_mass_tables(); }
  void TearDown() override { reset_mass_tables(); }
};

// ----------------------------------------------------------- AME2003 --

class Ame2003 : public MassTables {
 protected:
  void SetUp() override {
    MassTables::SetUp();
    const std::string dir = mass_table_dir();
    CaptureStdout();
    ASSERT_TRUE(load_mass_tables(dir));
    ASSERT_EQ(GetCapturedStdout(), "Reading mass table AME 2003.\n");
    // 2 stands for AME2003, 1 for the older table (see OlderTableAnswersFromItsBlocks); the second
    // flag is what lets audi_mass() find anything.
    ASSERT_EQ(i_sel_mass_table, 2);
    ASSERT_EQ(i_read_audi_table, 1);
  }
};

TEST_F(Ame2003, TabulatedNucleiComeFromTheTable) {
  // The expected masses repeat the two fields of the file, whole u plus micro-u / 1e6. The whole
  // part need not be A: for Z = 82, A = 208 it is 207, giving 207.976652071.
  struct {
    int z, a;
    double mass;
  } const cases[] = {
      {6, 12, 12.0},
      {92, 238, 238.0 + 50788.247 / 1e6},
      {1, 1, 1.0 + 7825.03207 / 1e6},
      {0, 1, 1.0 + 8664.91574 / 1e6},  // Z = 0 is an ordinary row
      {82, 208, 207.0 + 976652.071 / 1e6},
      {3, 3, 3.0 + 30775.0 / 1e6},        // estimated value, "030775#"
      {118, 293, 293.0 + 214670.0 / 1e6},  // last line of the file
  };
  CaptureStdout();
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(simass(c.z, c.a), c.mass) << c.z << " " << c.a;
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(simass(6, 12), 12.0);
  EXPECT_NEAR(simass(92, 238), 238.050788247, 1e-12);
}

TEST_F(Ame2003, RealFileLoadsEveryNuclideLine) {
  diagnostics diag;
  const audi_table t = read_audi_text(read_test_file(data_dir() + "/MASS_EXP.MAS03"), diag);
  EXPECT_EQ(t.nuclides, 3179);
  EXPECT_TRUE(diag.empty()) << diag.front();
}

TEST_F(Ame2003, MissingNucleusIsAnnouncedOnceAndCached) {
  // The formula gives a mass excess in MeV; dividing by kMevPerU and adding A turns it into a mass
  // in u.
  const double expected = 200 + mymass(50, 200) / kMevPerU;
  ASSERT_EQ(audi_mass(50, 200), kAudiAbsent);
  CaptureStdout();
  const double first = simass(50, 200);
  EXPECT_EQ(GetCapturedStdout(), not_in_ame(50, 200));
  EXPECT_DOUBLE_EQ(first, expected);
  CaptureStdout();
  // The first lookup stored its result, so the second finds it like a tabulated mass: the same
  // value, no message.
  EXPECT_EQ(simass(50, 200), first);
  EXPECT_EQ(GetCapturedStdout(), "");
}

TEST_F(Ame2003, NegativeNIsAbsentAndNeverStored) {
  // N = 9 - 10 = -1 lies outside the store, though Z and A are both below the limits the message
  // names. The refused store is reported in each round because nothing was cached.
  const std::string range = "setmymass: z(10) and a(9) should be smaller than 150 and 400, respectively.";
  for (int round = 0; round < 2; ++round) {
    CaptureStdout();
    const double m = simass(10, 9);
    EXPECT_EQ(GetCapturedStdout(), not_in_ame(10, 9) + range);
    EXPECT_TRUE(std::isnan(m));  // the formula has no value for A < Z
  }
}

TEST_F(Ame2003, NucleiBeyondTheStoreAreComputedEveryTime) {
  // Z = 150 lies outside the store: announced at every request.
  const std::string range = "setmymass: z(150) and a(400) should be smaller than 150 and 400, respectively.";
  for (int round = 0; round < 2; ++round) {
    CaptureStdout();
    const double m = simass(150, 400);
    EXPECT_EQ(GetCapturedStdout(), not_in_ame(150, 400) + range);
    EXPECT_DOUBLE_EQ(m, 400 + mymass(150, 400) / kMevPerU);
  }
}

// --------------------------------------------- AME2003 store, edges --

TEST_F(MassTables, StoreEdgesAreLookedUp) {
  // The store covers Z from 0 to 149 and N from 0 to 249. The first three lines lie on its
  // corners, the last two are one step outside and leave one message each. The first mass is 398 +
  // 123456.0 / 1e6 = 398.123456.
  const std::string text = ame_line(249, 149, 398, 398, "123456.0") + ame_line(0, 149, 149, 149, "1.0") +
                           ame_line(249, 0, 249, 249, "2.0") + ame_line(250, 10, 260, 260, "3.0") +
                           ame_line(10, 150, 160, 160, "4.0");
  diagnostics diag;
  mass_audi = read_audi_text(text, diag);
  // Reading from text does not set the flag, so it is set by hand; without it audi_mass() finds
  // nothing, as the next test shows.
  i_read_audi_table = 1;
  EXPECT_EQ(mass_audi.nuclides, 3);
  EXPECT_DOUBLE_EQ(audi_mass(149, 398), 398.123456);
  EXPECT_DOUBLE_EQ(audi_mass(149, 149), 149.000001);
  EXPECT_DOUBLE_EQ(audi_mass(0, 249), 249.000002);
  EXPECT_EQ(audi_mass(10, 260), kAudiAbsent);  // N = 250
  EXPECT_EQ(audi_mass(150, 160), kAudiAbsent);  // Z = 150
  EXPECT_EQ(audi_mass(-1, 5), kAudiAbsent);
  EXPECT_EQ(audi_mass(5, 4), kAudiAbsent);
  EXPECT_EQ(diag.size(), 2u);
}

TEST_F(MassTables, NothingIsFoundBeforeTheFileWasRead) {
  diagnostics diag;
  mass_audi = read_audi_text(ame_line(6, 6, 12, 12, "0.0"), diag);
  EXPECT_EQ(audi_mass(6, 12), kAudiAbsent);
  i_read_audi_table = 1;
  EXPECT_EQ(audi_mass(6, 12), 12.0);
}

TEST_F(MassTables, MissingFileLeavesTheStoreEmpty) {
  diagnostics diag;
  mass_audi = read_audi_text(ame_line(6, 6, 12, 12, "0.0"), diag);
  EXPECT_EQ(read_audi_table("/nonexistent/MASS_EXP.MAS03"), -1);
  EXPECT_EQ(i_read_audi_table, 0);
  // Set by hand so that the lookup gets past the flag: the entry stored above must be gone, not
  // merely hidden.
  i_read_audi_table = 1;
  EXPECT_EQ(audi_mass(6, 12), kAudiAbsent);
}

TEST_F(MassTables, SetmymassStoresInsideTheStoreOnly) {
  i_read_audi_table = 1;
  CaptureStdout();
  setmymass(149, 398, 398.5);
  setmymass(0, 0, 0.5);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(audi_mass(149, 398), 398.5);
  EXPECT_EQ(audi_mass(0, 0), 0.5);
  CaptureStdout();
  // A = 399 is below 400, but N = 399 - 149 = 250 is one past the last N. The messages carry no
  // line end, so two of them run together in the output.
  setmymass(149, 399, 1.0);
  setmymass(-1, 3, 1.0);
  EXPECT_EQ(GetCapturedStdout(),
            "setmymass: z(149) and a(399) should be smaller than 150 and 400, respectively."
            "setmymass: z(-1) and a(3) should be smaller than 150 and 400, respectively.");
}

// Lines that the reader must survive: each loads what is valid in it.
TEST_F(MassTables, BadAmeLinesLoadOnlyWhatIsValid) {
  const std::string good = ame_line(6, 6, 12, 12, "000000.0");
  const std::string binary("\x01\xff\x00\x7f\x80 \t\r\n\x00\x00\n", 12);
  // stored and c12 are checked apart because they can disagree: a line with a zero or negative
  // mass counts as loaded, yet its nucleus is still absent. The micro-u text is read as a number,
  // so 1.5e3 gives 12 + 1500 / 1e6 = 12.0015. With 155 bytes in front, the first 255-byte piece
  // takes only 100 bytes of the good line, and the rest starts at its micro-u.
  struct {
    const char* what;
    std::string text;
    int stored;
    double c12;  // mass found for (6, 12) afterwards
  } const cases[] = {
      {"empty", "", 0, kAudiAbsent},
      {"only line ends", "\n\n\n", 0, kAudiAbsent},
      {"short line", "   0    6    6   12 C\n", 0, kAudiAbsent},
      {"mass field cut", good.substr(0, 97) + "\n", 0, kAudiAbsent},
      {"micro-u missing", good.substr(0, 99) + "\n", 0, kAudiAbsent},
      {"garbled N", "   0    x    6   12" + good.substr(19), 0, kAudiAbsent},
      {"garbled mass", ame_line(6, 6, 12, "ab", "000000.0"), 0, kAudiAbsent},
      {"mass without digits", ame_line(6, 6, 12, 12, "#"), 0, kAudiAbsent},
      {"estimated mass", ame_line(6, 6, 12, 12, "000001#"), 1, 12.000001},
      {"exponent", ame_line(6, 6, 12, 12, "1.5e3"), 1, 12.0015},
      {"sign", ame_line(6, 6, 12, 12, "+2.0"), 1, 12.000002},
      {"mass overflowing a double", ame_line(6, 6, 12, 12, "1e999"), 0, kAudiAbsent},
      {"whole part overflowing an int", ame_line(6, 6, 12, "99999999999", "0.0"), 0, kAudiAbsent},
      {"N overflowing an int", "   099999999999999999999" + good.substr(19), 0, kAudiAbsent},
      {"negative N", ame_line(-6, 6, 0, 12, "0.0"), 0, kAudiAbsent},
      {"negative mass counts as absent", ame_line(6, 6, 12, -12, "0.0"), 1, kAudiAbsent},
      {"zero mass counts as absent", ame_line(6, 6, 12, 0, "0.0"), 1, kAudiAbsent},
      {"NUL before the mass", good.substr(0, 90) + std::string(1, '\0') + good.substr(91), 0, kAudiAbsent},
      {"binary bytes then a good line", binary + good, 1, 12.0},
      {"no final line end", good.substr(0, good.size() - 1), 1, 12.0},
      {"CR LF line end", good.substr(0, good.size() - 1) + "\r\n", 1, 12.0},
      // A line is read 255 bytes at a time: what follows is a line of its own.
      {"overlong line, junk after a good start", good.substr(0, good.size() - 1) + std::string(300, 'z') + "\n", 1,
       12.0},
      {"overlong line, good line after 255 bytes", std::string(255, 'y') + good, 1, 12.0},
      {"overlong line, the cut rest is a line of its own", std::string(155, 'y') + good, 0, kAudiAbsent},
      {"very long line", std::string(100000, '9') + "\n" + good, 1, 12.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    diagnostics diag;
    mass_audi = read_audi_text(c.text, diag);
    i_read_audi_table = 1;
    EXPECT_EQ(mass_audi.nuclides, c.stored);
    EXPECT_EQ(audi_mass(6, 12), c.c12);
  }
}

TEST_F(MassTables, HeaderLinesAreSkippedAndNuclideLinesLoaded) {
  // The fixture holds the file's whole header and 28 nuclide lines.
  diagnostics diag;
  const audi_table t = read_audi_text(read_file(fixture("y_ame_excerpt.mas")), diag);
  EXPECT_EQ(t.nuclides, 28);
  EXPECT_TRUE(diag.empty());
}

// ---------------------------------------------------------- masswbn --

TEST_F(MassTables, OlderTableAnswersFromItsBlocks) {
  scratch_dir d;
  // A block is Z, first A and last A, then one excess in MeV for each A; line ends count only as
  // blanks. The second block covers A from 10 to 14, hence 5 values, and its vector has 6 entries
  // because entry 0 is unused.
  d.file("masswbn", "1 1 3\n 7.28897 13.13572\n 14.94980\n"
                    "6 10 14  15.699 10.650 5.0 3.125 0.0\n"
                    "8 14 16\n 8.00746 2.85560 -4.73700\n");
  CaptureStdout();
  EXPECT_TRUE(load_mass_tables(d.dir()));
  EXPECT_EQ(GetCapturedStdout(), "Reading old mass table masswbn.\n");
  ASSERT_EQ(i_sel_mass_table, 1);
  ASSERT_EQ(p_mass.size(), 3u);
  EXPECT_EQ(p_mass[1].z, 6);
  EXPECT_EQ(p_mass[1].a_1st, 10);
  EXPECT_EQ(p_mass[1].no_ncl, 5);
  EXPECT_EQ(p_mass[1].ncldata.size(), 6u);

  CaptureStdout();
  // A = 2 is the second value of the block that starts at A = 1, so the excess is 13.13572.
  // simass() returns a mass in u, masdef() the excess itself.
  EXPECT_DOUBLE_EQ(simass(1, 2), 2 + 13.13572 / kMevPerU);
  EXPECT_DOUBLE_EQ(simass(8, 16), 16 + -4.737 / kMevPerU);
  EXPECT_DOUBLE_EQ(masdef(1, 3), 14.9498);
  // (6, 12) is the unit, whatever the file holds for it.
  EXPECT_EQ(simass(6, 12), 12.0);
  // A tabulated 0.0 counts as missing.
  EXPECT_DOUBLE_EQ(simass(6, 14), 14 + mymass(6, 14) / kMevPerU);
  // Outside a block, and beyond the last element.
  EXPECT_DOUBLE_EQ(simass(1, 4), 4 + mymass(1, 4) / kMevPerU);
  EXPECT_DOUBLE_EQ(simass(50, 120), 120 + mymass(50, 120) / kMevPerU);
  // Z above 125 is never looked up.
  EXPECT_EQ(masdef(126, 300), 0.0);
  EXPECT_DOUBLE_EQ(simass(126, 300), 300 + mymass(126, 300) / kMevPerU);
  // No messages from the older table.
  EXPECT_EQ(GetCapturedStdout(), "");
}

TEST_F(MassTables, OlderTableLookupLimits) {
  diagnostics diag;
  // An excess of 0.0 means not tabulated, so simass() cannot tell it from a zero in the file and
  // uses the formula for both.
  const mass_list list = read_masswbn_text("1 1 2 7.0 13.0\n3 5 7 11.0 12.0 13.0\n", "masswbn", diag).blocks;
  EXPECT_EQ(masswbn_excess(list, 1, 1), 7.0);
  EXPECT_EQ(masswbn_excess(list, 3, 7), 13.0);
  EXPECT_EQ(masswbn_excess(list, 0, 1), 0.0);
  EXPECT_EQ(masswbn_excess(list, -1, 1), 0.0);
  EXPECT_EQ(masswbn_excess(list, 3, 2), 0.0);   // A below Z
  EXPECT_EQ(masswbn_excess(list, 3, 4), 0.0);   // below the block
  EXPECT_EQ(masswbn_excess(list, 3, 8), 0.0);   // above the block
  EXPECT_EQ(masswbn_excess(list, 4, 6), 0.0);   // beyond the last block
  // No block for Z = 2: the block of Z = 3 holds other nuclei.
  EXPECT_EQ(masswbn_excess(list, 2, 5), 0.0);
  EXPECT_EQ(masswbn_excess(list, 3, 2147483647), 0.0);
  EXPECT_EQ(masswbn_excess({}, 1, 1), 0.0);
}

TEST_F(MassTables, BlocksOutOfOrderStopTheReading) {
  scratch_dir d;
  // Z must rise strictly from block to block. The second block for Z = 2 stops the reading, so the
  // valid block for Z = 3 after it is not loaded either, and A = 4 is answered from the first Z =
  // 2 block.
  const std::string path = d.file("masswbn", "1 1 2 7.0 13.0\n2 3 4 14.9 2.4\n2 5 6 11.3 17.5\n3 6 7 14.0 14.9\n");
  CaptureStdout();
  bldlist(path, &p_mass);
  EXPECT_EQ(GetCapturedStdout(), "file ===> " + path +
                                     "\nerror, element data not in order, i/o stopped last element processed: z=  2\n");
  ASSERT_EQ(p_mass.size(), 2u);
  EXPECT_EQ(p_mass[0].z, 1);
  EXPECT_EQ(p_mass[1].z, 2);
  EXPECT_EQ(masdef(2, 4), 2.4);
}

TEST_F(MassTables, BldlistKeepsAListThatIsAlreadyThere) {
  scratch_dir d;
  const std::string first = d.file("a", "1 1 1 7.0\n");
  const std::string second = d.file("b", "2 4 4 2.4\n");
  bldlist(first, &p_mass);
  // Changes nothing, because the list is no longer empty; loading another table needs p_mass
  // cleared first.
  bldlist(second, &p_mass);
  ASSERT_EQ(p_mass.size(), 1u);
  EXPECT_EQ(p_mass[0].z, 1);
}

TEST_F(MassTables, BadOlderTablesLoadWhatIsValid) {
  // A header that cannot be read ends the table quietly, while a block with bad or missing values
  // leaves a message. The number of values is last A - first A + 1: 1 1 0 gives 0, an empty block
  // that is accepted, and 2 5 3 gives -1, which stops the reading. The widest block would hold
  // 2^32 values, more than an int can count.
  struct {
    const char* what;
    std::string text;
    std::vector<int> no_ncl;  // per stored block
    bool message;
  } const cases[] = {
      {"empty", "", {}, false},
      {"blanks only", " \n\t\r\n", {}, false},
      {"header cut short", "1 1", {}, false},
      {"header not integers", "1 1.5 3 7.0\n", {}, false},
      {"text after the last block", "1 1 1 7.0\nend of table\n", {1}, false},
      {"values end at end of file", "1 1 3 7.0 13.0", {2}, true},
      {"value that is no number", "1 1 3 7.0 x 14.9\n2 3 3 14.9\n", {1}, true},
      {"value overflowing a double", "1 1 2 7.0 1e999\n", {1}, true},
      {"amax below amin", "1 1 1 7.0\n2 5 3 1.0\n", {1}, true},
      {"no values", "1 1 0\n2 3 3 14.9\n", {0, 1}, false},
      {"huge block declared", "1 1 2000000000 7.0 13.0\n", {2}, true},
      {"header overflowing an int", "1 1 99999999999 7.0\n", {}, false},
      {"widest block", "1 -2147483648 2147483647 7.0\n", {1}, true},
      {"binary bytes", std::string("1 1 2 7.0 \x00\x01 13.0\xff", 18), {1}, true},
      {"signs and exponents", "+1 1 3 -7.0 +1.3E1 .5\n", {3}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    diagnostics diag;
    const masswbn_table t = read_masswbn_text(c.text, "masswbn", diag);
    EXPECT_EQ(t.alloc_error, masswbn_alloc_error::none);
    ASSERT_EQ(t.blocks.size(), c.no_ncl.size());
    for (std::size_t i = 0; i < t.blocks.size(); ++i) {
      EXPECT_EQ(t.blocks[i].no_ncl, c.no_ncl[i]);
      // Sized by the values read, not by the count declared: the block that declares 2000000000
      // ends up with 3 entries.
      EXPECT_EQ(t.blocks[i].ncldata.size(), static_cast<std::size_t>(c.no_ncl[i]) + 1);
    }
    EXPECT_EQ(diag.size(), c.message ? 1u : 0u);
    for (const std::string& m : diag) EXPECT_EQ(m.rfind("file ===> masswbn\nerror, element data ", 0), 0u) << m;
  }
}

TEST_F(MassTables, IncompleteBlockKeepsTheValuesRead) {
  diagnostics diag;
  // The second block declares 6 - 3 + 1 = 4 values, but n/a stops it after two. A = 4 keeps its
  // 2.4, and the 17.6 after the bad text is not taken for A = 5 or 6.
  const masswbn_table t = read_masswbn_text("1 1 2 7.0 13.0\n2 3 6 14.9 2.4 n/a 17.6\n", "masswbn", diag);
  ASSERT_EQ(t.blocks.size(), 2u);
  EXPECT_EQ(masswbn_excess(t.blocks, 2, 4), 2.4);
  EXPECT_EQ(masswbn_excess(t.blocks, 2, 5), 0.0);
  EXPECT_EQ(masswbn_excess(t.blocks, 2, 6), 0.0);
  ASSERT_EQ(diag.size(), 1u);
  EXPECT_EQ(diag[0], "file ===> masswbn\nerror, element data incomplete, i/o stopped last element processed: z=  2\n");
}

TEST_F(MassTables, LoadingPrefersAme2003) {
  scratch_dir d;
  // The mass is not exactly 12 because the older table would return 12.0 for (6, 12) whatever it
  // holds; 12.000005 can come only from the AME2003 file.
  d.file("MASS_EXP.MAS03", ame_line(6, 6, 12, 12, "5.0"));
  d.file("masswbn", "6 12 12 1.0\n");
  CaptureStdout();
  EXPECT_TRUE(load_mass_tables(d.dir()));
  EXPECT_EQ(GetCapturedStdout(), "Reading mass table AME 2003.\n");
  EXPECT_EQ(i_sel_mass_table, 2);
  EXPECT_TRUE(p_mass.empty());
  EXPECT_DOUBLE_EQ(simass(6, 12), 12.000005);
}

// ----------------------------------------------------------- golden --

std::string dump_fixture(const std::string& name) {
  const std::string text = read_file(fixture(name));
  diagnostics diag;
  std::string out;
  // The name picks the reader. The dot matters: y_masswbn.txt contains mas but not .mas and goes
  // to the older table's reader.
  if (name.find(".mas") != std::string::npos)
    out = dump_audi_table(read_audi_text(text, diag));
  else
    out = dump_masswbn(read_masswbn_text(text, "masswbn", diag));
  out += "diagnostics " + std::to_string(diag.size()) + "\n";
  // A line end is added only where the message lacks one, so each message starts on a line of its
  // own in the dump.
  for (const std::string& d : diag) out += d + (d.empty() || d.back() != '\n' ? "\n" : "");
  return out;
}

TEST(MassGolden, FixtureDumps) {
  const char* const fixtures[] = {"y_ame_excerpt.mas", "n_ame_garbled.mas", "y_masswbn.txt",
                                  "n_masswbn_out_of_order.txt", "n_masswbn_incomplete.txt"};
  const bool regenerate = regenerate_golden();
  for (const char* name : fixtures) {
    SCOPED_TRACE(name);
    const std::string got = dump_fixture(name);
    const std::string golden = fixture(std::string(name) + ".dump");
    // Regenerating writes the dumps and compares nothing, so the test then passes whatever the
    // readers return.
    if (regenerate) {
      write_file(golden, got);
      continue;
    }
    const std::string want = read_file(golden);
    EXPECT_EQ(got, want) << golden_diff(golden, got);
  }
}

}  // namespace
