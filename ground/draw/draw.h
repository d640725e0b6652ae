// One drawing interface for every picture the program draws: the histogram
// plots and the spectrometer drawing. Coordinates are device units (pixels on
// the screen, points in PostScript) with y growing downwards from the top
// edge. Colour and line width stay set until changed.
#pragma once

#include <string>
#include <vector>

#include "ground/text/display_text.h"

struct rgb {
  double r = 0.0, g = 0.0, b = 0.0;
  bool operator==(const rgb&) const = default;
};

struct point {
  double x = 0.0, y = 0.0;
};

// Where a text's anchor point lies on the text.
enum class h_align { left, centre, right };
enum class v_align { baseline, top, middle, bottom };

struct draw_device {
  virtual ~draw_device() = default;
  // Size of the drawing surface.
  virtual double width() const = 0;
  virtual double height() const = 0;
  // Starts a new picture: all white.
  virtual void clear() = 0;
  virtual void set_colour(const rgb& c) = 0;
  virtual void set_line_width(double w) = 0;
  // Font for text: a family ("Sans", "Monospace") and a size in device units.
  virtual void set_font(const std::string& family, double size) = 0;
  virtual void line(double x1, double y1, double x2, double y2) = 0;
  virtual void polyline(const std::vector<point>& points) = 0;
  virtual void rect(double x, double y, double w, double h) = 0;  // outline
  virtual void fill_rect(double x, double y, double w, double h) = 0;
  virtual void fill_polygon(const std::vector<point>& points) = 0;
  // Text (UTF-8) anchored at (x, y); angle in degrees, counter-clockwise.
  virtual void text(double x, double y, const std::string& s, h_align h = h_align::left,
                    v_align v = v_align::baseline, double angle = 0.0) = 0;
  // Makes everything drawn so far visible (screen) or written (file).
  virtual void flush() {}
};

// The usual HIGZ colour indices: 0 white, 1 black, 2 red, 3 green, 4 blue,
// 5 yellow, 6 magenta, 7 cyan; further indices are black.
rgb higz_colour(int index);

// Draws onto several devices at once, each scaled from this device's units
// (width x height) to its own size; used to put one picture on the screen
// record and on a PostScript page together.
struct fanout_device : draw_device {
  fanout_device(double w, double h) : w_(w), h_(h) {}
  void add(draw_device* d) { targets_.push_back(d); }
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

 private:
  double sx(const draw_device* d) const { return d->width() / w_; }
  double sy(const draw_device* d) const { return d->height() / h_; }
  std::vector<point> scaled(const draw_device* d, const std::vector<point>& p) const;
  double w_, h_;
  std::vector<draw_device*> targets_;
};
