/*
 * Supplies what the drawing code shares: a colour table, a text cleaner that turns strings into
 * printable UTF-8, and a device that repeats each drawing call on several targets. The fanout
 * device multiplies coordinates by each target's own factors sx and sy, so one set of picture
 * coordinates serves devices of different sizes.
 */
#include "plots/histo/draw.h"

#include <algorithm>

rgb higz_colour(int index) {
  static const rgb table[] = {
      {1, 1, 1},  // 0 white
      {0, 0, 0},  // 1 black
      {1, 0, 0},  // 2 red
      {0, 1, 0},  // 3 green
      {0, 0, 1},  // 4 blue
      {1, 1, 0},  // 5 yellow
      {1, 0, 1},  // 6 magenta
      {0, 1, 1},  // 7 cyan
  };
  // An index outside the table draws in black rather than failing.
  if (index < 0 || index > 7) return table[1];
  return table[index];
}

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
  static const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects values written in more bytes than needed, surrogates and values past the Unicode
  // range. The bytes C0 80 give 0, below the 0x80 a two-byte sequence must reach.
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

// The whole string is judged first: a single bad sequence makes all its high bytes count as
// Latin-1, so the two encodings are not mixed within one text.
std::string printable_utf8(const std::string& s) {
  bool valid = true;
  for (std::size_t i = 0; i < s.size() && valid;) {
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
      // Splits the byte over a two-byte sequence: E9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<point> fanout_device::scaled(const draw_device* d,
                                         const std::vector<point>& p) const {
  // A copy, because the next target needs the unscaled points.
  std::vector<point> q(p);
  for (point& x : q) {
    x.x *= sx(d);
    x.y *= sy(d);
  }
  return q;
}

void fanout_device::clear() {
  for (auto* d : targets_) d->clear();
}
void fanout_device::set_colour(const rgb& c) {
  for (auto* d : targets_) d->set_colour(c);
}
void fanout_device::set_line_width(double w) {
  // A width has no direction, so the smaller factor applies: with factors 2 and 3 a width of 1
  // becomes 2. Fonts follow the same rule.
  for (auto* d : targets_) d->set_line_width(w * std::min(sx(d), sy(d)));
}
void fanout_device::set_font(const std::string& family, double size) {
  for (auto* d : targets_) d->set_font(family, size * std::min(sx(d), sy(d)));
}
void fanout_device::line(double x1, double y1, double x2, double y2) {
  for (auto* d : targets_) d->line(x1 * sx(d), y1 * sy(d), x2 * sx(d), y2 * sy(d));
}
void fanout_device::polyline(const std::vector<point>& points) {
  for (auto* d : targets_) d->polyline(scaled(d, points));
}
void fanout_device::rect(double x, double y, double w, double h) {
  for (auto* d : targets_) d->rect(x * sx(d), y * sy(d), w * sx(d), h * sy(d));
}
void fanout_device::fill_rect(double x, double y, double w, double h) {
  for (auto* d : targets_) d->fill_rect(x * sx(d), y * sy(d), w * sx(d), h * sy(d));
}
void fanout_device::fill_polygon(const std::vector<point>& points) {
  for (auto* d : targets_) d->fill_polygon(scaled(d, points));
}
void fanout_device::text(double x, double y, const std::string& s, h_align h, v_align v,
                         double angle) {
  for (auto* d : targets_) d->text(x * sx(d), y * sy(d), s, h, v, angle);
}
void fanout_device::flush() {
  for (auto* d : targets_) d->flush();
}
