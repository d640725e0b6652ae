// Plots a histogram onto a drawing device as HPLOT draws it: frame, axes with
// ticks and labels, the title, a 1D histogram as a histogram line, a 2D one as
// boxes whose area follows the cell content, and the statistics box.
#pragma once

#include <string>

#include "ground/draw/draw.h"
#include "plots/histo/histogram.h"

// What HPLOPT and HPLSET set.
struct hplot_options {
  bool stat = false;  // statistics box
  int hcol = 1;       // histogram colour index
};

// Axes of the last plot, so that "S" can draw over it.
struct plot_frame {
  bool valid = false;
  double left = 0, top = 0, right = 0, bottom = 0;  // device units
  double xmin = 0, xmax = 1, ymin = 0, ymax = 1;    // histogram units
};

// chopt: " " draws a new picture; an "S" in it superimposes on the last plot
// (without axes, title or statistics box).
void hplot(draw_device& d, const histogram& h, const std::string& chopt,
           const hplot_options& o, plot_frame& frame);

// Tick positions between lo and hi with a step of 1, 2 or 5 times a power of
// ten, about n of them; and the text of a tick value at that step.
std::vector<double> axis_ticks(double lo, double hi, int n, double* step = nullptr);
std::string tick_label(double value, double step);
