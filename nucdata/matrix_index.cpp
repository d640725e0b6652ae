/*
 * Builds the table of all monomials at compile time and translates other numberings into it. Each
 * translation reduces a foreign code or term to a list of coordinates and passes it to
 * monomial_index, which sorts the list and looks up its base-7 code. The reverse tables, from
 * index to factors, serve the names, the unit factors and the GICO mapping. The GIOS term list is
 * kept apart, because its order and its letters l and d differ, and sigisi expands each term into
 * one or more monomials before adding it to the map. Nothing here keeps state between calls.
 */
#include "nucdata/matrix_index.h"

#include <algorithm>
#include <utility>
#include <cstdint>
#include <cstdio>

#include "nucdata/kolvar_abort.h"

namespace {

constexpr int kMaxDegree = 5;
constexpr int kCodes = 7 * 7 * 7 * 7 * 7;  // base-7 code of a sorted factor list
constexpr char kLetters[] = "xaybpt";

struct monomial_tables {
  // Slots beyond the degree hold -1; entry 0 stands for no monomial.
  std::array<std::array<std::int8_t, kMaxDegree>, kMonomials + 1> factors{};
  std::array<std::int8_t, kMonomials + 1> degree{};
  std::array<std::uint16_t, kCodes> index{};
};

// Digits run from 1 to 6, so lists of different length cannot share a code: x gives 1, xx gives 8
// and xa gives 1 * 7 + 2 = 9. With digits from 0, x and xx would collide.
constexpr int code_of(const std::int8_t* s, int d) {
  int code = 0;
  for (int i = 0; i < d; ++i) code = code * 7 + (s[i] + 1);
  return code;
}

// Combinations with repetition of the six coordinates, degree by degree, in
// lexicographic order.
constexpr monomial_tables make_tables() {
  monomial_tables t{};
  int n = 0;
  for (int d = 1; d <= kMaxDegree; ++d) {
    std::int8_t s[kMaxDegree] = {0, 0, 0, 0, 0};
    for (;;) {
      ++n;
      t.degree[n] = static_cast<std::int8_t>(d);
      for (int i = 0; i < kMaxDegree; ++i) t.factors[n][i] = i < d ? s[i] : -1;
      t.index[code_of(s, d)] = static_cast<std::uint16_t>(n);
      // Steps to the next non-decreasing list: the last factor below 5 is raised and all after it
      // are set to the same value. After xt {0,5} comes aa {1,1}, index 13 after 12. When every
      // factor is 5 the degree is finished.
      int p = d - 1;
      while (p >= 0 && s[p] == 5) --p;
      if (p < 0) break;
      ++s[p];
      for (int q = p + 1; q < d; ++q) s[q] = s[p];
    }
  }
  return t;
}

constexpr monomial_tables kTables = make_tables();
// Proves at compile time that the numbering ends where kMonomials says: 6 + 21 + 56 + 126 + 252 =
// 461.
static_assert(kTables.index[code_of(std::array<std::int8_t, 5>{5, 5, 5, 5, 5}.data(), 5)] ==
              kMonomials);

// GIOS term order per block: for each degree, group A (products with y and b
// together an even number of times), group B (y times group A of the degree
// below), group C (b times group A of the degree below without y).
constexpr const char* kGiosTerms[] = {
    "",
    // degree 1
    "x", "a", "l", "d", "y", "b",
    // degree 2
    "xx", "xa", "xl", "xd", "aa", "al", "ad", "ll", "ld", "dd", "yy", "yb", "bb",
    "yx", "ya", "yl", "yd",
    "bx", "ba", "bl", "bd",
    // degree 3
    "xxx", "xxa", "xxl", "xxd", "xaa", "xal", "xad", "xll", "xld", "xdd", "xyy", "xyb",
    "xbb", "aaa", "aal", "aad", "all", "ald", "add", "ayy", "ayb", "abb", "lll", "lld",
    "ldd", "lyy", "lyb", "lbb", "ddd", "dyy", "dyb", "dbb",
    "yxx", "yxa", "yxl", "yxd", "yaa", "yal", "yad", "yll", "yld", "ydd", "yyy", "yyb",
    "ybb",
    "bxx", "bxa", "bxl", "bxd", "baa", "bal", "bad", "bll", "bld", "bdd", "bbb"};
constexpr int kGiosTermCount = 83;
static_assert(sizeof kGiosTerms / sizeof kGiosTerms[0] == kGiosTermCount + 1);

enum gios_group { GROUP_A, GROUP_B, GROUP_C };
struct gios_range {
  int first, last;
  gios_group group;
};
// Must follow the layout of kGiosTerms; moving a term there shifts these limits.
constexpr gios_range kGiosRanges[] = {
    {1, 4, GROUP_A},   {5, 5, GROUP_B},   {6, 6, GROUP_C},   {7, 19, GROUP_A},
    {20, 23, GROUP_B}, {24, 27, GROUP_C}, {28, 59, GROUP_A}, {60, 72, GROUP_B},
    {73, 83, GROUP_C}};

gios_group group_of(int term) {
  for (const gios_range& r : kGiosRanges)
    if (term >= r.first && term <= r.last) return r.group;
  return GROUP_A;
}

// The GIOS letters l and d have no coordinate and give -1, so sigisi has to deal with both before
// calling this.
int factor_of_letter(char c) {
  switch (c) {
    case 'x': return CX;
    case 'a': return CA;
    case 'y': return CY;
    case 'b': return CB;
    case 'p': return CP;
    case 't': return CT;
    default: return -1;
  }
}

}  // namespace

// The tables know only sorted lists, so the sort makes the order of the arguments irrelevant: {CA,
// CX} becomes {CX, CA}, code 9, index 8. The range check must come first, since a stray factor
// would form a wrong or out-of-range code.
int monomial_index(const std::vector<int>& factors) {
  const int d = static_cast<int>(factors.size());
  if (d < 1 || d > kMaxDegree) return 0;
  std::int8_t s[kMaxDegree];
  for (int i = 0; i < d; ++i) {
    if (factors[i] < 0 || factors[i] > 5) return 0;
    s[i] = static_cast<std::int8_t>(factors[i]);
  }
  // Insertion sort: at most five factors.
  for (int i = 1; i < d; ++i)
    for (int k = i; k > 0 && s[k - 1] > s[k]; --k) std::swap(s[k - 1], s[k]);
  return kTables.index[code_of(s, d)];
}

std::string monomial_name(int i) {
  if (i < 1 || i > kMonomials) return "";
  std::string name;
  for (int k = 0; k < kTables.degree[i]; ++k) name += kLetters[kTables.factors[i][k]];
  return name;
}

double f(int i) {
  if (i < 1 || i > kMonomials) {
    std::printf("siconv: i is not in table.  i = %d\n", i);
    return 1.0;
  }
  double factor = 1.0;
  for (int k = 0; k < kTables.degree[i]; ++k) {
    const int c = kTables.factors[i][k];
    factor *= (c == CA || c == CB) ? 1000.0 : 100.0;
  }
  return factor;
}

void siconv(matrix_rows& d_simatrix, int matrix_size) {
  for (int i = 1; i <= 6; ++i) {
    std::vector<double>& row = d_simatrix[i];
    // An empty row gives -1 here, so its loop does not run.
    const int last = std::min(matrix_size, static_cast<int>(row.size()) - 1);
    const double fi = f(i);
    // Row x, column a: 100 / 1000 = 0.1, as 1 m per rad is 0.1 cm per mrad.
    for (int j = 1; j <= last; ++j) row[j] = row[j] * fi / f(j);
  }
}

int ar(int i) {
  // Digit of a TRANSPORT code -> coordinate: 5 is the path length, 6 the
  // momentum deviation.
  static constexpr int kDigit[7] = {-1, CX, CA, CY, CB, CT, CP};
  // Bounds the code to three digits, hence to degree 3.
  if (i < 1 || i > 666) return 0;
  std::vector<int> digits;
  for (int v = i; v > 0; v /= 10) digits.insert(digits.begin(), v % 10);
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (digits[k] < 1 || digits[k] > 6) return 0;
    // Each product has one accepted spelling: 12 is xa, 21 is refused.
    if (k > 0 && digits[k] < digits[k - 1]) return 0;
  }
  std::vector<int> factors;
  // Code 56 becomes {CT, CP}, which is out of coordinate order; monomial_index sorts it to pt,
  // index 26.
  for (int dgt : digits) factors.push_back(kDigit[dgt]);
  return monomial_index(factors);
}

int gicoar(int i) {
  if (i >= 1 && i <= kGiosTermCount) {
    // GICO orders its coordinates x, a, y, b, l, d: the 5th is the path length
    // (t), the 6th the momentum deviation (p).
    std::vector<int> factors;
    for (int k = 0; k < kTables.degree[i]; ++k) {
      const int c = kTables.factors[i][k];
      // Only p and t trade places, so term 5 maps to 6 and term 11 (xp) to 12 (xt).
      factors.push_back(c == CP ? CT : c == CT ? CP : c);
    }
    return monomial_index(factors);
  }
  if (i > kGiosTermCount && i <= kMonomials) return i;
  std::printf("gicosyar: i not in table.  i = %d\n", i);
  kolvar_abort(-72);
}

const char* gios_term(int i) {
  return (i >= 1 && i <= kGiosTermCount) ? kGiosTerms[i] : "";
}

void sigisi(const gios_blocks& d_gmatrix, matrix_rows& d_simatrix, double d_length) {
  // All sizes are checked before the first write, so a refused call leaves the map untouched.
  for (int b = 1; b <= 3; ++b)
    if (d_gmatrix[b].size() < kGiosTermCount + 1) return;
  for (int r = 1; r <= 6; ++r)
    if (d_simatrix[r].size() < kGiosTermCount + 1) return;

  for (int block = 1; block <= 3; ++block) {
    for (int term = 1; term <= kGiosTermCount; ++term) {
      const std::string letters = kGiosTerms[term];
      const int degree = static_cast<int>(letters.size());
      const gios_group group = group_of(term);
      int row = 0;
      double sign = 1.0;
      int max_degree = 3;
      // Rows x and a take the terms even in y and b together; rows y and b take the odd ones.
      if (block == 1) row = group == GROUP_A ? CX + 1 : CY + 1;
      if (block == 2) row = group == GROUP_A ? CA + 1 : CB + 1;
      if (block == 3) {
        if (group != GROUP_A || degree > 2) continue;
        row = CT + 1;
        sign = -1.0;
        max_degree = 2;
      }
      // Must precede the split below, where an l would enter the factor list as -1.
      if (letters.find('l') != std::string::npos) continue;

      // Split off the d factors: the term is M * d^k.
      std::vector<int> rest;
      int k = 0;
      for (char c : letters) {
        if (c == 'd') ++k;
        else rest.push_back(factor_of_letter(c));
      }
      const double value = d_gmatrix[block][term];
      // d^k = (2p + p^2)^k = sum_j C(k, j) 2^(k - j) p^(k + j).
      for (int j = 0; j <= k; ++j) {
        const int m = static_cast<int>(rest.size()) + k + j;
        if (m > max_degree) break;
        double weight = 1.0;
        for (int q = 0; q < k - j; ++q) weight *= 2.0;
        int binom = 1;
        // The division leaves no remainder, because after step q the value is C(k, q).
        for (int q = 1; q <= j; ++q) binom = binom * (k - q + 1) / q;
        std::vector<int> factors = rest;
        factors.insert(factors.end(), k + j, CP);
        // Added, not assigned, because several terms meet in one monomial: pp receives parts of
        // both d and dd. This is why the map must start at zero.
        d_simatrix[row][monomial_index(factors)] += sign * binom * weight * value;
      }
    }
  }

  // Path-length corrections of row t.
  std::vector<double>& t = d_simatrix[CT + 1];
  const int p = monomial_index({CP}), x = monomial_index({CX}), a = monomial_index({CA});
  const int xp = monomial_index({CX, CP}), ap = monomial_index({CA, CP});
  const int pp = monomial_index({CP, CP});
  // Order matters: pp needs the p coefficient from before this subtraction, so the last line adds
  // the length back. With t[p] = 2 and length 0.5, p ends at 1.5 and pp gains 2.
  t[p] -= d_length;
  t[xp] += t[x];
  t[ap] += t[a];
  t[pp] += t[p] + d_length;
}
