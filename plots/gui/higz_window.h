// The histogram library's graphics window: a top-level window with a drawing
// area that shows the library's current picture, drawn with cairo.
#pragma once

#include <gtk/gtk.h>

#include "plots/histo/cernlib.h"

struct higz_window : graphics_screen {
  GtkWidget* window = nullptr;  // NULL while closed
  GtkWidget* area = nullptr;
  void open() override;
  void show(const recording_device& picture) override;
  void close() override;
};

// The one graphics window of the process.
higz_window& higz_screen();

// Draws the library's picture onto a cairo context of the given size (the
// expose handler's work, also usable for image output).
void draw_higz_picture(cairo_t* cr, double width, double height);
