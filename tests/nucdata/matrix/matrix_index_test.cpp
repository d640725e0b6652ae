/*
 * Pins the numbering and unit rules of the transfer-matrix tables. A product of up to five of the
 * six variables x, a, y, b, p, t has one index, counted from 1 degree by degree, with 0 meaning no
 * such product. That index addresses the entries of a row, chooses the scale factor and is the
 * target of the TRANSPORT, GICO and GIOS term tables. The Sigisi tests go one step further and
 * check how GIOS blocks are combined into rows, using `place` to start from zeroed blocks and
 * rows.
 */
#include "nucdata/matrix_index.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(MonomialIndex, NumbersDegreeByDegree) {
  const std::vector<std::pair<int, std::string>> known = {
      {1, "x"},    {5, "p"},    {6, "t"},    {7, "xx"},   {12, "xt"},     {13, "aa"},
      {27, "tt"},  {28, "xxx"}, {35, "xay"}, {49, "aaa"}, {83, "ttt"},    {84, "xxxx"},
      {209, "tttt"}, {210, "xxxxx"}, {461, "ttttt"}};
  for (const auto& [i, name] : known) EXPECT_EQ(monomial_name(i), name) << i;
  EXPECT_EQ(monomial_name(0), "");
  EXPECT_EQ(monomial_name(462), "");
  // Round trip over every index.
  for (int i = 1; i <= kMonomials; ++i) {
    std::vector<int> factors;
    // The position of a letter in this string is its factor number, 0 for x up to 5 for t, so the
    // string must keep the order of the index.
    for (char c : monomial_name(i)) factors.push_back(std::string("xaybpt").find(c));
    EXPECT_EQ(monomial_index(factors), i);
  }
  EXPECT_EQ(monomial_index({CT, CX}), 12);  // order of factors does not matter
  EXPECT_EQ(monomial_index({}), 0);
  EXPECT_EQ(monomial_index({0, 0, 0, 0, 0, 0}), 0);
  EXPECT_EQ(monomial_index({6}), 0);
}

// The factor of a product is the product of its variables' factors: 100 for x, 1000 for a, hence
// 100 * 1000 for xa.
TEST(ScaleFactor, PerFactor) {
  EXPECT_EQ(f(1), 100.0);
  EXPECT_EQ(f(2), 1000.0);
  EXPECT_EQ(f(8), 100000.0);   // xa
  EXPECT_EQ(f(83), 1000000.0);  // ttt
  EXPECT_EQ(f(74), 1e9);        // bbb
  testing::internal::CaptureStdout();
  EXPECT_EQ(f(0), 1.0);
  EXPECT_EQ(f(462), 1.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "siconv: i is not in table.  i = 0\nsiconv: i is not in table.  i = 462\n");
}

TEST(Siconv, MetresAndRadiansToCentimetresAndMilliradians) {
  matrix_rows rows;
  for (auto& r : rows) r.assign(84, 1.0);
  siconv(rows, 83);
  // An entry is multiplied by the factor of its row and divided by that of its monomial: 1 * 100 /
  // 1000.
  EXPECT_DOUBLE_EQ(rows[1][2], 0.1);   // x|a
  EXPECT_DOUBLE_EQ(rows[2][1], 10.0);  // a|x
  EXPECT_DOUBLE_EQ(rows[1][1], 1.0);
  EXPECT_DOUBLE_EQ(rows[6][25], 0.01);  // t|pp
  EXPECT_EQ(rows[0][1], 1.0);           // row 0 untouched
  EXPECT_EQ(rows[1][0], 1.0);           // entry 0 untouched
}

TEST(Siconv, StaysWithinShortRows) {
  matrix_rows rows;
  for (auto& r : rows) r.assign(10, 1.0);
  // The limit of 461 exceeds the ten entries of each row, so the conversion has to stop at the
  // row's own size.
  siconv(rows, 461);
  EXPECT_DOUBLE_EQ(rows[1][9], 1.0 * 100 / 1e4);  // x|xy
}

TEST(TransportCodes, Table) {
  const std::vector<std::pair<int, int>> known = {
      {1, 1},   {4, 4},   {5, 6},   {6, 5},   {11, 7},  {15, 12}, {16, 11},
      {55, 27}, {56, 26}, {66, 25}, {111, 28}, {555, 83}, {566, 81}, {666, 80}};
  for (const auto& [code, index] : known) EXPECT_EQ(ar(code), index) << code;
  int valid = 0;
  for (int i = -5; i <= 1000; ++i)
    if (ar(i) != 0) ++valid;
  // 6 + 21 + 56 products of degree one to three: one code each, with digits that never fall.
  EXPECT_EQ(valid, 83);
}

// Refused are digits outside 1 to 6, falling digits as in 21 and 654, and codes of four digits.
TEST(TransportCodes, UnknownCodesAreNotFatal) {
  for (int code : {7, 21, 0, -1, 10, 100, 667, 1111, 654}) EXPECT_EQ(ar(code), 0) << code;
}

TEST(GicoTerms, SwapsPathLengthAndDeviation) {
  const std::vector<std::pair<int, int>> known = {
      {1, 1},   {4, 4},   {5, 6},   {6, 5},   {11, 12}, {12, 11}, {16, 17},
      {20, 21}, {23, 24}, {25, 27}, {27, 25}, {26, 26}, {80, 83}, {83, 80},
      {81, 82}, {82, 81}, {84, 84}, {100, 100}, {461, 461}};
  for (const auto& [line, index] : known) EXPECT_EQ(gicoar(line), index) << line;
  // Exchanging p and t twice restores the term, so the mapping is its own inverse.
  for (int i = 1; i <= 83; ++i) EXPECT_EQ(gicoar(gicoar(i)), i);
}

void gicoar_to_stderr(int i) {
  std::fflush(stdout);
  // Death tests match only what reaches stderr, while the message goes to stdout; the flush comes
  // first so that text already buffered stays on the old stdout.
  dup2(2, 1);
  gicoar(i);
}

TEST(GicoTermsDeathTest, OutsideTheTableEndsTheProcess) {
  EXPECT_EXIT(gicoar_to_stderr(462), ::testing::ExitedWithCode(184),
              "gicosyar: i not in table.  i = 462");
  EXPECT_EXIT(gicoar_to_stderr(0), ::testing::ExitedWithCode(184),
              "gicosyar: i not in table.  i = 0");
}

TEST(GiosTerms, GroupsAsListed) {
  EXPECT_STREQ(gios_term(1), "x");
  EXPECT_STREQ(gios_term(19), "bb");
  EXPECT_STREQ(gios_term(20), "yx");
  EXPECT_STREQ(gios_term(27), "bd");
  EXPECT_STREQ(gios_term(59), "dbb");
  EXPECT_STREQ(gios_term(61), "yxa");
  EXPECT_STREQ(gios_term(83), "bbb");
  EXPECT_STREQ(gios_term(84), "");
  for (int i = 1; i <= 83; ++i) {
    const std::size_t d = std::string(gios_term(i)).size();
    EXPECT_EQ(d, i <= 6 ? 1u : i <= 27 ? 2u : 3u) << i;
  }
}

struct placed {
  matrix_rows rows;
};

placed place(const std::vector<std::pair<int, double>>& b1,
             const std::vector<std::pair<int, double>>& b2,
             const std::vector<std::pair<int, double>>& b3, double length) {
  gios_blocks g;
  for (auto& b : g) b.assign(84, 0.0);
  for (auto [i, v] : b1) g[1][i] = v;
  for (auto [i, v] : b2) g[2][i] = v;
  for (auto [i, v] : b3) g[3][i] = v;
  placed p;
  for (auto& r : p.rows) r.assign(84, 0.0);
  sigisi(g, p.rows, length);
  return p;
}

int idx(std::vector<int> f) { return monomial_index(f); }

TEST(Sigisi, WorkedPlacementOfRowX) {
  // x = 1.5, a = 0.2, l = 7, d = 0.3, dd = 0.01.
  const placed p = place({{1, 1.5}, {2, 0.2}, {3, 7.0}, {4, 0.3}, {16, 0.01}}, {}, {}, 2.0);
  const auto& x = p.rows[1];
  EXPECT_DOUBLE_EQ(x[idx({CX})], 1.5);
  EXPECT_DOUBLE_EQ(x[idx({CA})], 0.2);
  // The numbers are those of putting 2p + p*p for d: 0.3 * (2p + p*p) + 0.01 * (2p + p*p)^2 gives
  // 0.6 p, 0.34 p*p and 0.04 p*p*p.
  EXPECT_DOUBLE_EQ(x[idx({CP})], 0.6);
  EXPECT_DOUBLE_EQ(x[idx({CP, CP})], 0.3 + 4 * 0.01);
  EXPECT_DOUBLE_EQ(x[idx({CP, CP, CP})], 4 * 0.01);
  EXPECT_EQ(x[idx({CT})], 0.0);  // nothing from l
  for (double v : p.rows[CP + 1]) EXPECT_EQ(v, 0.0);
}

TEST(Sigisi, RowTFromBlockThreeWithCorrections) {
  const double L = 1.25;
  // x 0.3, a 0.02, d 0.5, xd 0.1, dd 0.2, and a degree-3 term that row t ignores.
  const placed p = place({}, {}, {{1, 0.3}, {2, 0.02}, {4, 0.5}, {10, 0.1}, {16, 0.2}, {28, 9.0}}, L);
  const auto& t = p.rows[6];
  EXPECT_DOUBLE_EQ(t[idx({CX})], -0.3);
  EXPECT_DOUBLE_EQ(t[idx({CP})], -2 * 0.5 - L);
  EXPECT_DOUBLE_EQ(t[idx({CX, CP})], -0.2 - 0.3);
  EXPECT_DOUBLE_EQ(t[idx({CA, CP})], -0.02);
  // Comes to -1.3 - 2.25 + 1.25 = -2.3: the length enters t|p but must not carry over into t|pp,
  // so it is added back.
  EXPECT_DOUBLE_EQ(t[idx({CP, CP})], -(0.5 + 4 * 0.2) + (-2 * 0.5 - L) + L);
  EXPECT_EQ(t[idx({CX, CX, CX})], 0.0);
}

TEST(Sigisi, GroupsBAndCFillRowsYAndB) {
  // Block 1: y, yd, ydd, bxx, dyb (group A: row x); block 2: b, bd, bdd, bad.
  const placed p = place({{5, 2.0}, {23, 0.5}, {69, 0.25}, {73, 3.0}, {58, 0.7}},
                         {{6, 1.5}, {27, 0.4}, {82, 0.1}, {79, 0.6}}, {}, 0.0);
  const auto& y = p.rows[3];
  const auto& b = p.rows[4];
  EXPECT_DOUBLE_EQ(y[idx({CY})], 2.0);
  EXPECT_DOUBLE_EQ(y[idx({CY, CP})], 1.0);
  EXPECT_DOUBLE_EQ(y[idx({CY, CP, CP})], 0.5 + 4 * 0.25);
  EXPECT_DOUBLE_EQ(y[idx({CX, CX, CB})], 3.0);
  EXPECT_DOUBLE_EQ(p.rows[1][idx({CY, CB, CP})], 1.4);  // ybp <- 2 dyb
  EXPECT_DOUBLE_EQ(b[idx({CB})], 1.5);
  EXPECT_DOUBLE_EQ(b[idx({CB, CP})], 0.8);
  EXPECT_DOUBLE_EQ(b[idx({CB, CP, CP})], 0.4 + 4 * 0.1);
  EXPECT_DOUBLE_EQ(b[idx({CA, CB, CP})], 1.2);  // abp <- 2 bad
}

TEST(Sigisi, ShortBlocksPlaceNothing) {
  gios_blocks g;
  for (auto& b : g) b.assign(10, 1.0);
  matrix_rows rows;
  for (auto& r : rows) r.assign(84, 0.0);
  // Entries 1 to 9 do exist and the length is not zero, yet a block below full size leaves even
  // t|p at zero.
  sigisi(g, rows, 1.0);
  for (const auto& r : rows)
    for (double v : r) EXPECT_EQ(v, 0.0);
}

}  // namespace
