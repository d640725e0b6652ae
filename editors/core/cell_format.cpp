/*
 * Turns an input's text into cell text by number format; limits act only on the two integer
 * formats.
 */
#include "editors/core/cell_format.h"

#include <cmath>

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
        // So 2.5 becomes 3, but -2.7 becomes -2.
        v = truncate_to_int(std::trunc(leading_real(text) + 0.5));
      }
      // The minimum comes last, so it wins if the two limits cross.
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
