// Pictures: the recorded drawing of a 1D plot with statistics and a
// superimposed histogram, and of a 2D plot, against golden text; the same
// picture as PostScript that Ghostscript renders.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "golden.h"
#include "support/fifo.h"
#include "plots/histo/cernlib.h"
#include "ground/draw/draw.h"
#include "plots/histo/hplot.h"
#include "ground/draw/record_device.h"

namespace fs = std::filesystem;

namespace {

void book_momentum() {
  HDELET(0);
  HBOOK1(100, "momentum", 20, 0.0f, 10.0f, 0.0f);
  HBOOK1(101, "momentum", 20, 0.0f, 10.0f, 0.0f);
  for (int i = 0; i < 200; ++i) {
    float x = 0.05f * static_cast<float>(i % 97) + 0.37f * static_cast<float>(i % 7);
    HF1(100, x, 1.0f);
    if (i % 3 == 0) HF1(101, x, 1.0f);
  }
}

TEST(hplot, golden_1d_with_statistics_and_overlay) {
  HPLEND();
  book_momentum();
  HPLINT(1);
  HPLOPT("STAT", 1);
  HPLSET("HCOL", 2.0f);
  HPLOT(100, " ", " ", 0);
  HPLSET("HCOL", 4.0f);
  HPLOT(101, "SH", " ", 101);
  expect_golden("hplot_1d_stat_sh.txt", dump_picture(histo().picture));
  HPLEND();
}

TEST(hplot, golden_2d_boxes) {
  HPLEND();
  HDELET(0);
  HBOOK2(200, "x vs y", 4, 0.0f, 4.0f, 3, -1.5f, 1.5f, 0.0f);
  for (int i = 1; i <= 4; ++i)
    for (int j = 0; j < 3; ++j) HF2(200, i - 0.5f, j - 1.0f, static_cast<float>(i * (j + 1)));
  HPLINT(1);
  HPLOPT("STA ", 1);
  HPLSET("HCOL", 1.0f);
  HPLOT(200, " ", " ", 0);
  expect_golden("hplot_2d_boxes.txt", dump_picture(histo().picture));
  HPLEND();
}

// A cell made infinite (by a weight beyond single precision) is left out of
// the scaling, so the other cells' boxes are still drawn.
TEST(hplot, an_infinite_cell_leaves_the_other_2d_boxes) {
  HPLEND();
  HDELET(0);
  HBOOK2(200, "x vs y", 4, 0.0f, 4.0f, 3, -1.5f, 1.5f, 0.0f);
  HF2(200, 0.5f, 0.0f, 1.0f);
  HF2(200, 1.5f, 0.0f, 2.0f);
  HF2(200, 2.5f, 0.0f, std::numeric_limits<float>::infinity());
  HPLINT(1);
  HPLOPT("NSTA", 1);
  HPLOT(200, " ", " ", 0);
  int rects = 0;
  for (const draw_op& o : histo().picture.ops) rects += o.kind == draw_op::RECT;
  EXPECT_EQ(1 + 2, rects);  // the frame and the two finite cells
  HPLEND();
}

TEST(hplot, no_statistics_box_with_nsta) {
  HPLEND();
  book_momentum();
  HPLINT(1);
  HPLOPT("NSTA", 1);
  HPLOT(100, " ", " ", 0);
  std::string pic = dump_picture(histo().picture);
  EXPECT_EQ(std::string::npos, pic.find("\"ENTRIES\""));
  HPLOPT("STAT", 1);
  HPLOT(100, " ", " ", 0);
  pic = dump_picture(histo().picture);
  EXPECT_NE(std::string::npos, pic.find("\"ENTRIES\""));
  EXPECT_NE(std::string::npos, pic.find("\"200\""));
  HPLEND();
}

// Each new plot replaces the picture; "S" without an earlier plot draws anew.
TEST(hplot, new_plot_replaces_picture) {
  HPLEND();
  book_momentum();
  HPLINT(1);
  HPLOT(101, "SH", " ", 0);
  ASSERT_FALSE(histo().picture.ops.empty());
  EXPECT_EQ(draw_op::CLEAR, histo().picture.ops.front().kind);
  HPLOT(100, " ", " ", 0);
  int clears = 0;
  for (auto& o : histo().picture.ops) clears += o.kind == draw_op::CLEAR;
  EXPECT_EQ(1, clears);
  HPLEND();
}

TEST(hplot, ticks_and_labels) {
  double step;
  auto t = axis_ticks(0.0, 10.0, 8, &step);
  EXPECT_EQ(2.0, step);
  EXPECT_EQ((std::vector<double>{0, 2, 4, 6, 8, 10}), t);
  t = axis_ticks(-1.5, 1.5, 8, &step);
  EXPECT_EQ(0.5, step);
  EXPECT_EQ("-1.5", tick_label(t.front(), step));
  EXPECT_EQ("0.0", tick_label(t[3], step));
  EXPECT_EQ("3000", tick_label(3000.0, 500.0));
  EXPECT_TRUE(axis_ticks(1.0, 1.0, 8).empty());
}

namespace {

// Where each text of a picture lands, measured as the cairo devices set it.
struct text_box {
  double x0, x1, y;
  std::string s;
};
struct measuring_device : draw_device {
  measuring_device() : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8)), cr(cairo_create(surface)) {}
  ~measuring_device() override {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  double width() const override { return kPictureSize; }
  double height() const override { return kPictureSize; }
  void clear() override { boxes.clear(); }
  void set_colour(const rgb&) override {}
  void set_line_width(double) override {}
  void set_font(const std::string& family, double size) override {
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
  }
  void line(double, double, double, double) override {}
  void polyline(const std::vector<point>&) override {}
  void rect(double, double, double, double) override {}
  void fill_rect(double, double, double, double) override {}
  void fill_polygon(const std::vector<point>&) override {}
  void text(double x, double y, const std::string& s, h_align h, v_align, double) override {
    cairo_text_extents_t te;
    cairo_text_extents(cr, s.c_str(), &te);
    const double x0 = h == h_align::left ? x : h == h_align::centre ? x - te.x_advance / 2 : x - te.x_advance;
    boxes.push_back({x0, x0 + te.x_advance, y, s});
  }
  cairo_surface_t* surface;
  cairo_t* cr;
  std::vector<text_box> boxes;
};

}  // namespace

// Texts stay inside the picture and apart from each other, as cairo sets
// them: a title of 79 characters, an ENTRIES of eight digits and a long mean,
// tick labels on a large offset (which must differ from each other).
TEST(hplot, texts_stay_inside_the_picture_and_apart) {
  struct picture_case {
    const char* what;
    std::function<void()> book;
  };
  const std::vector<picture_case> cases = {
      {"long title",
       [] {
         HBOOK1(1, "energy distribution of 132Sn fragments after the second degrader, run 12345",
                10, 0.0f, 10.0f, 0.0f);
         HF1(1, 3.5f, 1.0f);
       }},
      {"eight-digit entries",
       [] {
         HBOOK1(1, "eight digits", 10, -2e5f, 0.0f, 0.0f);
         for (int i = 0; i < 10000000; ++i) HF1(1, -1.3e5f, 1.0f);
       }},
      {"long 2D means",
       [] {
         HBOOK2(1, "means", 10, -2e5f, 0.0f, 10, -2e5f, 0.0f, 0.0f);
         HF2(1, -123456.0f, -98765.4f, 1.0f);
         HF2(1, -23456.0f, -8765.4f, 1.0f);
       }},
      {"offset axis",
       [] {
         HBOOK1(1, "offset", 10, 1000000.0f, 1000001.0f, 0.0f);
         HF1(1, 1000000.5f, 1.0f);
       }},
  };
  for (const picture_case& c : cases) {
    SCOPED_TRACE(c.what);
    HPLEND();
    HDELET(0);
    c.book();
    HPLINT(1);
    HPLOPT("STAT", 1);
    HPLOT(1, " ", " ", 0);
    measuring_device m;
    replay_picture(histo().picture, m);
    HPLEND();
    ASSERT_FALSE(m.boxes.empty());
    std::vector<text_box> boxes = m.boxes;
    std::sort(boxes.begin(), boxes.end(),
              [](const text_box& a, const text_box& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      const text_box& b = boxes[k];
      EXPECT_GE(b.x0, 0.0) << b.s;
      EXPECT_LE(b.x1, kPictureSize) << b.s;
      if (k > 0 && std::fabs(boxes[k - 1].y - b.y) < 0.5) {
        EXPECT_LT(boxes[k - 1].x1 + 2.0, b.x0) << boxes[k - 1].s << " | " << b.s;
        EXPECT_NE(boxes[k - 1].s, b.s);
      }
    }
  }
}

TEST(draw, colours_and_text) {
  EXPECT_EQ((rgb{1, 0, 0}), higz_colour(2));
  EXPECT_EQ((rgb{0, 1, 1}), higz_colour(7));
  EXPECT_EQ((rgb{0, 0, 0}), higz_colour(42));
  EXPECT_EQ("abc", printable_utf8("abc"));
  EXPECT_EQ("\xc3\xa9t\xc3\xa9", printable_utf8("\xc3\xa9t\xc3\xa9"));  // UTF-8 kept
  EXPECT_EQ("\xc3\xa9t\xc3\xa9", printable_utf8("\xe9t\xe9"));          // Latin-1 read
  EXPECT_EQ("a b", printable_utf8(std::string("a\0b", 3)));
}

TEST(draw, replay_scales_to_the_target) {
  recording_device a(100, 100), b(200, 50);
  a.clear();
  a.line(10, 10, 50, 100);
  replay_picture(a, b);
  ASSERT_EQ(2u, b.ops.size());
  EXPECT_EQ((std::vector<double>{20, 5, 100, 50}), b.ops[1].v);
}

// Ghostscript renders the file without complaint.
void expect_renders(const fs::path& ps) {
  std::string cmd = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + ps.string() +
                    "' > '" + ps.string() + ".log' 2>&1";
  int rc = std::system(cmd.c_str());
  std::string log = read_file(ps.string() + ".log");
  EXPECT_EQ(0, rc) << log;
  EXPECT_EQ(std::string::npos, log.find("Error")) << log;
}

// The files live as long as the test program.
fs::path temp_file(const std::string& name) {
  static const temp_dir dir("kolvar-plots");
  return dir.path / name;
}

// The print sequence: unit, workstation, the plot with seven overlays, and the
// file complete once the unit is closed.
TEST(postscript, printed_picture_renders) {
  HPLEND();
  book_momentum();
  auto ps = temp_file("print.ps");
  int unit = 50;
  HPLINT(1);
  for_open_(&unit, ps.string().c_str());
  IOPWK(5, 50, -111);
  IACWK(5);
  HPLOPT("STA ", 1);
  HPLSET("HCOL", 1.0f);
  HPLOT(100, " ", " ", 100);
  for (int k = 1; k <= 7; ++k) {
    HPLSET("HCOL", static_cast<float>(k));
    HPLOT(101, "SH", " ", 101);
  }
  IDAWK(5);
  ICLWK(5);
  for_close_(&unit);
  IGTERM();
  std::string text = read_file(ps);
  ASSERT_EQ(0u, text.rfind("%!PS", 0));
  EXPECT_NE(std::string::npos, text.find("%%EOF"));
  EXPECT_NE(std::string::npos, text.find("%%Pages: 1"));
  expect_renders(ps);
  // Drawing after the workstation closed goes to the screen picture only.
  auto size = fs::file_size(ps);
  HPLOT(100, " ", " ", 0);
  EXPECT_EQ(size, fs::file_size(ps));
  HPLEND();
}

// Closing the unit while the workstation is still open completes the file too.
TEST(postscript, closing_the_unit_completes_the_file) {
  HPLEND();
  book_momentum();
  auto ps = temp_file("unit.ps");
  int unit = 51;
  for_open_(&unit, (ps.string() + "    ").c_str());  // trailing blanks ignored
  IOPWK(7, 51, -111);
  IACWK(7);
  HPLOT(100, " ", " ", 0);
  HPLOT(101, " ", " ", 0);  // a second picture is a second page
  for_close_(&unit);
  std::string text = read_file(ps);
  EXPECT_NE(std::string::npos, text.find("%%Pages: 2"));
  expect_renders(ps);
  EXPECT_TRUE(histo().workstations.empty());
  HPLEND();
}

// Closing the unit while the workstation is still open, on a file that cannot
// be written whole (a full disk): the close says so, and a new open starts
// afresh.
TEST(postscript, closing_the_unit_tells_when_the_file_was_not_written_whole) {
  HPLEND();
  book_momentum();
  int unit = 52;
  for_open_(&unit, "/dev/full");
  ASSERT_EQ(1u, histo().units.count(52));
  IOPWK(8, 52, -111);
  IACWK(8);
  HPLOT(100, " ", " ", 0);
  const std::size_t mark = histo().message_count;
  for_close_(&unit);
  EXPECT_TRUE(histo().write_failed);
  EXPECT_EQ(" CLOSE: the PostScript file on unit 52 could not be written completely\n",
            histo_messages_since(mark));
  EXPECT_TRUE(histo().workstations.empty());
  EXPECT_EQ(0u, histo().units.count(52));
  for_open_(&unit, temp_file("after-full.ps").string().c_str());
  EXPECT_FALSE(histo().write_failed);
  for_close_(&unit);
  EXPECT_FALSE(histo().write_failed);
  HPLEND();
}

// A socket cannot be opened as the unit's file: refused as what it is.
TEST(postscript, a_socket_is_no_file_for_a_unit) {
  const fs::path socket = temp_file("print.socket");
  ASSERT_TRUE(make_socket_file(socket.string()));
  int unit = 53;
  const std::size_t mark = histo().message_count;
  for_open_(&unit, socket.string().c_str());
  EXPECT_EQ(0u, histo().units.count(53));
  EXPECT_EQ(" OPEN: cannot open " + socket.string() + " on unit 53: a socket, not a regular file\n",
            histo_messages_since(mark));
}

TEST(postscript, workstation_needs_a_connected_unit) {
  HPLEND();
  IOPWK(5, 77, -111);
  EXPECT_TRUE(histo().workstations.empty());
  EXPECT_NE(std::string::npos, histo().messages.back().find("unit 77"));
}

}  // namespace
