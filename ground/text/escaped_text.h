// Text as the canonical dumps show it: one line, every byte visible. Printable
// ASCII stays as it is, a backslash becomes "\\", a control character that
// the style names becomes "\n", "\r" or "\t", '"' becomes "\"" when the style
// says so, and every other byte "\xNN" (two lower-case hex digits).
#pragma once

#include <string>
#include <string_view>

struct escape_style {
  // The control characters written by name: any of '\n', '\r', '\t'.
  std::string_view named = "\n\r\t";
  bool quote = true;  // '"' as "\""
};

void append_escaped(std::string& out, std::string_view s, const escape_style& style = {});
std::string escaped_text(std::string_view s, const escape_style& style = {});
