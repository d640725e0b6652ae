/*
 * The whole string is first tested for being UTF-8, and the answer then decides how every byte
 * from 0x80 up is copied: as it is, or recoded from Latin-1.
 */
#include "ground/text/display_text.h"

namespace {

// Length of the UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t utf8_sequence(const std::string& s, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  std::size_t n;
  unsigned cp;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // The smallest code point that needs n bytes. It rejects overlong forms: C0 AF decodes to 0x2F,
  // below the 0x80 that two bytes must reach.
  static const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string printable_utf8(const std::string& s) {
  bool valid = true;
  for (std::size_t i = 0; i < s.size() && valid;) {
    // A length of 0 leaves i where it is, but it also clears valid, which ends the loop.
    std::size_t n = utf8_sequence(s, i);
    valid = n != 0;
    i += n;
  }
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (c < 0x80 || valid) {
      out += static_cast<char>(c);
    } else {  // Latin-1
      // The top two bits go into the first byte and the low six into the second: 0xE9 becomes C3
      // A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}
