// How a setter turns the text of an input into the text of a cell, by the
// conventions of ground/text/number_text.h.
#pragma once

#include <optional>
#include <string>

#include "ground/text/number_text.h"

enum class number_format {
  text,     // stored as typed
  integer,  // "%d" of the leading decimal integer
  real,     // "%#.8g" of the leading real number
  length,   // "%.6f" of the leading real number
  rounded,  // "%d" of the leading real number plus 0.5, truncated toward zero
};

// Limits that a few setters apply to integer values.
struct int_limits {
  std::optional<int> min;
  std::optional<int> max;
};

// The cell text for an input's text in the given format.
std::string format_cell(number_format f, const std::string& text, const int_limits& limits = {});
