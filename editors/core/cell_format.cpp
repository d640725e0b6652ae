#include "editors/core/cell_format.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

std::size_t skip_blanks(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int leading_integer(const std::string& text) {
  std::size_t i = skip_blanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return static_cast<int>(v);
}

double leading_real(const std::string& text) {
  std::size_t i = skip_blanks(text);
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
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

std::string format_integer(int value) { return std::to_string(value); }

std::string format_real(double value) {
  char b[64];
  std::snprintf(b, sizeof b, "%#.8g", value);
  return b;
}

std::string format_length(double value) {
  char b[400];
  std::snprintf(b, sizeof b, "%.6f", value);
  return b;
}

std::string format_cell(number_format f, const std::string& text, const int_limits& limits) {
  switch (f) {
    case number_format::text:
      return text;
    case number_format::integer:
    case number_format::rounded: {
      int v;
      if (f == number_format::integer) {
        v = leading_integer(text);
      } else {
        const double r = std::trunc(leading_real(text) + 0.5);
        v = r >= INT_MAX ? INT_MAX : r <= INT_MIN ? INT_MIN : static_cast<int>(r);
      }
      if (limits.max && v > *limits.max) v = *limits.max;
      if (limits.min && v < *limits.min) v = *limits.min;
      return format_integer(v);
    }
    case number_format::real:
      return format_real(leading_real(text));
    case number_format::length:
      return format_length(leading_real(text));
  }
  return text;
}
