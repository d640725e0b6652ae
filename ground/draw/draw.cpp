/*
 * Supplies the colour table and repeats each drawing call on every added device. Positions are
 * multiplied by the ratio of the target's size to this device's size, asked for anew at each call.
 * The targets are plain pointers that are not deleted here, so they must outlive their use.
 */
#include "ground/draw/draw.h"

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
  if (index < 0 || index > 7) return table[1];
  return table[index];
}

std::vector<point> fanout_device::scaled(const draw_device* d,
                                         const std::vector<point>& p) const {
  // Works on a copy, since the next target has to start from the unscaled points.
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
  // A width has no direction, so the smaller scale applies: from 500 x 400 to 1000 x 400 the
  // scales are 2 and 1, and a width of 3 stays 3.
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
  // Only the anchor is scaled; the size of the letters was settled in set_font, and the angle is
  // passed on unchanged even when the two scales differ.
  for (auto* d : targets_) d->text(x * sx(d), y * sy(d), s, h, v, angle);
}
void fanout_device::flush() {
  for (auto* d : targets_) d->flush();
}
