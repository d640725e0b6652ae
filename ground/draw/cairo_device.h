// Drawing with cairo: onto any cairo context (the screen window gives one per
// expose) and onto PostScript pages written to an open file.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <string>

#include "ground/draw/draw.h"

struct cairo_device : draw_device {
  // Draws on cr inside a w x h area at its current origin; cr stays the
  // caller's.
  cairo_device(cairo_t* cr, double w, double h);
  double width() const override { return w_; }
  double height() const override { return h_; }
  void clear() override;
  void set_colour(const rgb& c) override;
  void set_line_width(double w) override;
  void set_font(const std::string& family, double size) override;
  void line(double x1, double y1, double x2, double y2) override;
  void polyline(const std::vector<point>& points) override;
  void rect(double x, double y, double w, double h) override;
  void fill_rect(double x, double y, double w, double h) override;
  void fill_polygon(const std::vector<point>& points) override;
  void text(double x, double y, const std::string& s, h_align h, v_align v,
            double angle) override;
  void flush() override;

 protected:
  cairo_t* cr_;
  double w_, h_;
};

// PostScript pages (A4 portrait, the picture a 20 cm square in the middle)
// written to a file the caller opened and closes. Each clear after something
// was drawn starts a new page; finish() writes the last page and the trailer.
struct ps_device : cairo_device {
  explicit ps_device(std::FILE* out);
  ~ps_device() override;
  ps_device(const ps_device&) = delete;
  ps_device& operator=(const ps_device&) = delete;
  void clear() override;
  void line(double x1, double y1, double x2, double y2) override;
  void polyline(const std::vector<point>& points) override;
  void rect(double x, double y, double w, double h) override;
  void fill_rect(double x, double y, double w, double h) override;
  void fill_polygon(const std::vector<point>& points) override;
  void text(double x, double y, const std::string& s, h_align h, v_align v,
            double angle) override;
  // Completes the PostScript; true when everything was written.
  bool finish();

 private:
  cairo_surface_t* surface_;  // owned by cr_
  std::FILE* out_;
  bool drawn_ = false;
  bool finished_ = false;
};
