/*
 * Carries out the drawing interface with cairo, on a context handed in or on a PostScript page
 * stream. Each shape builds a path and strokes or fills it at once, which also empties the path
 * for the next shape. ps_device notes in drawn_ that the page has content before passing a drawing
 * call to the base class, and its clear uses that note to decide on a page break. PostScript bytes
 * reach the open file through write_to_file, and finish must run while that file is still open.
 */
#include "ground/draw/cairo_device.h"

#include <cairo-ps.h>

#include <cmath>

cairo_device::cairo_device(cairo_t* cr, double w, double h) : cr_(cr), w_(w), h_(h) {
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_width(cr_, 1.0);
  cairo_select_font_face(cr_, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

void cairo_device::clear() {
  // Save and restore keep the colour the caller had set; without them everything drawn after a
  // clear would come out white.
  cairo_save(cr_);
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_rectangle(cr_, 0, 0, w_, h_);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void cairo_device::set_colour(const rgb& c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

void cairo_device::set_line_width(double w) { cairo_set_line_width(cr_, w > 0 ? w : 1.0); }

void cairo_device::set_font(const std::string& family, double size) {
  cairo_select_font_face(cr_, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size > 0 ? size : 10.0);
}

void cairo_device::line(double x1, double y1, double x2, double y2) {
  cairo_move_to(cr_, x1, y1);
  cairo_line_to(cr_, x2, y2);
  cairo_stroke(cr_);
}

void cairo_device::polyline(const std::vector<point>& p) {
  if (p.size() < 2) return;
  cairo_move_to(cr_, p[0].x, p[0].y);
  for (std::size_t k = 1; k < p.size(); ++k) cairo_line_to(cr_, p[k].x, p[k].y);
  cairo_stroke(cr_);
}

void cairo_device::rect(double x, double y, double w, double h) {
  cairo_rectangle(cr_, x, y, w, h);
  cairo_stroke(cr_);
}

void cairo_device::fill_rect(double x, double y, double w, double h) {
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void cairo_device::fill_polygon(const std::vector<point>& p) {
  if (p.size() < 3) return;
  cairo_move_to(cr_, p[0].x, p[0].y);
  for (std::size_t k = 1; k < p.size(); ++k) cairo_line_to(cr_, p[k].x, p[k].y);
  cairo_close_path(cr_);
  cairo_fill(cr_);
}

void cairo_device::text(double x, double y, const std::string& s, h_align h, v_align v,
                        double angle) {
  // Text that is not UTF-8 would put the context into an error state for good.
  std::string t = printable_utf8(s);
  cairo_text_extents_t te;
  cairo_font_extents_t fe;
  cairo_text_extents(cr_, t.c_str(), &te);
  cairo_font_extents(cr_, &fe);
  // The shift uses the advance width, not the inked width, so blanks at the ends count. An advance
  // of 40 gives -20 for centre and -40 for right.
  double dx = h == h_align::left ? 0.0 : h == h_align::centre ? -te.x_advance / 2 : -te.x_advance;
  double dy = 0.0;
  // y grows downwards, so a positive dy lowers the baseline. With ascent 12 and descent 4, top
  // gives 12, middle 4 and bottom -4.
  if (v == v_align::top) dy = fe.ascent;
  else if (v == v_align::middle) dy = (fe.ascent - fe.descent) / 2;
  else if (v == v_align::bottom) dy = -fe.descent;
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  // Translating first makes the anchor the centre of rotation, and the alignment shift then turns
  // with the text. The minus sign is needed because cairo's positive angles run clockwise when y
  // points down.
  cairo_rotate(cr_, -angle * M_PI / 180.0);
  cairo_move_to(cr_, dx, dy);
  cairo_show_text(cr_, t.c_str());
  cairo_restore(cr_);
}

void cairo_device::flush() { cairo_surface_flush(cairo_get_target(cr_)); }

namespace {

constexpr double kA4Width = 595.2756;   // 210 mm in points
constexpr double kA4Height = 841.8898;  // 297 mm
constexpr double kSquare = 566.9291;    // 20 cm

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  auto* f = static_cast<std::FILE*>(closure);
  // A short write is reported to cairo, which keeps it as the surface's error status, where finish
  // finds it.
  return std::fwrite(data, 1, length, f) == length ? CAIRO_STATUS_SUCCESS
                                                   : CAIRO_STATUS_WRITE_ERROR;
}

// The context holds the only reference to its surface.
cairo_t* ps_context(std::FILE* out) {
  cairo_surface_t* surface =
      cairo_ps_surface_create_for_stream(write_to_file, out, kA4Width, kA4Height);
  cairo_t* cr = cairo_create(surface);
  cairo_surface_destroy(surface);
  // Centres the square on the page: the origin moves about 14.17 points right and 137.48 down.
  cairo_translate(cr, (kA4Width - kSquare) / 2, (kA4Height - kSquare) / 2);
  return cr;
}

}  // namespace

// The base class is initialised before the members, so cr_ already holds the new context when
// surface_ is read from it.
ps_device::ps_device(std::FILE* out)
    : cairo_device(ps_context(out), kSquare, kSquare),
      surface_(cairo_get_target(cr_)),
      out_(out) {}

ps_device::~ps_device() {
  // Writes the rest of the document if no one has called finish yet, so the caller may close the
  // file only after finish or after this destructor.
  finish();
  cairo_destroy(cr_);
}

void ps_device::clear() {
  // A page is put out only if something was drawn, so a first clear or two in a row leave no blank
  // page. The white background goes through the base class and does not count as drawing.
  if (drawn_) cairo_show_page(cr_);
  drawn_ = false;
  cairo_device::clear();
}

void ps_device::line(double x1, double y1, double x2, double y2) {
  drawn_ = true;
  cairo_device::line(x1, y1, x2, y2);
}
void ps_device::polyline(const std::vector<point>& p) {
  drawn_ = true;
  cairo_device::polyline(p);
}
void ps_device::rect(double x, double y, double w, double h) {
  drawn_ = true;
  cairo_device::rect(x, y, w, h);
}
void ps_device::fill_rect(double x, double y, double w, double h) {
  drawn_ = true;
  cairo_device::fill_rect(x, y, w, h);
}
void ps_device::fill_polygon(const std::vector<point>& p) {
  drawn_ = true;
  cairo_device::fill_polygon(p);
}
void ps_device::text(double x, double y, const std::string& s, h_align h, v_align v,
                     double angle) {
  drawn_ = true;
  cairo_device::text(x, y, s, h, v, angle);
}

bool ps_device::finish() {
  if (finished_) return true;
  finished_ = true;
  cairo_surface_finish(surface_);
  bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
            cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
  // The flush comes first in the condition so that it runs even after a cairo error; it also
  // brings out write errors on bytes that stdio still held.
  return std::fflush(out_) == 0 && ok;
}
