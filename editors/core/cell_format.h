// How a setter turns the text of an input into the text of a cell.
// Numbers live in the element list as text: integers "%d", reals "%#.8g",
// lengths in cm "%.6f". Text that does not begin with a number counts as 0.
#pragma once

#include <optional>
#include <string>

enum class number_format {
  text,     // stored as typed
  integer,  // "%d" of the leading decimal integer
  real,     // "%#.8g" of the leading real number
  length,   // "%.6f" of the leading real number
  rounded,  // "%d" of the leading real number plus 0.5, truncated toward zero
};

// Value of the text's leading decimal integer: blanks skipped, an optional
// sign, digits up to the first other character; 0 without digits. Values
// beyond the range of int are held at its ends.
int leading_integer(const std::string& text);

// Value of the text's leading real number in decimal or exponent notation
// (blanks skipped, optional sign, digits with an optional point, an optional
// exponent); 0 when the text does not begin with a number or the number
// does not fit a double ("inf", "nan" and hexadecimal are no numbers here).
double leading_real(const std::string& text);

std::string format_integer(int value);
std::string format_real(double value);
std::string format_length(double value);

// Limits that a few setters apply to integer values.
struct int_limits {
  std::optional<int> min;
  std::optional<int> max;
};

// The cell text for an input's text in the given format.
std::string format_cell(number_format f, const std::string& text, const int_limits& limits = {});
