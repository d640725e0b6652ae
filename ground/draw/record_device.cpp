/*
 * Each drawing call is packed into a draw_op and appended to ops, and the list is later turned
 * back into text or into drawing calls. The numbers of an operation lie in one vector without
 * labels: dump_picture() prints them in stored order, while replay_picture() picks them by
 * position, so the packing order in a recording method and the unpacking order there must agree.
 */
#include "ground/draw/record_device.h"

#include <cstdio>

namespace {

draw_op make(draw_op::kind_t k, std::vector<double> v, std::string s = {}) {
  draw_op o;
  o.kind = k;
  o.v = std::move(v);
  o.s = std::move(s);
  return o;
}

std::vector<double> flat(const std::vector<point>& p) {
  std::vector<double> v;
  v.reserve(p.size() * 2);
  for (const point& q : p) {
    v.push_back(q.x);
    v.push_back(q.y);
  }
  return v;
}

// The inverse of flat(): {1, 2, 3, 4} gives the points (1, 2) and (3, 4). Testing k + 1 < v.size()
// leaves out an odd last number and also holds for an empty vector, where v.size() - 1 would wrap
// round.
std::vector<point> points_of(const std::vector<double>& v) {
  std::vector<point> p;
  for (std::size_t k = 0; k + 1 < v.size(); k += 2) p.push_back({v[k], v[k + 1]});
  return p;
}

}  // namespace

void recording_device::clear() {
  ops.clear();
  // The clear is itself recorded, so a replay clears the target before it draws.
  ops.push_back(make(draw_op::CLEAR, {}));
}
void recording_device::set_colour(const rgb& c) {
  ops.push_back(make(draw_op::COLOUR, {c.r, c.g, c.b}));
}
void recording_device::set_line_width(double w) {
  ops.push_back(make(draw_op::LINE_WIDTH, {w}));
}
void recording_device::set_font(const std::string& family, double size) {
  ops.push_back(make(draw_op::FONT, {size}, family));
}
void recording_device::line(double x1, double y1, double x2, double y2) {
  ops.push_back(make(draw_op::LINE, {x1, y1, x2, y2}));
}
void recording_device::polyline(const std::vector<point>& points) {
  ops.push_back(make(draw_op::POLYLINE, flat(points)));
}
void recording_device::rect(double x, double y, double w, double h) {
  ops.push_back(make(draw_op::RECT, {x, y, w, h}));
}
void recording_device::fill_rect(double x, double y, double w, double h) {
  ops.push_back(make(draw_op::FILL_RECT, {x, y, w, h}));
}
void recording_device::fill_polygon(const std::vector<point>& points) {
  ops.push_back(make(draw_op::FILL_POLYGON, flat(points)));
}
void recording_device::text(double x, double y, const std::string& s, h_align h, v_align v,
                            double angle) {
  // The angle is stored third, after x and y, although it is the last parameter; replay reads it
  // back as v[2].
  draw_op o = make(draw_op::TEXT, {x, y, angle}, s);
  o.h = h;
  o.va = v;
  ops.push_back(std::move(o));
}

std::string dump_picture(const recording_device& r) {
  // Indexed by the value of draw_op::kind_t, so the names must keep the order of the enumerators,
  // and a new kind needs its name at the same place.
  static const char* names[] = {"clear", "colour", "width", "font", "line", "polyline",
                                "rect", "fill_rect", "fill_polygon", "text"};
  static const char* hs[] = {"left", "centre", "right"};
  static const char* vs[] = {"baseline", "top", "middle", "bottom"};
  std::string out;
  char buf[64];
  std::snprintf(buf, sizeof buf, "picture %.2f %.2f\n", r.width(), r.height());
  out += buf;
  for (const draw_op& o : r.ops) {
    out += names[o.kind];
    if (o.kind == draw_op::FONT) out += " " + o.s;
    for (double d : o.v) {
      std::snprintf(buf, sizeof buf, " %.2f", d);
      out += buf;
    }
    if (o.kind == draw_op::TEXT) {
      out += std::string(" ") + hs[static_cast<int>(o.h)] + " " + vs[static_cast<int>(o.va)];
      out += " \"" + o.s + "\"";
    }
    out += "\n";
  }
  return out;
}

void replay_picture(const recording_device& r, draw_device& target) {
  // The fan-out device gets the recording's own size and the target is added to it; the loop below
  // passes the recorded coordinates on unchanged.
  fanout_device d(r.width(), r.height());
  d.add(&target);
  for (const draw_op& o : r.ops) {
    // Each kind needs at least the numbers its recording method packs, such as four for LINE and
    // three for TEXT, because the cases index v directly.
    const auto& v = o.v;
    switch (o.kind) {
      case draw_op::CLEAR: d.clear(); break;
      case draw_op::COLOUR: d.set_colour({v[0], v[1], v[2]}); break;
      case draw_op::LINE_WIDTH: d.set_line_width(v[0]); break;
      case draw_op::FONT: d.set_font(o.s, v[0]); break;
      case draw_op::LINE: d.line(v[0], v[1], v[2], v[3]); break;
      case draw_op::POLYLINE: d.polyline(points_of(v)); break;
      case draw_op::RECT: d.rect(v[0], v[1], v[2], v[3]); break;
      case draw_op::FILL_RECT: d.fill_rect(v[0], v[1], v[2], v[3]); break;
      case draw_op::FILL_POLYGON: d.fill_polygon(points_of(v)); break;
      case draw_op::TEXT: d.text(v[0], v[1], o.s, o.h, o.va, v[2]); break;
    }
  }
  d.flush();
}
