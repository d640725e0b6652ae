// A drawing device that keeps what is drawn: the graphics window redraws from
// it, and its text form lets tests compare pictures.
#pragma once

#include <string>
#include <vector>

#include "ground/draw/draw.h"

struct draw_op {
  enum kind_t { CLEAR, COLOUR, LINE_WIDTH, FONT, LINE, POLYLINE, RECT, FILL_RECT,
                FILL_POLYGON, TEXT } kind = CLEAR;
  std::vector<double> v;  // numbers: coordinates, colour, width, size, angle
  std::string s;          // font family or text
  h_align h = h_align::left;
  v_align va = v_align::baseline;
};

struct recording_device : draw_device {
  recording_device(double w, double h) : w_(w), h_(h) {}
  double width() const override { return w_; }
  double height() const override { return h_; }
  // A new picture forgets the old one.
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

  std::vector<draw_op> ops;

 private:
  double w_, h_;
};

// One line per operation, numbers with two decimals.
std::string dump_picture(const recording_device& r);

// Draws the recorded picture again onto d, scaled to d's size.
void replay_picture(const recording_device& r, draw_device& d);
