#include <cairo.h>

#include <string>

#include "app/gui/element_list.h"
#include "app/gui/rirerav.h"
#include "app/gui/widgets.h"
#include "editors/core/cell_format.h"
#include "engine/core/beamline_drawing.h"
#include "engine/gui/geometry.h"
#include "plots/histo/cairo_device.h"

namespace {

// Cairo on the drawing area's window, placed on whole pixels as X core
// drawing places them: a stroke of odd width is centred on a pixel's middle.
struct pixel_device : cairo_device {
  using cairo_device::cairo_device;
  void set_line_width(double w) override {
    width_ = w;
    cairo_device::set_line_width(w);
  }
  void line(double x1, double y1, double x2, double y2) override {
    const double o = offset();
    cairo_device::line(x1 + o, y1 + o, x2 + o, y2 + o);
  }
  void rect(double x, double y, double w, double h) override {
    const double o = offset();
    cairo_device::rect(x + o, y + o, w, h);
  }

 private:
  double offset() const { return static_cast<int>(width_) % 2 == 1 ? 0.5 : 0.0; }
  double width_ = 1.0;
};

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
  pixel_device d(cr, dr.xsize + 20, dr.ysize);
  draw_spectrometer(element_list(), rirerav.total_length, v, dr.length, d, screen_palette());
  d.flush();
  dr.start = v.start;
  dr.end = v.end;
}

namespace {

void set_entry(GtkWidget* entry, double value) {
  if (entry) gtk_entry_set_text(GTK_ENTRY(entry), format_real(value).c_str());
}

// The window's "destroy": empties the slots of the window and its widgets.
void on_drawing_destroy(GtkWidget* w, gpointer) {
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
  if (!rirerav.drawing_window || !area || !area->window) return;
  cairo_t* cr = gdk_cairo_create(area->window);
  draw_spectrometer_picture(cr);
  cairo_destroy(cr);
}

gboolean spectrometer_drawing_expose_event(GtkWidget* widget, GdkEventExpose* event) {
  rirerav.drawing.region = widget;
  if (!widget->window) return FALSE;
  cairo_t* cr = gdk_cairo_create(widget->window);
  if (event) {
    gdk_cairo_region(cr, event->region);
    cairo_clip(cr);
  }
  draw_spectrometer_picture(cr);
  cairo_destroy(cr);
  return FALSE;
}

gboolean spectrometer_drawing_configure_event(GtkWidget*, GdkEventConfigure*) { return TRUE; }

gboolean spectrometer_drawing_button_press_event(GtkWidget*, GdkEventButton* event) {
  if (!rirerav.drawing_window || !event) return TRUE;
  drawing_format& dr = rirerav.drawing;
  const drawing_view v{dr.start, dr.end, dr.xsize, dr.ysize};
  const double z = drawing_z(v, event->x);
  if (event->button == 1) {
    if (dr.p[2]) gtk_label_set_text(GTK_LABEL(dr.p[2]), format_real(z).c_str());
    const int row = drawing_hit_row(dr.length, z);
    if (row >= 0 && rirerav.clist) {
      select_element_row(row);
      gtk_clist_moveto(GTK_CLIST(rirerav.clist), row, 0, 0.5, 0.0);
    }
  } else if (event->button == 2) {
    dr.start = z;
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
  if (!rirerav.drawing_window) return;
  set_entry(rirerav.drawing.p[0], rirerav.drawing.start);
  set_entry(rirerav.drawing.p[1], rirerav.drawing.end);
  rirerav_spectrometer_drawing();
}

void button_draw_spectrometer_clicked(gpointer) {
  drawing_format& dr = rirerav.drawing;
  rirerav.total_length = calc_total_length();
  dr.start = 0.0;
  dr.end = rirerav.total_length;
  if (!(rirerav.total_length > 0)) {
    dialog_window1("spectrometer cannot be drawn because its length is zero");
    return;
  }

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
  gtk_widget_set_events(area, GDK_EXPOSURE_MASK | GDK_POINTER_MOTION_MASK |
                                  GDK_POINTER_MOTION_HINT_MASK | GDK_BUTTON_PRESS_MASK |
                                  GDK_LEAVE_NOTIFY_MASK);
  gtk_widget_show(area);

  GtkWidget* hbox = kolvar_add_hbox_to_box(vbox, FALSE, FALSE, 0);
  kolvar_add_label_to_box("Zmin:", hbox, FALSE, FALSE, 0);
  dr.p[0] = kolvar_add_entry_to_box(20, format_real(dr.start).c_str(), TRUE, hbox, FALSE,
                                    FALSE, 0, "activate", G_CALLBACK(drawing_set_start),
                                    nullptr, 2);
  kolvar_add_label_to_box("cm, Zmax:", hbox, FALSE, FALSE, 0);
  dr.p[1] = kolvar_add_entry_to_box(20, format_real(dr.end).c_str(), TRUE, hbox, FALSE,
                                    FALSE, 0, "activate", G_CALLBACK(drawing_set_end),
                                    nullptr, 2);
  kolvar_add_label_to_box("cm, clicked position:", hbox, FALSE, FALSE, 0);
  dr.p[2] = kolvar_add_label_to_box(std::string(25, ' ').c_str(), hbox, FALSE, FALSE, 0);
  kolvar_add_label_to_box("cm  ", hbox, FALSE, FALSE, 0);
  kolvar_add_button_to_box("reset", hbox, FALSE, FALSE, 0, "clicked",
                           G_CALLBACK(reset_drawing_region), nullptr, 2);
  kolvar_add_button_to_box("close", hbox, FALSE, FALSE, 0, "clicked",
                           G_CALLBACK(close_drawing_window), nullptr, 1);
  for (int i = 0; i < 3; ++i) gtk_widget_set_size_request(dr.p[i], 70, 25);

  gtk_widget_show(win);
}
