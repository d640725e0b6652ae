/*
 * Numbers are written with printf formats and read from the start of a text, whatever follows
 * them. The integer readers all go through leading_integer_if_any(). Reals take one of two paths:
 * plain_real() finds the end of the number itself before converting, while the strtod path leaves
 * the syntax to the C library and its locale.
 */
#include "ground/text/number_text.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::size_t skip_blanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

double plain_real(std::string_view text) {
  std::size_t i = skip_blanks(text);
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  // A sign or a point alone is no number. Returning here also guarantees that text[from] below
  // exists.
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // The exponent counts only with a digit in it: "2e" and "2e+" are read as 2, with i still
    // before the 'e'.
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  // from_chars takes no leading '+' and ignores the locale.
  std::size_t from = start;
  if (text[from] == '+') ++from;
  double v = 0.0;
  const auto r = std::from_chars(text.data() + from, text.data() + i, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small underflows to 0 like any C library; too large is no number
    // that a cell could carry.
    return 0.0;
  }
  if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
  return v;
}

}  // namespace

std::string format_integer(int value) { return std::to_string(value); }

std::string format_real(double value) {
  char b[64];
  // The '#' keeps trailing zeros, so 2.5 is written as "2.5000000".
  std::snprintf(b, sizeof b, "%#.8g", value);
  return b;
}

std::string format_length(double value) {
  // A huge value prints hundreds of digits in %f.
  char b[400];
  // The longest finite result has a sign, 309 digits, a point and six decimals, 317 characters in
  // all, so b holds it whole.
  std::snprintf(b, sizeof b, "%.6f", value);
  return b;
}

std::optional<int> leading_integer_if_any(std::string_view text) {
  std::size_t i = skip_blanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !is_digit(text[i])) return std::nullopt;
  long long v = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    v = v * 10 + (text[i] - '0');
    // Held at one past INT_MAX, so that any number of digits stays within long long and a negative
    // value can still reach INT_MIN once the sign is applied.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return static_cast<int>(v);
}

int leading_integer(std::string_view text) { return leading_integer_if_any(text).value_or(0); }

double leading_real(std::string_view text, real_syntax syntax) {
  if (syntax == real_syntax::plain) return plain_real(text);
  // strtod wants the text to end in a NUL; a NUL inside ends it there too.
  return std::strtod(std::string(text).c_str(), nullptr);
}

double decimal_value(const char* text) { return text ? std::strtod(text, nullptr) : 0.0; }

int integer_value(const char* text) { return text ? leading_integer(text) : 0; }

int truncate_to_int(double v) {
  if (std::isnan(v)) return 0;
  // The range is tested before the cast, because converting a double outside int's range is
  // undefined.
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}
