/*
 * Text is appended byte by byte, each byte as a named escape, behind a backslash, in hex or
 * unchanged.
 */
#include "ground/text/escaped_text.h"

void append_escaped(std::string& out, std::string_view s, const escape_style& style) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Unsigned, so that bytes from 0x80 up pass the c >= 0x7f test and c >> 4 stays within kHex:
  // 0xE9 gives "\xe9".
  for (unsigned char c : s) {
    const bool named = (c == '\n' || c == '\r' || c == '\t') && style.named.find(static_cast<char>(c)) != std::string_view::npos;
    if (named) {
      out += '\\';
      out += c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
    } else if (c == '\\' || (c == '"' && style.quote)) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
}

std::string escaped_text(std::string_view s, const escape_style& style) {
  std::string out;
  append_escaped(out, s, style);
  return out;
}
