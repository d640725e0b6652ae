// The list-mode reader splits records and converts tokens with its own fast
// paths; they must give exactly what getparam, atoi and strtod give, bit for
// bit, for any text.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ground/text/tokenize.h"
#include "listmode_support.h"
#include "plots/histo/listmode.h"
#include "plots/histo/listmode_scan.h"

namespace {

// Comparing the bit patterns as integers keeps 0.0 apart from -0.0, which == on doubles would call
// equal. The copy through memcpy is the defined way to read a double's bytes as an integer.
std::uint64_t bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// The second argument switches the fast path on. NaN is handled apart because its payload bits may
// differ between readers, so there only the sign is compared. Any other value, infinities and
// denormals included, must agree in each bit.
void expect_same_real(const std::string& text) {
  const double want = std::strtod(text.c_str(), nullptr);
  const double got = listmode_atof(text.c_str(), true);
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << '"' << text << '"';
    EXPECT_EQ(std::signbit(want), std::signbit(got)) << '"' << text << '"';
    return;
  }
  EXPECT_EQ(bits(want), bits(got)) << '"' << text << "\" strtod " << want << " got " << got;
}

// The expected value comes from the C library at run time, so for digits beyond the range of int
// the reader is held to what this platform's atoi returns.
void expect_same_int(const std::string& text) {
  EXPECT_EQ(std::atoi(text.c_str()), listmode_atoi(text.c_str())) << '"' << text << '"';
}

// Several entries sit right beside a rounding boundary. 9007199254740993 is 2^53 + 1, a tie
// between two doubles that goes to the even 9007199254740992. 2.4703282292062327e-324 is just
// under half the smallest denormal and reads as 0, while the same number ending in 8 is just over
// and reads as that denormal. 1.7976931348623159e308 already rounds to infinity.
const char* const kEdgeTexts[] = {
    "", "-", "+", ".", "-.", "+.", "e", "e5", ".e5", "-e5", "0", "-0", "+0", "00", "-00",
    "0.0", "-0.0", "0.", "-0.", ".0", "-.0", ".5", "-.5", "5.", "1e", "1e+", "1e-", "1E5",
    "1e+5", "1e-5", "1.5e3x", "12abc", "1,5", "1 5", " 5", "\t5", "\n5", "\v5", "\f5",
    "\r5", "+5", "+-5", "-+5", "--5", "0x10", "0X1f", "-0x10", "0x", "0x.8p1", "0x1p-1074",
    "0x1.fffffffffffffp1023", "inf", "-inf", "INF", "infinity", "-Infinity", "infx",
    "nan", "-nan", "NAN", "nan(123)", "nan(", "1e308", "1.7976931348623157e308",
    "1.7976931348623159e308", "1e309", "-1e309", "2e-308", "2.2250738585072014e-308",
    "2.2250738585072011e-308", "4.9406564584124654e-324", "2.4703282292062327e-324",
    "2.4703282292062328e-324", "1e-320", "1e-324", "1e-400", "0e999999999", "0e-99999999",
    "1e99999999999999999999", "1e-99999999999999999999", "9007199254740993",
    "9007199254740992", "9007199254740991", "18014398509481985", "123456789012345678901234567890",
    "0.1", "0.2", "0.3", "1e22", "1e23", "9e22", "1e-22", "1e-23",
    "8.98846567431158e307", "0.000000000000000000000000000000000000001", "00000000001.5",
    "1.00000000000000000000000000000000001", "-10000.0", "-10000", "-9999.999999999999",
    "-10000.00000000001", "100", "-10.0000", "10.000", "5\x80", "\xff", "٣", "1e0x",
    "1.e5", ".1e-5", "-.1e+05", "1_000", "1'000", "12e3.5", "3.14159265358979323846",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296", "99999999999",
    "000000000012", "-000000000012", "123456789", "1234567890", "-999999999", "-1000000000",
};

TEST(ListmodeParse, edge_texts_read_as_atoi_and_strtod_read_them) {
  for (const char* t : kEdgeTexts) {
    expect_same_real(t);
    expect_same_int(t);
  }
}

// Builds a sign, digits, point, digits and exponent, each part left out at times, so texts with no
// digit at all also occur.
std::string random_decimal(std::mt19937_64& g) {
  std::uniform_int_distribution<int> coin(0, 99);
  std::string s;
  if (coin(g) < 40) s += '-';
  // Usually at most 8 digits here and 10 after the point make 18 together, which a 64-bit integer
  // holds. The rarer draws of up to 40 digits go beyond that and need correct rounding of a long
  // digit string.
  const int int_digits = std::uniform_int_distribution<int>(0, coin(g) < 90 ? 8 : 40)(g);
  for (int i = 0; i < int_digits; ++i) s += static_cast<char>('0' + coin(g) % 10);
  if (coin(g) < 80) {
    s += '.';
    const int frac = std::uniform_int_distribution<int>(0, coin(g) < 90 ? 10 : 40)(g);
    for (int i = 0; i < frac; ++i) s += static_cast<char>('0' + coin(g) % 10);
  }
  if (coin(g) < 30) {
    s += coin(g) < 50 ? 'e' : 'E';
    const int r = coin(g);
    if (r < 30) s += '-';
    else if (r < 50) s += '+';
    // A width of 0 leaves a bare "e" or "e-", where strtod ends the number before the "e". Three
    // digits reach 999, beyond both ends of the double range.
    const int width = std::uniform_int_distribution<int>(0, 3)(g);
    for (int i = 0; i < width; ++i) s += static_cast<char>('0' + coin(g) % 10);
  }
  if (coin(g) < 5) s += "xyz,e.+-"[coin(g) % 8];
  return s;
}

// The alphabet holds the letters of inf and nan, the brackets of nan(...), and x and p for
// hexadecimal, so these forms turn up whole, broken off or misplaced.
std::string random_bytes(std::mt19937_64& g) {
  return random_text(g, "0123456789-+.eExXinfaINFA \t\r\v()p_", 12);
}

TEST(ListmodeParse, random_decimal_texts_match_strtod_bit_for_bit) {
  std::mt19937_64 g(20240611);
  for (int i = 0; i < 400000; ++i) expect_same_real(random_decimal(g));
  for (int i = 0; i < 200000; ++i) expect_same_real(random_bytes(g));
}

// Four kinds of value and nine formats have no common factor, so i % 4 and i % 9 meet in each of
// the 36 combinations.
TEST(ListmodeParse, printed_doubles_and_floats_read_back_as_strtod_reads_them) {
  std::mt19937_64 g(77);
  const char* formats[] = {"%.17g", "%.9g", "%.6f", "%.3e", "%.15g", "%#.8g", "%.20e", "%a", "%.6e"};
  char buf[128];
  for (int i = 0; i < 200000; ++i) {
    double d;
    const std::uint64_t b = g();
    switch (i % 4) {
      case 0: std::memcpy(&d, &b, sizeof d); break;  // any bit pattern
      // The shift leaves 53 bits, just what a double's significand holds, so the conversion is
      // exact before ldexp scales it.
      case 1: d = std::ldexp(static_cast<double>(b >> 11), static_cast<int>(g() % 200) - 150); break;
      case 2: d = static_cast<float>(static_cast<double>(b % 2000000) / 1000.0 - 1000.0); break;
      // Powers of two from 2^-1075 to 2^1024. The lowest rounds to 0 and the highest is infinity,
      // so both ends of the range are crossed.
      default: d = std::ldexp(1.0, static_cast<int>(g() % 2100) - 1075) * (b % 3 ? 1 : -1); break;
    }
    // "%.6f" of a huge value needs over 300 characters. snprintf cuts the text to the buffer, and
    // the cut text is still a usable case because both readers receive the same one.
    std::snprintf(buf, sizeof buf, formats[i % 9], d);
    expect_same_real(buf);
  }
}

#if defined(KOLVAR_LISTMODE_X86)
// The target attribute lets this one function use the vector instructions while the rest of the
// test is built for the plain CPU. Call it only after avx2_runs() has returned true.
__attribute__((target(KOLVAR_LISTMODE_AVX2))) bool engine_real_avx2(const char* token,
                                                                    double& out) {
  return listmode_avx2_blocks::engine_real(token, out);
}
bool avx2_runs() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
         __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}
#endif

// The engine prints its reals as "%.6e"; a line in the fill's padded buffer
// has them read at once, by plain code or by the vector unit. Whatever follows
// the number, and whatever byte of it is changed, the value is strtod's, or
// the fast path declines; both readers take the same texts.
TEST(ListmodeParse, the_engine_s_shape_read_at_once_as_strtod_reads_it) {
  std::mt19937_64 g(6);
  const std::string after[] = {"", " 7", "\n", "5", "0", "x", ".5", "e3", ",", "\t", "-"};
  long taken = 0, tries = 0;
  char text[64];
  for (int i = 0; i < 300000; ++i) {
    double d;
    switch (i % 4) {
      case 0: d = std::ldexp(static_cast<double>(g() >> 11), static_cast<int>(g() % 160) - 130); break;
      case 1: d = static_cast<double>(g() % 20000001) / 1e6 - 10.0; break;
      case 2: d = std::pow(10.0, static_cast<double>(g() % 61) - 30.0); break;
      // Here i % 8 is 3 or 7, so negative and positive zero take turns.
      default: d = i % 8 == 3 ? -0.0 : 0.0; break;
    }
    std::snprintf(text, sizeof text, i % 5 == 0 ? "%.6E" : "%.6e", d);
    std::string t = text;
    // One text in seven has a byte replaced, which may break the shape or merely give another
    // valid number.
    if (i % 7 == 0) t[g() % t.size()] = "0123456789.eE+- x"[g() % 17];
    // A following "5" or "0" lengthens the exponent: "1.000000e+00" becomes "1.000000e+005", and a
    // reader that stops after two exponent digits would be wrong.
    t += after[g() % (sizeof after / sizeof *after)];
    std::string padded = t;
    // The padding stands in for the fill's buffer, so that a reader loading a fixed block of bytes
    // stays inside the string.
    padded.append(32, '\0');
    const bool negative = padded[0] == '-';
    double got;
    // The plain reader takes the text after the minus together with a flag for the sign, whereas
    // the vector reader below is given the token from its sign on.
    const bool fast = listmode_detail::engine_real_padded(padded.data() + negative, negative, got);
    const double want = std::strtod(t.c_str(), nullptr);
#if defined(KOLVAR_LISTMODE_X86)
    if (avx2_runs()) {
      double vector_got;
      const bool vector_fast = engine_real_avx2(padded.data(), vector_got);
      ASSERT_EQ(fast, vector_fast) << '"' << t << '"';
      if (vector_fast) {
        EXPECT_EQ(bits(want), bits(vector_got)) << '"' << t << "\" strtod " << want;
      }
    }
#endif
    ++tries;
    // Declining is allowed and is no failure. The count at the end keeps a reader that declines
    // nearly everything from passing.
    if (!fast) continue;
    ++taken;
    EXPECT_EQ(bits(want), bits(got)) << '"' << t << "\" strtod " << want << " got " << got;
  }
  // The shape the engine writes is what the path is for.
  EXPECT_GT(taken, tries / 2);
}

TEST(ListmodeParse, halfway_cases_round_as_strtod) {
  // Values halfway between two doubles, written out exactly: the hard cases
  // for any parser that does not round correctly.
  std::mt19937_64 g(5);
  char buf[1100];
  for (int i = 0; i < 3000; ++i) {
    // Setting the lowest bit makes ties go both ways. With the top one of the 53 bits set, a's
    // significand is odd and the tie rounds up to b. With it clear, the normalised significand
    // ends in 0 and the tie rounds down to a.
    const double a = std::ldexp(static_cast<double>((g() >> 11) | 1), static_cast<int>(g() % 120) - 80);
    const double b = std::nextafter(a, INFINITY);
    // The midpoint is exact in long double for these exponents.
    const long double mid = (static_cast<long double>(a) + static_cast<long double>(b)) / 2;
    std::snprintf(buf, sizeof buf, "%.60Lg", mid);
    expect_same_real(buf);
    // Forty digits after the point round the longer midpoints, giving texts a hair off the tie,
    // where a parser that ignores late digits picks the wrong neighbour.
    std::snprintf(buf, sizeof buf, "%.40Le", mid);
    expect_same_real(buf);
  }
}

TEST(ListmodeParse, random_integer_texts_match_atoi) {
  std::mt19937_64 g(99);
  std::uniform_int_distribution<int> coin(0, 99);
  for (int i = 0; i < 300000; ++i) {
    std::string s;
    switch (i % 3) {
      case 0: s = std::to_string(static_cast<int>(g())); break;
      // The random shift spreads the magnitudes, so that numbers of many different lengths occur
      // rather than almost only 18 or 19 digits.
      case 1: s = std::to_string(static_cast<long long>(g()) >> (g() % 64)); break;
      default: s = random_bytes(g); break;
    }
    if (coin(g) < 10) s = "0" + s;
    if (coin(g) < 10) s += ".5";
    expect_same_int(s);
  }
  // 999999999 is the largest nine-digit number, and a tenth digit may or may not fit an int.
  // Adding 0LL or 1LL widens first, so INT_MAX + 1LL does not overflow.
  for (long long v : {0LL, 1LL, -1LL, 999999999LL, -999999999LL, 1000000000LL, INT_MAX + 0LL,
                      INT_MIN + 0LL, INT_MAX + 1LL, INT_MIN - 1LL, LLONG_MAX, LLONG_MIN})
    expect_same_int(std::to_string(v));
}

TEST(ListmodeParse, slow_path_is_strtod_itself) {
  // Without the fast path (a locale whose decimal point is not "."), strtod
  // reads every token.
  for (const char* t : kEdgeTexts) {
    const double want = std::strtod(t, nullptr);
    const double got = listmode_atof(t, false);
    if (std::isnan(want)) EXPECT_TRUE(std::isnan(got));
    else EXPECT_EQ(bits(want), bits(got)) << t;
  }
}

// ---- splitting ----

void expect_same_split(const std::string& line) {
  // Each splitter gets a writable copy of its own, closed with the NUL that a vector does not add.
  // The tokens in want point into a, which therefore has to stay untouched through the loop.
  std::vector<char> a(line.begin(), line.end()), b(line.begin(), line.end());
  a.push_back('\0');
  b.push_back('\0');
  char* want[kMaxParams];
  const int n = getparam(a.data(), want);
  for (int limit : {1, 2, 3, 9, kListmodeTokens}) {
    // A fresh copy for each limit, since an earlier split may have written into its line.
    std::vector<char> c = b;
    char* got[kListmodeTokens];
    const int m = listmode_split(c.data(), got, limit);
    // At a limit below getparam's count, the split must return just the first tokens. The
    // assertion also guards the loop below, which reads m entries of both arrays.
    ASSERT_EQ(std::min(n, limit), m) << '"' << line << "\" limit " << limit;
    for (int i = 0; i < m; ++i)
      EXPECT_STREQ(want[i], got[i]) << '"' << line << "\" token " << i;
  }
}

TEST(ListmodeSplit, edge_lines_split_as_getparam_splits_them) {
  const char* lines[] = {
      "", " ", ",", ",,", ",,,", "a", "a,", ",a", "a,,b", "a , b", "a ,,b", "a, ,b", "1 2\n3 4",
      "'a b' c", "\"a,b\",c", "'unclosed", "\"unclosed\nnext\"", "'a'b", "a'b'c", "''", "\"\"",
      "a\tb\t\tc", "a\rb", "\r\n", " \n x", "x\n", "'q\n'", "1,0,0.5,,\"0.7\",x,1e1,,,,,,,,,4",
      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
      ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
  };
  for (const char* l : lines) expect_same_split(l);
}

TEST(ListmodeSplit, random_lines_split_as_getparam_splits_them) {
  // The comma and the minus stand twice in this alphabet and are drawn twice as often, which gives
  // more runs of empty fields.
  std::mt19937_64 g(3);
  for (int i = 0; i < 200000; ++i) expect_same_split(random_text(g, "01.e- -\t,,'\"\n\rxa", 60));
}

}  // namespace
