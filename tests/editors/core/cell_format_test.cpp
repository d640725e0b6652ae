/*
 * Feeds typed text through format_cell and compares the exact cell text that comes back, then
 * calls the two leading-number parsers directly. The table covers each number format in turn and
 * ends with the integer limits. Input that holds no number is not an error in the numeric formats:
 * it becomes a zero written in that format.
 */
#include <gtest/gtest.h>

#include "editors/core/cell_format.h"

namespace {

struct format_case {
  number_format format;
  const char* input;
  const char* expected;
  // Lower bound first, then upper, where nullopt leaves that side open. Rows that omit it run
  // unclamped, as the results at the ends of the int range show.
  int_limits limits = {};
};

// In the real rows the # flag keeps trailing zeros, so there are eight significant digits: 300
// gives 300.00000. Exponents below -4 or from 8 up switch to scientific form, as 123456789 does.
// In the rounded rows -2.7 plus 0.5 is -2.2, which truncates to -2, and -0.7 becomes -0.2 and then
// 0.
const format_case kCases[] = {
    // integers: "%d" of the leading decimal integer
    {number_format::integer, "12", "12"},
    {number_format::integer, "12.5", "12"},
    {number_format::integer, "12.7", "12"},
    {number_format::integer, "1e3", "1"},
    {number_format::integer, "", "0"},
    {number_format::integer, "abc", "0"},
    {number_format::integer, "  -7x", "-7"},
    {number_format::integer, "+8", "8"},
    {number_format::integer, "- 8", "0"},
    {number_format::integer, "\t42", "42"},
    {number_format::integer, "99999999999999999999", "2147483647"},
    {number_format::integer, "-99999999999999999999", "-2147483648"},
    {number_format::integer, "5.7", "5"},
    {number_format::integer, "2.9", "2"},
    // reals: "%#.8g" of the leading real number
    {number_format::real, "400.000", "400.00000"},
    {number_format::real, "12.000", "12.000000"},
    {number_format::real, "0.00001", "1.0000000e-05"},
    {number_format::real, "", "0.0000000"},
    {number_format::real, "abc", "0.0000000"},
    {number_format::real, "0.001", "0.0010000000"},
    {number_format::real, "300", "300.00000"},
    {number_format::real, "2", "2.0000000"},
    {number_format::real, "-10.000", "-10.000000"},
    {number_format::real, " 1.5e2cm", "150.00000"},
    {number_format::real, "1.5e", "1.5000000"},
    {number_format::real, ".5", "0.50000000"},
    {number_format::real, "5.", "5.0000000"},
    {number_format::real, "+2.5", "2.5000000"},
    {number_format::real, "-", "0.0000000"},
    {number_format::real, ".", "0.0000000"},
    {number_format::real, "inf", "0.0000000"},
    {number_format::real, "nan", "0.0000000"},
    {number_format::real, "0x10", "0.0000000"},
    {number_format::real, "1e999", "0.0000000"},
    {number_format::real, "123456789", "1.2345679e+08"},
    // lengths: "%.6f"
    {number_format::length, "0.000", "0.000000"},
    {number_format::length, "12.5", "12.500000"},
    {number_format::length, "x", "0.000000"},
    {number_format::length, "-3", "-3.000000"},
    // text: as typed
    {number_format::text, "  a file  ", "  a file  "},
    {number_format::text, "", ""},
    // rounded: "%d" of the real plus 0.5, truncated toward zero
    {number_format::rounded, "11.5", "12"},
    {number_format::rounded, "11.4", "11"},
    {number_format::rounded, "11.49999", "11"},
    {number_format::rounded, "-0.7", "0"},
    {number_format::rounded, "-2.7", "-2"},
    {number_format::rounded, "x", "0"},
    {number_format::rounded, "1e20", "2147483647"},
    // limits
    {number_format::integer, "50", "38", {std::nullopt, 38}},
    {number_format::integer, "-5", "-5", {std::nullopt, 38}},
    {number_format::integer, "150", "100", {std::nullopt, 100}},
    {number_format::integer, "20", "12", {0, 12}},
    {number_format::integer, "-1", "0", {0, 12}},
    {number_format::integer, "7", "7", {0, 12}},
};

}  // namespace

TEST(CellFormat, EveryCase) {
  // EXPECT lets the loop go on after a mismatch, and the message identifies the row by its format
  // number and input.
  for (const format_case& c : kCases)
    EXPECT_EQ(format_cell(c.format, c.input, c.limits), c.expected)
        << "format " << static_cast<int>(c.format) << " input '" << c.input << "'";
}

TEST(CellFormat, LeadingValues) {
  EXPECT_EQ(leading_integer("  -12abc"), -12);
  EXPECT_DOUBLE_EQ(leading_real("2.5e-1x"), 0.25);
  // 1e-400 is smaller than the smallest double, so it underflows to zero, just as the table's
  // 1e999 overflows to zero.
  EXPECT_DOUBLE_EQ(leading_real("1e-400"), 0.0);
}
