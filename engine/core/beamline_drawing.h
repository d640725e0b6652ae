// The beam line drawn to scale: one glyph per enabled element along a
// horizontal axis in cm, with labels for save points, expected-value points,
// loops and coolers. Drawn onto any draw_device; the screen and the tests use
// the same routine.
#pragma once

#include <span>
#include <string>

#include "ground/document/rowtable.h"
#include "ground/document/settings.h"
#include "ground/draw/draw.h"

// The visible region and the size of the picture.
struct drawing_view {
  double start = 0.0;  // Zmin, cm
  double end = -1.0;   // Zmax, cm; -1: the whole length
  int xsize = 600;     // pixels onto which start .. end is mapped
  int ysize = 200;     // height of the picture
};

// Entries a position store needs so that every row of a walk and the end
// mark after the last one fit.
inline constexpr int kDrawingPositions = kMaxRows + 1;

// Colours of the glyphs: the 30 section colours and the named ones.
struct drawing_palette {
  rgb section[kSections];
  rgb white, black, red, blue, green, orange;
};
// The colour table's X colour names as the X server defines them.
drawing_palette x11_drawing_palette();

// The keyword's glyph, or nullptr for a keyword that draws nothing (the
// element registry asks).
struct drawing_glyph;
const drawing_glyph* drawing_glyph_of(const std::string& keyword);

// The labels' font: the fixed X core font of 14 pixels that start-up loads
// (misc-fixed, 7 by 14 pixels a character). The screen draws its glyphs as
// the X server has them; a device without that font takes a cairo face of
// the family at this pixel size.
inline constexpr const char* kDrawingFontFamily = "fixed";
inline constexpr double kDrawingFontSize = 14.0;

// Pixel column of position z (cm), truncated toward zero; huge values are
// held at +-1e9 and a region of zero width maps nothing (result 10).
int drawing_x(const drawing_view& v, double z);
// Position (cm) of a click at pixel column x.
double drawing_z(const drawing_view& v, double x);

// Draws the picture of the rows onto d. First clamps the region (an end
// below 0 or beyond total_length becomes total_length; a start beyond the
// end swaps the two), storing it back into v. Writes the start position of
// every walked row into length and -1.0 at the index where the walk stopped;
// the walk stops early rather than write past length. Returns that index.
int draw_spectrometer(const row_table& t, double total_length, drawing_view& v,
                      std::span<double> length, draw_device& d, const drawing_palette& pal);

// The row that a left click at position z selects, from the positions of the
// last drawing: the row before the first recorded start beyond z (row 0
// never counts as such a start); -1 when the end mark comes first.
int drawing_hit_row(std::span<const double> length, double z);
