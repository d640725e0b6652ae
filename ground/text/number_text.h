// Numbers live in the element list as text: integers "%d", reals "%#.8g",
// lengths in cm "%.6f". Text that does not begin with a number counts as 0.
// The conversions between the two, shared by the editors, the section
// windows, the project file and the engine input writer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string format_integer(int value);
// "%#.8g": eight significant digits, always with a point.
std::string format_real(double value);
std::string format_length(double value);
// format_real under the name the section code uses.
inline std::string real_text(double value) { return format_real(value); }

// Value of the text's leading decimal integer: blanks skipped, an optional
// sign, digits up to the first other character; nothing without digits.
// Values beyond the range of int are held at its ends.
std::optional<int> leading_integer_if_any(std::string_view text);
// The same, 0 without digits.
int leading_integer(std::string_view text);

// Which texts count as a leading real number.
enum class real_syntax {
  // Decimal or exponent notation (blanks skipped, optional sign, digits with
  // an optional point, an optional exponent). "inf", "nan", hexadecimal and
  // numbers that do not fit a double are no numbers (0).
  plain,
  // As strtod (atof) reads it: "inf", "nan" and hexadecimal are numbers too,
  // and beyond double's range the value is +-HUGE_VAL.
  c_library,
};
// Value of the text's leading real number; 0 when the text does not begin
// with one.
double leading_real(std::string_view text, real_syntax syntax = real_syntax::plain);

// The cell forms: a cell without text is 0. Reals as atof reads them, so
// that every value the writer prints reads back.
double decimal_value(const char* text);
int integer_value(const char* text);

// A double truncated toward zero, held at the ends of int's range; nan is 0.
int truncate_to_int(double v);
