/*
 * Turns a histogram's bins into lines, boxes and text on a drawing device. hplot either builds a
 * new frame from the histogram's limits and draws axes and title, or keeps the caller's frame so
 * that a second histogram lands on the same scale. That frame is the only state passed from one
 * plot to the next; every drawing step converts histogram units to device units through it. Sizes
 * are fractions of the device's width and height. The body comes after the axes and the statistics
 * box last, because it covers what lies beneath it.
 */
#include "plots/histo/hplot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Rounds range / n up to 1, 2, 5 or 10 times a power of ten. Range 44 with n = 8 gives raw 5.5, p
// = 1, m = 5.5 and so a step of 10. An empty, negative, infinite or NaN range gives 1, so callers
// can divide by the result.
double nice_step(double range, int n) {
  if (!(range > 0) || !std::isfinite(range)) return 1.0;
  double raw = range / std::max(n, 1);
  double p = std::pow(10.0, std::floor(std::log10(raw)));
  double m = raw / p;
  double nice = m <= 1.0 ? 1.0 : m <= 2.0 ? 2.0 : m <= 5.0 ? 5.0 : 10.0;
  return nice * p;
}

// Vertical range of a 1D plot: from 0 (or below, for negative contents) to a
// little above the highest bin, widened to whole ticks.
void y_range(const histogram& h, double& lo, double& hi) {
  double cmin = 0.0, cmax = 0.0;
  bool first = true;
  for (int i = 1; i <= h.nx; ++i) {
    double c = channel_content(h, i);
    if (!std::isfinite(c)) continue;
    // The first finite bin seeds both extremes; with no finite bin they stay 0 and the range
    // becomes 0 to 1.
    if (first) cmin = cmax = c, first = false;
    cmin = std::min(cmin, c);
    cmax = std::max(cmax, c);
  }
  lo = std::min(0.0, cmin);
  hi = std::max(0.0, cmax);
  // Only contents that are all zero, or none at all, get here; mapping::y divides by this span, so
  // it must not stay 0.
  if (hi - lo <= 0.0) {
    hi = lo + 1.0;
    return;
  }
  double margin = 0.05 * (hi - lo);
  // The margin goes only to a side that reaches beyond zero, so the zero line of purely positive
  // contents stays on the frame's lower edge.
  if (hi > 0.0) hi += margin;
  if (lo < 0.0) lo -= margin;
  double step = nice_step(hi - lo, 10);
  // A highest bin of 97 gives 101.85 with the margin, a step of 20 and a top of 120. The 1e-9
  // keeps a limit already on a tick from moving a whole step further through rounding.
  hi = std::ceil(hi / step - 1e-9) * step;
  lo = std::floor(lo / step + 1e-9) * step;
}

// Width of a text in the Sans face, estimated from its characters at 0.62
// of the font size each (digits and capitals, the widest common ones): the
// same on every device, so the screen and the paper are laid out alike.
double text_width_estimate(const std::string& s, double size) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;  // characters, not UTF-8 bytes
  return 0.62 * size * static_cast<double>(n);
}

// Converts histogram units to device units. It keeps a reference, so the frame must outlive it,
// and both axes of the frame must have a width other than zero.
struct mapping {
  const plot_frame& f;
  double x(double v) const {
    return f.left + (v - f.xmin) / (f.xmax - f.xmin) * (f.right - f.left);
  }
  double y(double v) const {
    // Contents beyond the frame are drawn at its edge, which matters when a higher histogram is
    // superimposed on a lower one.
    v = std::clamp(v, f.ymin, f.ymax);
    // Device y grows downwards, so ymin lands on bottom: with bottom 880, top 120 and an axis of 0
    // to 100, the value 25 gives 690.
    return f.bottom - (v - f.ymin) / (f.ymax - f.ymin) * (f.bottom - f.top);
  }
  double xc(double v) const { return x(std::clamp(v, f.xmin, f.xmax)); }
};

void draw_axes(draw_device& d, const plot_frame& f) {
  const double h = d.height();
  const double major = 0.015 * h, minor = 0.008 * h;
  mapping m{f};
  d.set_colour(higz_colour(1));
  d.set_line_width(1.0);
  d.rect(f.left, f.top, f.right - f.left, f.bottom - f.top);
  d.set_font("Sans", 0.025 * h);

  double step;
  std::vector<double> xt = axis_ticks(f.xmin, f.xmax, 8, &step);
  // Fewer labelled ticks where their labels would run into each other (many
  // digits on a large offset).
  for (int n = 4; n >= 1; n /= 2) {
    double widest = 0.0;
    for (double t : xt)
      widest = std::max(widest, text_width_estimate(tick_label(t, step), 0.025 * h));
    // Each label needs its width plus a gap. The tries go from 8 to 4, 2 and 1 wanted ticks, and
    // the last set is taken without another check.
    if ((widest + 0.0125 * h) * static_cast<double>(xt.size()) <= f.right - f.left) break;
    // step has to change together with xt, since tick_label chooses its digits from it.
    xt = axis_ticks(f.xmin, f.xmax, n, &step);
  }
  for (double t : axis_ticks(f.xmin, f.xmax, 40)) {
    double x = m.x(t);
    d.line(x, f.bottom, x, f.bottom - minor);
  }
  for (double t : xt) {
    double x = m.x(t);
    d.line(x, f.bottom, x, f.bottom - major);
    d.text(x, f.bottom + 0.012 * h, tick_label(t, step), h_align::centre, v_align::top, 0.0);
  }
  // step is overwritten here, so the x labels must be drawn before this.
  std::vector<double> yt = axis_ticks(f.ymin, f.ymax, 8, &step);
  for (double t : axis_ticks(f.ymin, f.ymax, 40)) {
    double y = m.y(t);
    d.line(f.left, y, f.left + minor, y);
  }
  for (double t : yt) {
    double y = m.y(t);
    d.line(f.left, y, f.left + major, y);
    d.text(f.left - 0.012 * h, y, tick_label(t, step), h_align::right, v_align::middle, 0.0);
  }
}

// fmt must take exactly one double; text beyond 63 characters is cut off.
std::string number(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

void draw_statistics(draw_device& d, const histogram& h, const plot_frame& f) {
  histogram_statistics s = statistics_of(h);
  std::vector<std::pair<std::string, std::string>> rows = {
      {"ID", std::to_string(h.id)}, {"ENTRIES", std::to_string(s.entries)}};
  if (histogram_kind_of(h) == KIND_2D) {
    rows.push_back({"MEAN X", number("%.4g", s.mean_x)});
    rows.push_back({"MEAN Y", number("%.4g", s.mean_y)});
    rows.push_back({"RMS X", number("%.4g", s.rms_x)});
    rows.push_back({"RMS Y", number("%.4g", s.rms_y)});
  } else {
    rows.push_back({"MEAN", number("%.4g", s.mean_x)});
    rows.push_back({"RMS", number("%.4g", s.rms_x)});
  }
  const double W = d.width(), H = d.height();
  const double lh = 0.035 * H, pad = 0.012 * W, font = 0.025 * H;
  // Wide enough for every label and its value apart (an ENTRIES of eight
  // digits, a long mean).
  double bw = 0.26 * W;
  for (const auto& [label, value] : rows)
    bw = std::max(bw, 2 * pad + 0.5 * font + text_width_estimate(label, font) +
                          text_width_estimate(value, font));
  // The box hangs from the frame's upper right corner and grows to the left when its text is wide.
  const double x = f.right - bw, y = f.top;
  const double bh = lh * static_cast<double>(rows.size());
  d.set_colour(higz_colour(0));
  d.fill_rect(x, y, bw, bh);
  d.set_colour(higz_colour(1));
  d.set_line_width(1.0);
  d.rect(x, y, bw, bh);
  d.set_font("Sans", font);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    double ty = y + (static_cast<double>(k) + 0.5) * lh;
    d.text(x + pad, ty, rows[k].first, h_align::left, v_align::middle, 0.0);
    d.text(x + bw - pad, ty, rows[k].second, h_align::right, v_align::middle, 0.0);
  }
}

void draw_line_1d(draw_device& d, const histogram& h, const plot_frame& f) {
  mapping m{f};
  // Zero may lie outside a frame taken over from a 2D plot; the outline then starts and ends at
  // the nearer edge.
  double base = m.y(0.0);
  std::vector<point> p;
  // Two points per bin and one at each end: 3 bins give 8 points.
  p.reserve(2 * static_cast<std::size_t>(h.nx) + 2);
  p.push_back({m.xc(bin_low_edge(h, 1)), base});
  for (int i = 1; i <= h.nx; ++i) {
    double c = channel_content(h, i);
    // A NaN would pass through the clamp into the device coordinates; as zero it leaves the
    // outline connected.
    if (!std::isfinite(c)) c = 0.0;
    double y = m.y(c);
    p.push_back({m.xc(bin_low_edge(h, i)), y});
    p.push_back({m.xc(bin_low_edge(h, i + 1)), y});
  }
  p.push_back({m.xc(bin_low_edge(h, h.nx + 1)), base});
  d.polyline(p);
}

void draw_boxes_2d(draw_device& d, const histogram& h, const plot_frame& f) {
  mapping m{f};
  // Cells that are not finite (an infinite weight) are left out, so that the
  // others can still be scaled and drawn.
  double cmax = 0.0;
  for (int j = 1; j <= h.ny; ++j)
    for (int i = 1; i <= h.nx; ++i) {
      const double c = cell_content(h, i, j);
      if (std::isfinite(c)) cmax = std::max(cmax, c);
    }
  // Without a positive cell there is nothing to draw, and c / cmax would divide by zero.
  if (!(cmax > 0.0)) return;
  const double dx = (static_cast<double>(h.xmax) - h.xmin) / h.nx;
  const double dy = (static_cast<double>(h.ymax) - h.ymin) / h.ny;
  for (int j = 1; j <= h.ny; ++j)
    for (int i = 1; i <= h.nx; ++i) {
      double c = cell_content(h, i, j);
      if (!(c > 0.0) || !std::isfinite(c)) continue;
      // A cell with a quarter of the highest content gets s = 0.5: half the width and half the
      // height.
      double s = std::sqrt(c / cmax);  // area follows the content
      double cx = h.xmin + (i - 0.5) * dx, cy = h.ymin + (j - 0.5) * dy;
      double x0 = m.xc(cx - s * dx / 2), x1 = m.xc(cx + s * dx / 2);
      // The upper edge in histogram units is the smaller device y, so y0 comes first and the
      // height is not negative.
      double y0 = m.y(cy + s * dy / 2), y1 = m.y(cy - s * dy / 2);
      d.rect(x0, y0, x1 - x0, y1 - y0);
    }
}

}  // namespace

std::vector<double> axis_ticks(double lo, double hi, int n, double* step_out) {
  std::vector<double> t;
  double step = nice_step(hi - lo, n);
  // The step is handed out even when the tick list stays empty.
  if (step_out) *step_out = step;
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return t;
  double first = std::ceil(lo / step - 1e-9);
  // Multiplying a counter avoids the error that repeated adding would build up. The cap of 1000
  // ends the loop where k is so large that adding 1 no longer changes it.
  for (double k = first; k * step <= hi + 1e-9 * step && t.size() < 1000; k += 1.0) {
    double v = k * step;
    // ceil can return negative zero, as it does for lo = 0; this makes it a plain 0 for the
    // labels.
    if (std::fabs(v) < 1e-12 * step) v = 0.0;
    t.push_back(v);
  }
  return t;
}

std::string tick_label(double value, double step) {
  if (std::fabs(value) >= 1e6 || step < 1e-4) {
    // As many digits as tell neighbouring ticks apart (1000000.5 from
    // 1000000), six at least.
    int digits = 6;
    // log10 needs finite values other than zero. For 1000000.5 at step 0.5 the exponents are 6 and
    // -1, which gives 8 digits.
    if (value != 0.0 && step > 0.0 && std::isfinite(value) && std::isfinite(step))
      digits = std::clamp(static_cast<int>(std::floor(std::log10(std::fabs(value))) -
                                           std::floor(std::log10(step))) +
                              1,
                          6, 17);
    return number(("%." + std::to_string(digits) + "g").c_str(), value);
  }
  int decimals = 0;
  // Finds the fewest decimals that make the step a whole number: 0.05 becomes 0.5, then 5, so two
  // decimals and a label such as 0.10.
  while (decimals < 6 &&
         std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) >
             1e-6)
    ++decimals;
  std::string s = number(("%." + std::to_string(decimals) + "f").c_str(), value);
  // A tiny negative value can round to "-0.00"; only text that reads back as zero loses its sign,
  // so "-0.05" keeps it.
  if (s == "-0" || s.rfind("-0.", 0) == 0) {
    if (std::strtod(s.c_str(), nullptr) == 0.0) s.erase(0, 1);
  }
  return s;
}

void hplot(draw_device& d, const histogram& h, const std::string& chopt,
           const hplot_options& o, plot_frame& frame) {
  const int kind = histogram_kind_of(h);
  const bool is2d = kind == KIND_2D;
  auto usable = [](int n, float lo, float hi) {
    return n >= 1 && std::isfinite(lo) && std::isfinite(hi) && hi > lo;
  };
  // Only a damaged file can give such axes; there is nothing to scale them to.
  if (!usable(h.nx, h.xmin, h.xmax) || (is2d && !usable(h.ny, h.ymin, h.ymax))) return;
  // An "S" before there is a valid frame starts a new picture instead.
  const bool over = chopt.find('S') != std::string::npos && frame.valid;
  if (!over) {
    const double W = d.width(), H = d.height();
    plot_frame f;
    f.valid = true;
    f.left = 0.14 * W;
    f.right = 0.92 * W;
    f.top = 0.12 * H;
    f.bottom = 0.88 * H;
    f.xmin = h.xmin;
    f.xmax = h.xmax;
    if (is2d) {
      f.ymin = h.ymin;
      f.ymax = h.ymax;
    } else {
      y_range(h, f.ymin, f.ymax);
    }
    frame = f;
    d.clear();
    draw_axes(d, frame);
    // A long title (HBOOK's take up to 80 characters) is set smaller so that
    // it stays inside the picture.
    const double centre = (frame.left + frame.right) / 2;
    // The title is centred on the frame, not the picture, so the nearer picture edge limits it:
    // the centre is at 0.53 W, which leaves 0.9024 W.
    const double room = 0.96 * 2 * std::min(centre, W - centre);
    double size = 0.03 * H;
    const double wide = text_width_estimate(h.title, size);
    if (wide > room) size *= room / wide;
    d.set_font("Sans", size);
    d.text(centre, frame.top - 0.03 * H, h.title, h_align::centre, v_align::baseline, 0.0);
  }
  // draw_axes leaves colour 1 set, so the histogram's own colour has to be chosen after it.
  d.set_colour(higz_colour(o.hcol));
  d.set_line_width(1.0);
  if (is2d) draw_boxes_2d(d, h, frame);
  else draw_line_1d(d, h, frame);
  if (!over && o.stat) draw_statistics(d, h, frame);
  d.flush();
}
