/*
 * Replays the library's recorded drawing operations into a GTK window at each expose. show() opens
 * the window if needed and forces a redraw, whose expose handler draws histo().picture, not
 * show()'s argument. Both widget slots are null while closed, which open() tests.
 */
#include "plots/gui/higz_window.h"

#include "ground/draw/cairo_device.h"

higz_window& higz_screen() {
  static higz_window w;
  return w;
}

void draw_higz_picture(cairo_t* cr, double width, double height) {
  cairo_device d(cr, width, height);
  const recording_device& picture = histo().picture;
  if (picture.ops.empty()) d.clear();  // a new window is white
  else replay_picture(picture, d);
}

namespace {

gboolean on_expose(GtkWidget* area, GdkEventExpose* event, gpointer) {
  cairo_t* cr = gdk_cairo_create(area->window);
  gdk_cairo_region(cr, event->region);
  cairo_clip(cr);
  draw_higz_picture(cr, area->allocation.width, area->allocation.height);
  cairo_destroy(cr);
  return TRUE;
}

// Closed by the user: the next picture opens it again.
void on_destroy(GtkWidget*, gpointer) {
  // Left set, the slots would point at destroyed widgets: open() would return early and show()
  // would redraw a dead area.
  higz_screen().window = nullptr;
  higz_screen().area = nullptr;
}

}  // namespace

void higz_window::open() {
  if (window) return;
  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "HIGZ 01");
  g_signal_connect(G_OBJECT(window), "destroy", G_CALLBACK(on_destroy), nullptr);
  area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, static_cast<int>(kPictureSize),
                              static_cast<int>(kPictureSize));
  g_signal_connect(G_OBJECT(area), "expose_event", G_CALLBACK(on_expose), nullptr);
  gtk_container_add(GTK_CONTAINER(window), area);
  gtk_widget_show(area);
  gtk_widget_show(window);
}

void higz_window::show(const recording_device&) {
  if (!window) open();
  gtk_widget_queue_draw(area);
  // The GDK window is null until the area is realized. Processing updates here runs the expose
  // handler at once, without waiting for the main loop.
  if (area->window) gdk_window_process_updates(area->window, TRUE);
  gdk_flush();
}

void higz_window::close() {
  if (window) gtk_widget_destroy(window);  // its destroy handler empties the slots
  window = nullptr;
  area = nullptr;
}
