// Calculate > "total length" and View > "spectrometer drawing" on the real
// main window: the log line, the drawing window's slot and widgets, clicks.
#include <cstring>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <string>

#include "app/shell/element_list.h"
#include "app/shell/rirerav.h"
#include "engine/gui/drawing_window.h"
#include "engine/gui/total_length.h"
#include "engine_rows.h"
#include "support/gui_fixture.h"

namespace {

struct GeometryTest : MainWindowTest {
  // Header row (already there), drift 100, target, drift 100, end.
  void simple_line() {
    row_table& t = element_list();
    t.insert_row(1, element("drift", "100"));
    t.insert_row(2, element("target", "3"));
    t.insert_row(3, element("drift", "100"));
    t.insert_row(4, element("end"));
  }
  void TearDown() override {
    close_drawing_window();
    MainWindowTest::TearDown();
  }
};

std::string entry(GtkWidget* e) { return gtk_entry_get_text(GTK_ENTRY(e)); }
std::string label(GtkWidget* l) { return gtk_label_get_text(GTK_LABEL(l)); }

// Runs the main loop until the drawing area has been drawn once.
bool wait_for_drawing() {
  for (int i = 0; i < 200 && !rirerav.drawing.region; ++i) {
    pump();
    g_usleep(5000);
  }
  pump();
  return rirerav.drawing.region != nullptr;
}

void click(GtkWidget* area, double x, guint button) {
  GdkEvent* ev = gdk_event_new(GDK_BUTTON_PRESS);
  ev->button.window = GDK_WINDOW(g_object_ref(area->window));
  ev->button.x = x;
  ev->button.y = 60;
  ev->button.button = button;
  ev->button.time = GDK_CURRENT_TIME;
  gtk_widget_event(area, ev);
  gdk_event_free(ev);
  pump();
}

// The walk hands the matrix directory back; the command stores it, cut
// to its first word, and a row without a word leaves it.
TEST_F(GeometryTest, TotalLengthCommandStoresTheMatrixDirectory) {
  matrix_dirname = "/old/";
  row_table& t = element_list();
  t.insert_row(1, element("matrixfile", "0", "yes", {{COL_RES1, "  /first/ more"}}));
  t.insert_row(2, element("matrixfile", "0", "yes", {{COL_RES1, "   "}}));
  button_calculate_length_clicked(rirerav.clist);
  EXPECT_EQ(matrix_dirname, "/first/");
  matrix_dirname.clear();
}

TEST_F(GeometryTest, TotalLengthCommandLogsAndShowsTheSum) {
  simple_line();
  element_list().insert_row(5, element("drift", "30"));
  button_calculate_length_clicked(rirerav.clist);
  pump();
  EXPECT_DOUBLE_EQ(rirerav.total_length, 200.0);
  EXPECT_EQ(log_text(), "Total length is 200.000000 cm");  // no line end
  EXPECT_EQ(dialog_text(), "Total length is 200.000000 cm");
  EXPECT_STREQ(element_list().text(2, COL_LENGTH), "3");
}

TEST_F(GeometryTest, TotalLengthOfTheHeaderAloneIsZero) {
  button_calculate_length_clicked(rirerav.clist);
  pump();
  EXPECT_DOUBLE_EQ(rirerav.total_length, 0.0);
  EXPECT_EQ(log_text(), "Total length is 0.000000 cm");
}

TEST_F(GeometryTest, NoDrawingOfALineWithoutLength) {
  button_draw_spectrometer_clicked(rirerav.clist);
  pump();
  EXPECT_EQ(rirerav.drawing_window, nullptr);
  EXPECT_EQ(dialog_text(), "spectrometer cannot be drawn because its length is zero");
  EXPECT_EQ(log_text(), "");
}

TEST_F(GeometryTest, DrawingWindowShowsTheRegionAndSelectsClickedElements) {
  simple_line();
  rirerav.drawing.start = 77.0;
  rirerav.drawing.end = 88.0;
  button_draw_spectrometer_clicked(rirerav.clist);
  ASSERT_NE(rirerav.drawing_window, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(rirerav.drawing_window)), "spectrometer");
  EXPECT_DOUBLE_EQ(rirerav.total_length, 200.0);
  EXPECT_EQ(entry(rirerav.drawing.p[0]), "0.0000000");
  EXPECT_EQ(entry(rirerav.drawing.p[1]), "200.00000");
  EXPECT_EQ(label(rirerav.drawing.p[2]), std::string(25, ' '));
  for (const char* text : {"Zmin:", "cm, Zmax:", "cm, clicked position:", "cm  "})
    EXPECT_NE(find_labelled(rirerav.drawing_window, GTK_TYPE_LABEL, text), nullptr) << text;

  ASSERT_TRUE(wait_for_drawing());
  GtkWidget* area = rirerav.drawing.region;
  EXPECT_TRUE(GTK_IS_DRAWING_AREA(area));
  EXPECT_EQ(rirerav.drawing.length[4], -1.0);

  // The picture as the screen gets it (drawn into an image here: other
  // windows on the display may cover the area): red axis at y 60, the
  // target's red outline at x 310 over whole pixels, white elsewhere.
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 620, 200);
  cairo_t* cr = cairo_create(img);
  draw_spectrometer_picture(cr);
  cairo_destroy(cr);
  cairo_surface_flush(img);
  auto pixel = [&](int x, int y) {
    const unsigned char* p = cairo_image_surface_get_data(img) +
                             y * cairo_image_surface_get_stride(img) + x * 4;
    uint32_t v;  // a pixel as cairo stores it (native-endian ARGB)
    std::memcpy(&v, p, sizeof v);
    return std::to_string((v >> 16) & 255) + "," + std::to_string((v >> 8) & 255) + "," +
           std::to_string(v & 255);
  };
  EXPECT_EQ(pixel(100, 60), "255,0,0");
  for (int x : {309, 310, 311}) EXPECT_EQ(pixel(x, 52), "255,0,0") << x;
  for (int x : {308, 312}) EXPECT_EQ(pixel(x, 52), "255,255,255") << x;
  EXPECT_EQ(pixel(200, 30), "255,255,255");
  EXPECT_EQ(pixel(5, 60), "255,255,255");
  cairo_surface_destroy(img);

  // Left click in the middle of the first drift (z = 50): row 1.
  KOLVAR_select_row = 0;
  click(area, 160.0, 1);
  EXPECT_EQ(label(rirerav.drawing.p[2]), "50.000000");
  EXPECT_EQ(KOLVAR_select_row, 1);
  // On the last drift before "end": nothing is selected.
  click(area, 460.0, 1);
  EXPECT_EQ(label(rirerav.drawing.p[2]), "150.00000");
  EXPECT_EQ(KOLVAR_select_row, 1);

  // Middle button sets Zmin, any other Zmax.
  click(area, 160.0, 2);
  EXPECT_DOUBLE_EQ(rirerav.drawing.start, 50.0);
  EXPECT_EQ(entry(rirerav.drawing.p[0]), "50.000000");
  click(area, 310.0, 3);  // z = 50 + 300 * 150 / 600
  EXPECT_DOUBLE_EQ(rirerav.drawing.end, 125.0);
  EXPECT_EQ(entry(rirerav.drawing.p[1]), "125.00000");

  // Typed values: Zmin beyond Zmax swaps at the drawing, the entries keep
  // the texts; text that is no number is 0.
  gtk_entry_set_text(GTK_ENTRY(rirerav.drawing.p[0]), "180");
  gtk_widget_activate(rirerav.drawing.p[0]);
  pump();
  EXPECT_DOUBLE_EQ(rirerav.drawing.start, 125.0);
  EXPECT_DOUBLE_EQ(rirerav.drawing.end, 180.0);
  EXPECT_EQ(entry(rirerav.drawing.p[0]), "180");
  gtk_entry_set_text(GTK_ENTRY(rirerav.drawing.p[1]), "zmax");
  gtk_widget_activate(rirerav.drawing.p[1]);
  pump();
  EXPECT_DOUBLE_EQ(rirerav.drawing.start, 0.0);  // Zmax 0, then swapped with 125
  EXPECT_DOUBLE_EQ(rirerav.drawing.end, 125.0);

  GtkWidget* reset = find_labelled(rirerav.drawing_window, GTK_TYPE_BUTTON, "reset");
  ASSERT_NE(reset, nullptr);
  gtk_button_clicked(GTK_BUTTON(reset));
  pump();
  EXPECT_DOUBLE_EQ(rirerav.drawing.start, 0.0);
  EXPECT_DOUBLE_EQ(rirerav.drawing.end, 200.0);
  EXPECT_EQ(entry(rirerav.drawing.p[0]), "0.0000000");
  EXPECT_EQ(entry(rirerav.drawing.p[1]), "200.00000");

  GtkWidget* close = find_labelled(rirerav.drawing_window, GTK_TYPE_BUTTON, "close");
  ASSERT_NE(close, nullptr);
  gtk_button_clicked(GTK_BUTTON(close));
  pump();
  EXPECT_EQ(rirerav.drawing_window, nullptr);
  EXPECT_EQ(rirerav.drawing.region, nullptr);
}

// The labels are drawn in the X core font that start-up loads, pixel for
// pixel as the X server draws that font (here: the cooler's "C").
TEST_F(GeometryTest, LabelsAreInTheFixedXFont) {
  ASSERT_NE(rirerav.font, nullptr);
  row_table& t = element_list();
  t.insert_row(1, element("drift", "100"));
  t.insert_row(2, element("cooler"));
  t.insert_row(3, element("drift", "100"));
  t.insert_row(4, element("end"));
  button_draw_spectrometer_clicked(rirerav.clist);
  ASSERT_TRUE(wait_for_drawing());
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 620, 200);
  cairo_t* cr = cairo_create(img);
  draw_spectrometer_picture(cr);
  cairo_destroy(cr);
  cairo_surface_flush(img);

  // The X server's own drawing of "C" with its baseline at (308, 196), in a
  // 30 x 20 box from (300, 180).
  const int ox = 300, oy = 180, w = 30, h = 20;
  GdkPixmap* ref = gdk_pixmap_new(gdk_get_default_root_window(), w, h, -1);
  GdkGC* gc = gdk_gc_new(ref);
  GdkColor white{0, 65535, 65535, 65535}, black{0, 0, 0, 0};
  gdk_gc_set_rgb_fg_color(gc, &white);
  gdk_draw_rectangle(ref, gc, TRUE, 0, 0, w, h);
  gdk_gc_set_rgb_fg_color(gc, &black);
  gdk_draw_text(ref, rirerav.font, gc, 308 - ox, 196 - oy, "C", 1);
  GdkPixbuf* want = gdk_pixbuf_get_from_drawable(nullptr, ref, nullptr, 0, 0, 0, 0, w, h);
  g_object_unref(gc);
  g_object_unref(ref);
  ASSERT_NE(want, nullptr);

  int ink = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const guchar* q = gdk_pixbuf_get_pixels(want) + y * gdk_pixbuf_get_rowstride(want) +
                        x * gdk_pixbuf_get_n_channels(want);
      const bool want_ink = q[0] == 0;
      const unsigned char* p =
          cairo_image_surface_get_data(img) + (oy + y) * cairo_image_surface_get_stride(img) + (ox + x) * 4;
      uint32_t v;  // a pixel as cairo stores it (native-endian ARGB)
    std::memcpy(&v, p, sizeof v);
      EXPECT_EQ(v & 0xffffff, want_ink ? 0u : 0xffffffu) << "at " << ox + x << "," << oy + y;
      ink += want_ink;
    }
  EXPECT_GT(ink, 10);
  g_object_unref(want);
  cairo_surface_destroy(img);
}

TEST_F(GeometryTest, OpeningAgainReplacesTheWindowAndDestroyEmptiesTheSlot) {
  simple_line();
  button_draw_spectrometer_clicked(rirerav.clist);
  GtkWidget* first = rirerav.drawing_window;
  ASSERT_NE(first, nullptr);
  g_object_ref(first);
  button_draw_spectrometer_clicked(rirerav.clist);
  pump();
  EXPECT_NE(rirerav.drawing_window, nullptr);
  EXPECT_NE(rirerav.drawing_window, first);
  EXPECT_TRUE(GTK_OBJECT_FLAGS(first) & GTK_IN_DESTRUCTION || !GTK_WIDGET_VISIBLE(first));
  g_object_unref(first);

  gtk_widget_destroy(rirerav.drawing_window);  // as the window manager would
  pump();
  EXPECT_EQ(rirerav.drawing_window, nullptr);
  // With the window gone, a handler touches no widget.
  drawing_set_start(nullptr, nullptr);
  rirerav_spectrometer_drawing();
}

TEST_F(GeometryTest, ElementsChangedAfterOpeningAreDrawnAtTheNextExpose) {
  simple_line();
  button_draw_spectrometer_clicked(rirerav.clist);
  ASSERT_TRUE(wait_for_drawing());
  element_list().set_text(1, COL_LENGTH, "50");
  gtk_widget_queue_draw(rirerav.drawing.region);
  gdk_window_process_updates(rirerav.drawing.region->window, TRUE);
  pump();
  EXPECT_DOUBLE_EQ(rirerav.drawing.length[2], 50.0);
}

}  // namespace
