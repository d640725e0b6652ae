/*
 * Opens the spectrometer window, paints the beam line into it with cairo, and turns clicks and
 * typed limits into a new Z range. The state shared by the handlers lies in rirerav.drawing: the
 * range in cm, the picture size, the lengths a click is looked up in, and the widgets to update.
 * The command computes the total length, sets the range from it and builds the window; expose
 * events then paint, while a changed limit is stored first and repainted at once. Painting goes
 * through pixel_device, which aligns strokes to pixels and draws plain text from cached font
 * masks.
 */
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/shell/element_list.h"
#include "app/shell/rirerav.h"
#include "app/shell/widgets.h"
#include "editors/core/cell_format.h"
#include "engine/core/beamline_drawing.h"
#include "engine/gui/drawing_window.h"
#include "engine/gui/total_length.h"
#include "ground/draw/cairo_device.h"

namespace {

// One character of an X core font as the X server draws it: its pixels as a
// mask, placed `left` pixels from the pen, and the pen's advance.
struct x_glyph {
  // Owned by the glyph table in x_glyph_of; null marks a glyph not made yet.
  cairo_surface_t* mask = nullptr;
  // Zero or negative: a glyph that starts right of the pen keeps its gap inside the mask.
  int left = 0;
  int advance = 0;
};

// Draws the character into a one-bit pixmap on the server, fetches the pixels back and copies them
// into an alpha mask that cairo can paint in any colour.
x_glyph make_x_glyph(GdkFont* font, char c) {
  x_glyph g;
  gint lbearing = 0, rbearing = 0, width = 0, ascent = 0, descent = 0;
  gdk_text_extents(font, &c, 1, &lbearing, &rbearing, &width, &ascent, &descent);
  g.advance = width;
  g.left = std::min(lbearing, 0);
  // With lbearing -2, rbearing 7 and width 6, left is -2 and the mask is 7 + 2 = 9 pixels wide.
  // The minimum of 1 keeps the pixmap valid for a character without extent.
  const int w = std::max({rbearing, width, 1}) - g.left;
  const int h = std::max(font->ascent + font->descent, 1);
  GdkPixmap* bits = gdk_pixmap_new(gdk_get_default_root_window(), w, h, 1);
  GdkGC* gc = gdk_gc_new(bits);
  // In a pixmap of depth 1 only the pixel values 0 and 1 count, not the red, green and blue parts.
  GdkColor off{0, 0, 0, 0}, on{1, 65535, 65535, 65535};
  gdk_gc_set_foreground(gc, &off);
  // A new pixmap has undefined contents, so it is cleared before the text is drawn.
  gdk_draw_rectangle(bits, gc, TRUE, 0, 0, w, h);
  gdk_gc_set_foreground(gc, &on);
  // Starting at -left moves pixels that reach left of the pen to column 0 of the mask.
  gdk_draw_text(bits, font, gc, -g.left, font->ascent, &c, 1);
  GdkImage* image = gdk_drawable_get_image(bits, 0, 0, w, h);
  g_object_unref(gc);
  g_object_unref(bits);
  g.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  // Cairo requires a flush before its pixels are written directly, and the mark_dirty call after.
  cairo_surface_flush(g.mask);
  unsigned char* data = cairo_image_surface_get_data(g.mask);
  // Cairo may pad its rows, so a row begins at a multiple of the stride, not of w.
  const int stride = cairo_image_surface_get_stride(g.mask);
  // Without an image the mask stays fully transparent: the character is blank but still advances
  // the pen.
  for (int row = 0; row < h && image; ++row)
    for (int col = 0; col < w; ++col)
      data[row * stride + col] = gdk_image_get_pixel(image, col, row) ? 255 : 0;
  cairo_surface_mark_dirty(g.mask);
  if (image) g_object_unref(image);
  return g;
}

// The glyphs of the font, each asked of the X server once.
const x_glyph& x_glyph_of(GdkFont* font, char c) {
  // The table serves one font at a time, compared by pointer; another font frees the masks and
  // starts afresh.
  static GdkFont* glyphs_font = nullptr;
  static std::array<x_glyph, 256> glyphs{};
  if (font != glyphs_font) {
    for (x_glyph& g : glyphs) {
      if (g.mask) cairo_surface_destroy(g.mask);
      g = x_glyph{};
    }
    glyphs_font = font;
  }
  // Plain char may be signed: byte 0xE9 could be -23, and the cast makes it index 233.
  x_glyph& g = glyphs[static_cast<unsigned char>(c)];
  if (!g.mask) g = make_x_glyph(font, c);
  return g;
}

// Text in an X core font with the start of its baseline at (x, y), in cr's
// source colour: the font's own pixels on any cairo target (the window, or
// an image of the picture), on whole pixels as the X server places them.
void draw_x_font_text(cairo_t* cr, GdkFont* font, double x, double y, const std::string& s) {
  // The pen starts whole and grows by whole advances, so masks are never resampled between pixels.
  // For x 10.7 it starts at 10; for y 40.6 and ascent 11 the top is 40 - 11 = 29.
  double pen = std::trunc(x);
  const double top = std::trunc(y) - font->ascent;
  for (char c : s) {
    const x_glyph& g = x_glyph_of(font, c);
    cairo_mask_surface(cr, g.mask, pen + g.left, top);
    pen += g.advance;
  }
}

// Cairo on the drawing area's window, placed on whole pixels as X core
// drawing places them: a stroke of odd width is centred on a pixel's middle.
// Texts are drawn in the X core font when there is one.
struct pixel_device : cairo_device {
  pixel_device(cairo_t* cr, double w, double h, GdkFont* font)
      : cairo_device(cr, w, h), font_(font) {}
  void set_line_width(double w) override {
    // Kept here too, because offset() needs it for the shapes that follow.
    width_ = w;
    cairo_device::set_line_width(w);
  }
  void line(double x1, double y1, double x2, double y2) override {
    const double o = offset();
    cairo_device::line(x1 + o, y1 + o, x2 + o, y2 + o);
  }
  void rect(double x, double y, double w, double h) override {
    const double o = offset();
    // Only the corner is shifted; width and height stay, so the opposite edges move by the same
    // half pixel.
    cairo_device::rect(x + o, y + o, w, h);
  }
  void text(double x, double y, const std::string& s, h_align h, v_align v,
            double angle) override {
    // The font masks serve only unrotated text starting at its left end on the baseline; other
    // text goes to cairo's own drawing.
    if (!font_ || h != h_align::left || v != v_align::baseline || angle != 0.0)
      return cairo_device::text(x, y, s, h, v, angle);
    draw_x_font_text(cr_, font_, x, y, s);
  }

 private:
  // Width 1 gives 0.5, so a vertical line at x = 10 fills the pixel from 10 to 11; width 2 gives 0
  // and covers 9 to 11. Fractions are dropped first: 1.9 counts as 1.
  double offset() const { return static_cast<int>(width_) % 2 == 1 ? 0.5 : 0.0; }
  double width_ = 1.0;
  GdkFont* font_;
};

// GDK colour parts run from 0 to 65535, cairo's from 0 to 1.
rgb to_rgb(const GdkColor& c) { return {c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0}; }

// The colours as start-up parsed them from the colour table.
drawing_palette screen_palette() {
  drawing_palette p;
  for (int k = 0; k < kSections; ++k) p.section[k] = to_rgb(rirerav.color[k]);
  p.white = to_rgb(rirerav.color_white);
  p.black = to_rgb(rirerav.color_black);
  p.red = to_rgb(rirerav.color_red);
  p.blue = to_rgb(rirerav.color_blue);
  p.green = to_rgb(rirerav.color_green);
  p.orange = to_rgb(rirerav.color_orange);
  return p;
}

}  // namespace

void draw_spectrometer_picture(cairo_t* cr) {
  drawing_format& dr = rirerav.drawing;
  drawing_view v{dr.start, dr.end, dr.xsize, dr.ysize};
  // The extra 20 pixels match the width requested for the drawing area.
  pixel_device d(cr, dr.xsize + 20, dr.ysize, rirerav.font);
  draw_spectrometer(element_list(), rirerav.total_length, v, dr.length, d, screen_palette());
  d.flush();
  // The range left in v by the drawing is stored back, so later clicks are converted with the
  // range actually used.
  dr.start = v.start;
  dr.end = v.end;
}

namespace {

void set_entry(GtkWidget* entry, double value) {
  if (entry) gtk_entry_set_text(GTK_ENTRY(entry), format_real(value).c_str());
}

// The window's "destroy": empties the slots of the window and its widgets.
void on_drawing_destroy(GtkWidget* w, gpointer) {
  // Only the recorded window may empty the slots; the end of another one must not clear those of
  // its successor.
  if (rirerav.drawing_window != w) return;
  rirerav.drawing_window = nullptr;
  rirerav.drawing.region = nullptr;
  for (GtkWidget*& p : rirerav.drawing.p) p = nullptr;
}

}  // namespace

void close_drawing_window() {
  GtkWidget* w = rirerav.drawing_window;
  if (w) gtk_widget_destroy(w);  // its destroy handler empties the slots
  rirerav.drawing_window = nullptr;
}

void rirerav_spectrometer_drawing() {
  GtkWidget* area = rirerav.drawing.region;
  // The area has no GDK window until it is realized. The repaint goes straight to that window,
  // without waiting for an expose event.
  if (!rirerav.drawing_window || !area || !area->window) return;
  cairo_t* cr = gdk_cairo_create(area->window);
  draw_spectrometer_picture(cr);
  cairo_destroy(cr);
}

gboolean spectrometer_drawing_expose_event(GtkWidget* widget, GdkEventExpose* event) {
  // The drawing area is recorded here, so direct repaints do nothing before the first expose.
  rirerav.drawing.region = widget;
  if (!widget->window) return FALSE;
  cairo_t* cr = gdk_cairo_create(widget->window);
  if (event) {
    // Clipping limits the painting to the uncovered parts, though the whole picture is drawn;
    // without an event nothing is clipped.
    gdk_cairo_region(cr, event->region);
    cairo_clip(cr);
  }
  draw_spectrometer_picture(cr);
  cairo_destroy(cr);
  return FALSE;
}

// The picture's size comes from xsize and ysize, not from the widget, so a new size needs no work
// here.
gboolean spectrometer_drawing_configure_event(GtkWidget*, GdkEventConfigure*) { return TRUE; }

gboolean spectrometer_drawing_button_press_event(GtkWidget*, GdkEventButton* event) {
  if (!rirerav.drawing_window || !event) return TRUE;
  drawing_format& dr = rirerav.drawing;
  const drawing_view v{dr.start, dr.end, dr.xsize, dr.ysize};
  // Pixel to Z uses the stored range, the one of the picture last drawn. Button 1 then shows the
  // position and selects the row there, button 2 sets the start, and the others set the end.
  const double z = drawing_z(v, event->x);
  if (event->button == 1) {
    if (dr.p[2]) gtk_label_set_text(GTK_LABEL(dr.p[2]), format_real(z).c_str());
    const int row = drawing_hit_row(dr.length, z);
    if (row >= 0 && rirerav.clist) {
      select_element_row(row);
      // Row alignment 0.5 puts the selected row in the middle of the visible list.
      gtk_clist_moveto(GTK_CLIST(rirerav.clist), row, 0, 0.5, 0.0);
    }
  } else if (event->button == 2) {
    dr.start = z;
    // Setting the text does not emit "activate", so drawing_set_start is not called and the
    // picture is drawn once.
    set_entry(dr.p[0], z);
    rirerav_spectrometer_drawing();
  } else {
    dr.end = z;
    set_entry(dr.p[1], z);
    rirerav_spectrometer_drawing();
  }
  return TRUE;
}

void drawing_set_start(GtkEntry* entry, gpointer) {
  if (!rirerav.drawing_window) return;
  rirerav.drawing.start = leading_real(entry_text(GTK_WIDGET(entry)));
  rirerav_spectrometer_drawing();
}

void drawing_set_end(GtkEntry* entry, gpointer) {
  if (!rirerav.drawing_window) return;
  rirerav.drawing.end = leading_real(entry_text(GTK_WIDGET(entry)));
  rirerav_spectrometer_drawing();
}

void reset_drawing_region(GtkEntry*, gpointer) {
  rirerav.drawing.start = 0.0;
  rirerav.drawing.end = rirerav.total_length;
  // The full range is stored even without a window; only the entries and the repaint need one.
  if (!rirerav.drawing_window) return;
  set_entry(rirerav.drawing.p[0], rirerav.drawing.start);
  set_entry(rirerav.drawing.p[1], rirerav.drawing.end);
  rirerav_spectrometer_drawing();
}

void button_draw_spectrometer_clicked(gpointer) {
  drawing_format& dr = rirerav.drawing;
  // Computed anew first, because the end of the range is taken from it.
  rirerav.total_length = calc_total_length();
  dr.start = 0.0;
  dr.end = rirerav.total_length;
  // Written as a negation so that NaN is refused too. An already open window stays open, since it
  // is closed only after this test.
  if (!(rirerav.total_length > 0)) {
    dialog_window1("spectrometer cannot be drawn because its length is zero");
    return;
  }

  // The old window must go before the new one is recorded, or its destroy handler would not
  // recognise it and would leave the slots filled.
  close_drawing_window();
  GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  rirerav.drawing_window = win;
  gtk_window_set_title(GTK_WINDOW(win), "spectrometer");
  g_signal_connect(G_OBJECT(win), "destroy", G_CALLBACK(on_drawing_destroy), nullptr);
  // Nothing was drawn in this window yet: a click selects nothing.
  dr.length[0] = -1.0;

  GtkWidget* vbox = gtk_vbox_new(FALSE, 0);
  gtk_container_add(GTK_CONTAINER(win), vbox);
  gtk_widget_show(vbox);

  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, dr.xsize + 20, dr.ysize);
  gtk_box_pack_start(GTK_BOX(vbox), area, TRUE, TRUE, 0);
  g_signal_connect(G_OBJECT(area), "expose_event",
                   G_CALLBACK(spectrometer_drawing_expose_event), nullptr);
  g_signal_connect(G_OBJECT(area), "configure_event",
                   G_CALLBACK(spectrometer_drawing_configure_event), nullptr);
  g_signal_connect(G_OBJECT(area), "button_press_event",
                   G_CALLBACK(spectrometer_drawing_button_press_event), nullptr);
  // The event mask must be set before the area is realized; without the button press bit, clicks
  // would not reach the handler.
  gtk_widget_set_events(area, GDK_EXPOSURE_MASK | GDK_POINTER_MOTION_MASK |
                                  GDK_POINTER_MOTION_HINT_MASK | GDK_BUTTON_PRESS_MASK |
                                  GDK_LEAVE_NOTIFY_MASK);
  gtk_widget_show(area);

  GtkWidget* hbox = kolvar_add_hbox_to_box(vbox, FALSE, FALSE, 0);
  kolvar_add_label_to_box("Zmin:", hbox, FALSE, FALSE, 0);
  // "activate" comes with Enter, so a half-typed number does not change the range.
  dr.p[0] = kolvar_add_entry_to_box(20, format_real(dr.start).c_str(), TRUE, hbox, FALSE,
                                    FALSE, 0, "activate", G_CALLBACK(drawing_set_start),
                                    nullptr, 2);
  kolvar_add_label_to_box("cm, Zmax:", hbox, FALSE, FALSE, 0);
  dr.p[1] = kolvar_add_entry_to_box(20, format_real(dr.end).c_str(), TRUE, hbox, FALSE,
                                    FALSE, 0, "activate", G_CALLBACK(drawing_set_end),
                                    nullptr, 2);
  kolvar_add_label_to_box("cm, clicked position:", hbox, FALSE, FALSE, 0);
  // The blanks hold the place until a click with button 1 writes the position here.
  dr.p[2] = kolvar_add_label_to_box(std::string(25, ' ').c_str(), hbox, FALSE, FALSE, 0);
  kolvar_add_label_to_box("cm  ", hbox, FALSE, FALSE, 0);
  kolvar_add_button_to_box("reset", hbox, FALSE, FALSE, 0, "clicked",
                           G_CALLBACK(reset_drawing_region), nullptr, 2);
  kolvar_add_button_to_box("close", hbox, FALSE, FALSE, 0, "clicked",
                           G_CALLBACK(close_drawing_window), nullptr, 1);
  for (int i = 0; i < 3; ++i) gtk_widget_set_size_request(dr.p[i], 70, 25);

  // Shown last, when the three slots are filled, so the handlers find their widgets.
  gtk_widget_show(win);
}
