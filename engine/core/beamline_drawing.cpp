/*
 * Draws the element list as a picture of the beam line and converts between its pixels and
 * positions along the line. draw_spectrometer walks the rows, sums their lengths into a running
 * position and stores where each row starts. Rows inside the shown region are drawn by a glyph
 * looked up by keyword, through a painter that limits the x coordinates, while counters carry
 * label numbers and the open loop from row to row. drawing_hit_row searches the stored positions,
 * so it needs a store that draw_spectrometer has filled.
 */
#include "engine/core/beamline_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ground/document/element_walk.h"
#include "ground/document/sections.h"
#include "editors/core/cell_format.h"
#include "editors/core/element_columns.h"

namespace {

rgb x11(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// Truncation toward zero, held inside a range that int and the screen take.
int to_pixel(double v) {
  // NaN would fail both comparisons below, and converting it to int is undefined, so it is caught
  // first.
  if (std::isnan(v)) return 0;
  if (v >= 1e9) return 1000000000;
  if (v <= -1e9) return -1000000000;
  return static_cast<int>(v);
}

// none leaves the device's colour and line width alone, section takes the colour from the row's
// own section cell, and section8 and section16 are fixed palette entries.
enum class ink { none, black, red, blue, green, orange, section, section8, section16 };
enum class shape {
  none, layer, slit, block, save, expected, stop, reset, cooler, loop, endloop
};

}  // namespace

struct drawing_glyph {
  const char* keyword;
  ink colour;
  int width;
  shape form;
};

namespace {

using glyph = drawing_glyph;

// One glyph per element keyword; keywords not listed draw nothing.
constexpr glyph kGlyphs[] = {
    {"drift-in-gas", ink::black, 1, shape::layer},
    {"coll", ink::black, 1, shape::slit},
    {"slit", ink::black, 1, shape::slit},
    {"br-slit", ink::blue, 1, shape::slit},
    {"matrix", ink::section, 1, shape::block},
    {"save", ink::black, 1, shape::save},
    {"target", ink::red, 3, shape::layer},
    {"reaction-target", ink::orange, 3, shape::layer},
    {"wedge", ink::green, 3, shape::layer},
    {"matter", ink::blue, 3, shape::layer},
    {"call", ink::section8, 3, shape::layer},
    {"in-flight-decay", ink::section16, 1, shape::layer},
    {"decay-in-magnet", ink::black, 1, shape::block},
    {"expected-value", ink::black, 1, shape::expected},
    {"stop", ink::red, 3, shape::stop},
    {"reset", ink::black, 3, shape::reset},
    {"rand", ink::black, 3, shape::reset},
    {"shift", ink::black, 3, shape::reset},
    {"cooler", ink::black, 1, shape::cooler},
    {"loop", ink::none, 0, shape::loop},
    // Its colour and width are set only when a loop mark is open.
    {"endloop", ink::none, 0, shape::endloop},
};

// The match is exact. The pointer leads into the constant table, so it stays valid for the whole
// run.
const glyph* find_glyph(const std::string& key) {
  for (const glyph& g : kGlyphs)
    if (key == g.keyword) return &g;
  return nullptr;
}

// Section of a matrix row: its section cell when that holds 0..29; -1 otherwise
// (text that is no number names no section, as in the row colouring).
int matrix_section(const row_table& t, int row) {
  const char* s = t.text(row, cols::matrix::section);
  if (!s) return -1;
  char* end = nullptr;
  // Only the leading number counts: "12abc" gives 12. Text without digits leaves end at s and
  // gives -1, as does a number outside the sections.
  const long k = std::strtol(s, &end, 10);
  return end != s && k >= 0 && k < kSections ? static_cast<int>(k) : -1;
}

// Walk state and the device, with coordinates held near the picture: the
// screen takes only limited coordinates, and what lies far outside the
// picture is not seen anyway.
struct painter {
  draw_device& d;
  const drawing_palette& pal;
  double lo, hi;  // pixel range passed on

  // Only x is limited; y values pass through unchanged.
  double clip(double x) const { return std::clamp(x, lo, hi); }
  void line(double x1, double y1, double x2, double y2) {
    d.line(clip(x1), y1, clip(x2), y2);
  }
  void rect(double x, double y, double w, double h, bool filled) {
    // Both edges are limited and the width is taken from the results, so the visible part keeps
    // its place. With lo at -1024, a box from -5000 to 100 becomes one from -1024 with width 1124.
    const double a = clip(x), b = clip(x + w);
    if (filled) d.fill_rect(a, y, b - a, h);
    else d.rect(a, y, b - a, h);
  }
  void text(double x, double y, const std::string& s) {
    d.text(clip(x), y, s, h_align::left, v_align::baseline, 0.0);
  }
  void colour(ink c, const row_table& t, int row) {
    switch (c) {
      case ink::black: d.set_colour(pal.black); break;
      case ink::red: d.set_colour(pal.red); break;
      case ink::blue: d.set_colour(pal.blue); break;
      case ink::green: d.set_colour(pal.green); break;
      case ink::orange: d.set_colour(pal.orange); break;
      case ink::section8: d.set_colour(pal.section[8]); break;
      case ink::section16: d.set_colour(pal.section[16]); break;
      case ink::section: {
        const int k = matrix_section(t, row);
        d.set_colour(k >= 0 ? pal.section[k] : pal.black);
        break;
      }
      case ink::none: break;
    }
  }
};

// One set lives for a whole drawing, so the numbering starts afresh with each call of
// draw_spectrometer.
struct counters {
  int loop_mark = -1;  // pixel column of the open loop, -1 for none
  int saves = 0;
  int expected = 0;
};

// x1 is the element's left edge and w its width, both in pixels. The heights are fixed, so the
// picture scales only along the line.
void draw_glyph(painter& pt, const glyph& g, const row_table& t, int row, int x1, int w,
                counters& c) {
  if (g.colour != ink::none) {
    pt.colour(g.colour, t, row);
    pt.d.set_line_width(g.width);
  }
  char label[32];
  switch (g.form) {
    case shape::layer: pt.rect(x1, 50, w, 20, false); break;
    case shape::block: pt.rect(x1, 20, w, 80, true); break;
    case shape::slit:
      pt.line(x1, 0, x1, 10);
      pt.line(x1, 110, x1, 120);
      break;
    case shape::save:
      // Counting comes before the label, so the first save is S1.
      ++c.saves;
      pt.line(x1, 150, x1, 155);
      std::snprintf(label, sizeof label, "S%d", c.saves);
      pt.text(x1 - 2.0, 165, label);
      break;
    case shape::expected:
      ++c.expected;
      pt.line(x1, 166, x1, 176);
      std::snprintf(label, sizeof label, "E%d", c.expected);
      pt.text(x1 - 2.0, 186, label);
      // Inside a loop the engine passes the point once more.
      if (c.loop_mark >= 0) ++c.expected;
      break;
    case shape::stop: pt.line(x1, 50, x1, 70); break;
    case shape::reset: pt.line(x1, 5, x1, 15); break;
    case shape::cooler: pt.text(x1 - 2.0, 196, "C"); break;
    case shape::loop: c.loop_mark = x1; break;
    case shape::endloop:
      // The bracket needs the mark left by a drawn loop row; without one, endloop draws nothing.
      if (c.loop_mark > 0) {
        const int l = c.loop_mark;
        pt.d.set_colour(pt.pal.black);
        pt.d.set_line_width(1);
        pt.line(x1, 122, x1, 127);
        pt.line(l, 127, x1, 127);
        pt.line(l, 122, l, 127);
        // The text is left-aligned, so it starts 8 pixels before the middle: for a loop from 110
        // to 310 that is 210 - 8 = 202.
        const long long mid = (static_cast<long long>(l) + x1) / 2 - 8;
        pt.text(static_cast<double>(mid), 144, "LOOP");
      }
      c.loop_mark = -1;
      break;
    case shape::none: break;
  }
}

}  // namespace

const drawing_glyph* drawing_glyph_of(const std::string& keyword) { return find_glyph(keyword); }

drawing_palette x11_drawing_palette() {
  struct named {
    const char* name;
    rgb colour;
  };
  // Section colours are looked up here by exact, case-sensitive name. A name not in the table
  // gives rgb{} without any error, so a new name in kSectionColours needs an entry here too.
  static const named kX11[] = {
      {"LightSlateBlue", x11(132, 112, 255)}, {"red", x11(255, 0, 0)},
      {"green", x11(0, 255, 0)},              {"yellow", x11(255, 255, 0)},
      {"cyan", x11(0, 255, 255)},             {"magenta", x11(255, 0, 255)},
      {"LightGray", x11(211, 211, 211)},      {"orange", x11(255, 165, 0)},
      {"LawnGreen", x11(124, 252, 0)},        {"pink", x11(255, 192, 203)},
      {"chocolate", x11(210, 105, 30)},       {"SkyBlue", x11(135, 206, 235)},
      {"purple", x11(160, 32, 240)},          {"goldenrod", x11(218, 165, 32)},
      {"white", x11(255, 255, 255)},          {"black", x11(0, 0, 0)},
      {"blue", x11(0, 0, 255)},
  };
  auto colour = [](const char* name) {
    for (const named& n : kX11)
      if (std::strcmp(n.name, name) == 0) return n.colour;
    return rgb{};
  };
  drawing_palette p;
  for (int k = 0; k < kSections; ++k) p.section[k] = colour(kSectionColours[k]);
  p.white = colour("white");
  p.black = colour("black");
  p.red = colour("red");
  p.blue = colour("blue");
  p.green = colour("green");
  p.orange = colour("orange");
  return p;
}

// The region fills xsize pixels after a left margin of 10: with start 0, end 20 and xsize 800, z =
// 5 lands on pixel 210. A region of zero width returns the margin and so avoids a division by
// zero.
int drawing_x(const drawing_view& v, double z) {
  if (v.end == v.start) return 10;
  return to_pixel((z - v.start) / (v.end - v.start) * v.xsize + 10.0);
}

// The inverse of drawing_x: in the same view pixel 210 gives 200 * 20 / 800 = 5. xsize must not be
// 0. As drawing_x truncates, a round trip can be off by up to a pixel's worth of length.
double drawing_z(const drawing_view& v, double x) {
  return (x - 10.0) * (v.end - v.start) / v.xsize + v.start;
}

int draw_spectrometer(const row_table& t, double total_length, drawing_view& v,
                      std::span<double> length, draw_device& d, const drawing_palette& pal) {
  // v is corrected in place, so the caller sees the region really used. An end of -1 with a total
  // of 20 becomes 20, and a region given as 15 to 5 is turned into 5 to 15.
  if (v.end < 0 || v.end > total_length) v.end = total_length;
  if (v.start > v.end) std::swap(v.start, v.end);
  const double S = v.start, E = v.end, W = v.xsize;
  // A region of zero width maps no element: only the background is drawn.
  const bool mapped = E != S;

  // Coordinates may run 1024 pixels beyond either side of the picture, whose width is W plus two
  // margins of 10.
  painter pt{d, pal, -1024.0, W + 20.0 + 1024.0};
  counters c;

  d.set_colour(pal.white);
  d.set_line_width(1);
  d.fill_rect(0, 0, W + 20, v.ysize);
  d.set_font(kDrawingFontFamily, kDrawingFontSize);

  const int store = static_cast<int>(length.size());
  double p = 0.0;
  // The last place of the store is kept for the end mark.
  element_walk walk(t, walk_policies::drawing, store - 1);
  for (const walk_row& w : walk) {
    const int row = w.row;
    // The position is stored before the live test because drawing_hit_row indexes the store by
    // row. A row that is not live gets an entry too but adds no length.
    length[row] = p;
    if (!w.live()) continue;
    const double dl = leading_real(cell_or_empty(t, row, COL_LENGTH));
    const glyph* g = find_glyph(w.keyword);
    // Keeps elements that touch the region, with one unit of slack at the end. For a region of 10
    // to 20, an element from 8 to 10 and one starting at 21 are drawn, but one starting at 21.5 is
    // not.
    if (mapped && p + dl >= S && p <= E + 1.0) {
      const int x1 = to_pixel((p - S) / (E - S) * W + 10.0);
      // The width runs from the truncated left edge to the exact right edge, so neighbours meet
      // without gaps. Three equal elements across 200 pixels get widths 66, 67 and 67, starting at
      // 10, 76 and 143.
      const int w = to_pixel((p + dl - S) / (E - S) * W + 10.0 - x1);
      if (g) draw_glyph(pt, *g, t, row, x1, w, c);
    } else if (g && g->form == shape::save) {
      // A save outside the region still takes its number, so the labels stay the same whichever
      // part is shown.
      ++c.saves;
    } else if (g && g->form == shape::expected) {
      ++c.expected;
    }
    p += dl;
  }

  if (mapped) {
    // The axis is drawn after the elements so that it lies over the filled blocks. It covers
    // position 0 to the total length, cut to the picture's edges.
    d.set_colour(pal.red);
    const double xa = std::max(drawing_x(v, 0.0), 0);
    const double xb = std::min(drawing_x(v, total_length), v.xsize + 20);
    pt.line(xa, 60, xb, 60);
  }
  const int row = walk.stopped_at();
  // The -1 tells drawing_hit_row where the positions end.
  if (row < store) length[row] = -1.0;
  return row;
}

// Finds the first start position beyond z and returns the row before it. With positions 0, 5, 5,
// 12, -1, z = 5 gives row 2, the last of the rows starting there, and z = 12 reaches the end mark
// and gives -1. Row 0 has no row before it, so it is passed over.
int drawing_hit_row(std::span<const double> length, double z) {
  const int n = std::min(static_cast<int>(length.size()), kMaxRows);
  for (int i = 0; i < n; ++i) {
    if (length[i] == -1.0) return -1;
    if (length[i] > z && i > 0) return i - 1;
  }
  return -1;
}
