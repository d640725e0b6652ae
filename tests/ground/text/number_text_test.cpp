// The number texts of the element list: the readers against the C library
// they stand for, over many generated texts, and the printed forms at their
// extremes.
#include "ground/text/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Texts made of the characters that matter to a number reader.
std::string random_text(std::mt19937& gen) {
  static const char kChars[] = " \t0123456789+-.eEx_infaINFAN9";
  // Both bounds are inclusive and sizeof counts the closing NUL, so minus 2 is the index of the
  // last real character. A length of 0 keeps the empty text among the cases.
  std::uniform_int_distribution<int> len(0, 24), pick(0, sizeof kChars - 2);
  std::string s;
  for (int n = len(gen); n > 0; --n) s += kChars[pick(gen)];
  return s;
}

int strtol_reference(const char* s) {
  // strtol saturates at the range of long, so even a text of 23 digits arrives here beyond the
  // range of int and is held to its limit.
  const long v = std::strtol(s, nullptr, 10);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// Comparing bytes tells -0.0 from 0.0 and lets a NaN equal itself, both of which == would get the
// other way round.
bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(NumberText, IntegersReadAsStrtolHeldToInt) {
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 gen(7);
  for (int i = 0; i < 200000; ++i) {
    const std::string s = random_text(gen);
    ASSERT_EQ(integer_value(s.c_str()), strtol_reference(s.c_str())) << '"' << s << '"';
    ASSERT_EQ(leading_integer(s), strtol_reference(s.c_str())) << '"' << s << '"';
  }
  for (const char* s : {"2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999999999999999",
                        "-99999999999999999999999", "  +12x", "- 1", "0x1f"})
    EXPECT_EQ(integer_value(s), strtol_reference(s)) << s;
  // Beyond 64 bits: digits summed in a 64-bit integer would wrap round to a
  // small value (2^64 + 1 to 1), which the clamp at the end cannot notice.
  for (const char* s : {"18446744073709551617", "18446744073709551616", "36893488147419103233",
                        "9223372036854775808", "000000000000000000000018446744073709551617"})
    for (const std::string sign : {"", "+", "-"}) {
      const std::string t = sign + s;
      EXPECT_EQ(integer_value(t.c_str()), sign == "-" ? INT_MIN : INT_MAX) << t;
      EXPECT_EQ(leading_integer_if_any(t), sign == "-" ? INT_MIN : INT_MAX) << t;
    }
  // strtol may not be given a null pointer, so this case has no reference and the 0 is stated
  // outright.
  EXPECT_EQ(integer_value(nullptr), 0);
}

TEST(NumberText, IntegerIfAnyTellsWhetherThereAreDigits) {
  EXPECT_EQ(leading_integer_if_any("  -12 u"), -12);
  EXPECT_EQ(leading_integer_if_any("+7"), 7);
  EXPECT_EQ(leading_integer_if_any("0"), 0);
  EXPECT_EQ(leading_integer_if_any("99999999999"), INT_MAX);
  EXPECT_EQ(leading_integer_if_any("-2147483648"), INT_MIN);
  EXPECT_EQ(leading_integer_if_any("-99999999999"), INT_MIN);
  // ".5" has no digit before its point and "+ 1" none right after its sign, so neither is a
  // number, while integer_value gives 0 for them just as for "0".
  for (const char* s : {"", "  ", "-", "+ 1", "x1", ".5"}) EXPECT_EQ(leading_integer_if_any(s), std::nullopt) << s;
}

TEST(NumberText, CLibraryRealsReadAsStrtod) {
  std::mt19937 gen(11);
  for (int i = 0; i < 200000; ++i) {
    const std::string s = random_text(gen);
    const double want = std::strtod(s.c_str(), nullptr);
    ASSERT_TRUE(same_double(leading_real(s, real_syntax::c_library), want)) << '"' << s << '"';
    ASSERT_TRUE(same_double(decimal_value(s.c_str()), want)) << '"' << s << '"';
  }
  // A NUL inside the text ends the number there.
  EXPECT_EQ(leading_real(std::string_view("12\0" "5", 4), real_syntax::c_library), 12.0);
  // This syntax follows strtod beyond plain decimals: overflow gives infinity, nan is read as a
  // number, and 0x10 is hexadecimal.
  EXPECT_TRUE(std::isinf(leading_real("1e999", real_syntax::c_library)));
  EXPECT_TRUE(std::isnan(leading_real(" nan", real_syntax::c_library)));
  EXPECT_EQ(leading_real("0x10", real_syntax::c_library), 16.0);
  EXPECT_EQ(decimal_value(nullptr), 0.0);
}

TEST(NumberText, PlainRealsAgreeWithStrtodOnDecimalText) {
  std::mt19937 gen(13);
  for (int i = 0; i < 200000; ++i) {
    const std::string s = random_text(gen);
    const double want = std::strtod(s.c_str(), nullptr);
    const double got = leading_real(s);
    // Values are compared just for plain decimal texts with a finite result. Infinity, NaN and
    // overflow such as 9e999 must give something finite here, unlike strtod; a text such as 12x
    // falls in that branch too, for its letter. The sign of a zero is left open.
    if (std::isfinite(want) && s.find_first_of("xXiInN") == std::string::npos)
      ASSERT_TRUE(same_double(got, want) || (got == 0.0 && want == 0.0)) << '"' << s << '"';
    else
      ASSERT_TRUE(std::isfinite(got)) << '"' << s << '"';
  }
}

TEST(NumberText, PrintedForms) {
  EXPECT_EQ(format_integer(-42), "-42");
  EXPECT_EQ(format_integer(INT_MIN), "-2147483648");
  EXPECT_EQ(format_real(400), "400.00000");
  EXPECT_EQ(real_text(0.00001), "1.0000000e-05");
  EXPECT_EQ(format_real(-DBL_MAX), "-1.7976931e+308");
  EXPECT_EQ(format_length(12.5), "12.500000");
  // The largest doubles print all their digits.
  char want[400];
  std::snprintf(want, sizeof want, "%.6f", -DBL_MAX);
  EXPECT_EQ(format_length(-DBL_MAX), want);
  // One sign, 309 digits, the point and six decimals make 317.
  EXPECT_EQ(format_length(-DBL_MAX).size(), 317u);
}

TEST(NumberText, TruncateToInt) {
  EXPECT_EQ(truncate_to_int(2.9), 2);
  EXPECT_EQ(truncate_to_int(-2.9), -2);
  EXPECT_EQ(truncate_to_int(1e20), INT_MAX);
  EXPECT_EQ(truncate_to_int(-1e20), INT_MIN);
  // Still under INT_MAX, so this is cut and not clamped; the next value lies past INT_MIN, but its
  // whole part is INT_MIN itself.
  EXPECT_EQ(truncate_to_int(2147483646.9), 2147483646);
  EXPECT_EQ(truncate_to_int(-2147483648.5), INT_MIN);
  EXPECT_EQ(truncate_to_int(NAN), 0);
  EXPECT_EQ(truncate_to_int(INFINITY), INT_MAX);
}

}  // namespace
