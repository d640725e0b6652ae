// The histogram-file window on real HBOOK files copied to <work>.hbk: the
// list, plotting a clicked row in the graphics window, closing, and the
// missing-file message.
#include <cstring>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "plots/gui/higz_window.h"
#include "plots/gui/plot_window.h"
#include "plots/histo/cernlib.h"
#include "support/fifo.h"
#include "support/gui_fixture.h"

namespace fs = std::filesystem;

namespace {

struct HbookWindowTest : MainWindowTest {
  temp_dir tmp{"kolvar-hbook"};
  fs::path dir = tmp.path;
  void SetUp() override {
    MainWindowTest::SetUp();
    rirerav_initialize_root(nullptr, nullptr);
    KOLVAR_filename = (dir / "work").string();
  }
  void TearDown() override {
    close_plot_window();
    pump();
    MainWindowTest::TearDown();
  }
  std::string hbk() const { return KOLVAR_filename + ".hbk"; }
  void use_fixture(const std::string& name) {
    write_file(hbk(), read_test_file(hbook_fixture_dir() / name));
  }
  GtkWidget* clist() const {
    if (!rirerav.plot_window) return nullptr;
    return find_named(rirerav.plot_window, widget_names::kHbookIdList);
  }
  std::vector<std::vector<std::string>> rows() const {
    std::vector<std::vector<std::string>> out;
    GtkCList* c = GTK_CLIST(clist());
    for (int r = 0; r < c->rows; ++r) {
      std::vector<std::string> cells;
      for (int k = 0; k < 3; ++k) {
        gchar* t = nullptr;
        gtk_clist_get_text(c, r, k, &t);
        cells.push_back(t ? t : "");
      }
      out.push_back(cells);
    }
    return out;
  }
  std::string picture() const { return dump_picture(histo().picture); }
};

TEST_F(HbookWindowTest, missing_file_is_reported_and_no_window_opens) {
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  const std::string message = "file:" + hbk() + " not found";
  EXPECT_EQ(message, dialog_text());
  EXPECT_NE(std::string::npos, log_text().find(message));
  EXPECT_EQ(nullptr, rirerav.plot_window);
}

// A named pipe or a directory as <work>.hbk: refused with the reason, no
// window, and nothing waits for a writer to the pipe.
TEST_F(HbookWindowTest, no_regular_file_is_refused_without_waiting) {
  ASSERT_TRUE(make_fifo(hbk()));
  const fifo_watchdog watchdog(hbk());
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  const std::string message = "file:" + hbk() + ": a named pipe, not a regular file";
  EXPECT_EQ(message, dialog_text());
  EXPECT_EQ(message, log_text());
  EXPECT_EQ(nullptr, rirerav.plot_window);
  EXPECT_FALSE(watchdog.fired()) << "the window waited on the pipe";
  close_dialog_window();
  ASSERT_EQ(0, unlink(hbk().c_str()));
  ASSERT_EQ(0, mkdir(hbk().c_str(), 0700));
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  EXPECT_EQ("file:" + hbk() + ": a directory, not a regular file", dialog_text());
  EXPECT_EQ(nullptr, rirerav.plot_window);
}

// What the reader says about a damaged file goes to the log; when nothing at
// all could be read, to the dialog too. The window lists what was read.
TEST_F(HbookWindowTest, damaged_files_are_reported_where_the_user_looks) {
  write_file(hbk(), std::string(8192, 'x'));
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  ASSERT_NE(nullptr, rirerav.plot_window);
  EXPECT_TRUE(rows().empty());
  const std::string problem = " HRGET: " + hbk() + ": not an HBOOK file\n";
  EXPECT_EQ(problem, log_text());
  EXPECT_EQ("nothing could be read from " + hbk() + ":\n" + problem, dialog_text());
  close_dialog_window();
  close_plot_window();

  // Larger than the machine's memory (sparse): refused, not read.
  {
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    ASSERT_EQ(0, truncate(hbk().c_str(), static_cast<off_t>(pages) * page + (off_t{1} << 30)));
    const std::string logged = log_text();
    button_plothbook_clicked(nullptr, nullptr);
    pump();
    ASSERT_NE(nullptr, rirerav.plot_window);
    EXPECT_TRUE(rows().empty());
    const std::string huge = " HRGET: " + hbk() + ": cannot open " + hbk() + ": File too large\n";
    EXPECT_EQ(logged + huge, log_text());
    EXPECT_EQ("nothing could be read from " + hbk() + ":\n" + huge, dialog_text());
    close_dialog_window();
    close_plot_window();
  }

  // Cut short: the histograms before the cut are listed; the log says what
  // is missing, and there is no dialog.
  const std::string whole = read_test_file(hbook_fixture_dir() / "big.hbk");
  write_file(hbk(), whole.substr(0, 24576));
  const std::string before = log_text();
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  ASSERT_NE(nullptr, rirerav.plot_window);
  ASSERT_EQ(1u, rows().size());
  EXPECT_EQ("1", rows()[0][0]);
  EXPECT_EQ(before + " HRGET: " + hbk() + ": id 2: object outside the file\n", log_text());
  EXPECT_EQ(nullptr, rirerav.dialog_window) << dialog_text();
  close_plot_window();

  // Many problems: the dialog shows the first ten, the log all of them.
  write_file(hbk(), read_test_file(hbook_fixture_dir() / "many.hbk").substr(0, 36864));
  const std::size_t logged = log_text().size();
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  EXPECT_TRUE(rows().empty());
  const std::string shown = dialog_text();
  EXPECT_EQ(12, std::count(shown.begin(), shown.end(), '\n'));  // heading, ten, the rest
  EXPECT_NE(std::string::npos, shown.find("\n(325 more lines in the log)\n")) << shown;
  const std::string added = log_text().substr(logged);
  EXPECT_EQ(335, std::count(added.begin(), added.end(), '\n'));
}

// The heading shows a file name that is not UTF-8 without a warning (the
// tests run with fatal warnings).
TEST_F(HbookWindowTest, heading_of_a_name_that_is_not_utf8) {
  KOLVAR_filename = (dir / "w\xe9rk").string();
  use_fixture("two.hbk");
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  ASSERT_NE(nullptr, rirerav.plot_window);
  EXPECT_NE(nullptr, find_labelled(rirerav.plot_window, GTK_TYPE_LABEL,
                                   utf8_safe("HBOOK filename: " + hbk())));
  EXPECT_EQ(2u, rows().size());
}

TEST_F(HbookWindowTest, lists_1d_and_2d_and_plots_the_clicked_row) {
  use_fixture("two.hbk");
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  ASSERT_NE(nullptr, rirerav.plot_window);
  EXPECT_STREQ("PLOT Histogram in hbook", gtk_window_get_title(GTK_WINDOW(rirerav.plot_window)));
  EXPECT_NE(nullptr, find_labelled(rirerav.plot_window, GTK_TYPE_LABEL, "HBOOK filename: " + hbk()));
  EXPECT_NE(nullptr, find_labelled(rirerav.plot_window, GTK_TYPE_LABEL, "click HBOOK ID."));
  GtkCList* c = GTK_CLIST(clist());
  ASSERT_NE(nullptr, c);
  EXPECT_STREQ("ID", gtk_clist_get_column_title(c, 0));
  EXPECT_STREQ("dim", gtk_clist_get_column_title(c, 1));
  EXPECT_STREQ("title", gtk_clist_get_column_title(c, 2));
  EXPECT_EQ(40, c->column[0].width);
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"100", "1", "momentum"}, {"200", "2", "x vs y"}}),
            rows());
  EXPECT_EQ(0, rirerav.higz_window_used);
  EXPECT_EQ(nullptr, higz_screen().window);

  // A click opens the graphics window and draws with statistics, in red.
  gtk_clist_select_row(c, 0, 0);
  pump();
  EXPECT_EQ(1, rirerav.higz_window_used);
  GtkWidget* graphics = higz_screen().window;
  ASSERT_NE(nullptr, graphics);
  EXPECT_TRUE(GTK_WIDGET_MAPPED(graphics));
  std::string pic = picture();
  EXPECT_NE(std::string::npos, pic.find("\"momentum\""));
  EXPECT_NE(std::string::npos, pic.find("\"ENTRIES\""));
  EXPECT_NE(std::string::npos, pic.find("\"123\""));
  EXPECT_NE(std::string::npos, pic.find("colour 1.00 0.00 0.00"));

  // Another row redraws in the same window.
  gtk_clist_select_row(c, 1, 0);
  pump();
  EXPECT_EQ(graphics, higz_screen().window);
  pic = picture();
  EXPECT_NE(std::string::npos, pic.find("\"x vs y\""));
  EXPECT_EQ(std::string::npos, pic.find("\"momentum\""));
  EXPECT_NE(std::string::npos, pic.find("\"MEAN Y\""));
}

TEST_F(HbookWindowTest, other_kinds_are_not_listed) {
  use_fixture("kinds.hbk");
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  std::vector<std::string> ids, kinds;
  for (auto& r : rows()) {
    ids.push_back(r[0]);
    kinds.push_back(r[1]);
  }
  EXPECT_EQ((std::vector<std::string>{"1", "2", "6", "7", "8"}), ids);
  EXPECT_EQ((std::vector<std::string>{"1", "2", "1", "1", "2"}), kinds);
}

TEST_F(HbookWindowTest, lists_the_first_thousand_of_a_large_file) {
  use_fixture("many.hbk");
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  auto r = rows();
  ASSERT_EQ(1000u, r.size());
  EXPECT_EQ((std::vector<std::string>{"1000", "1", "h1000"}), r.back());
}

TEST_F(HbookWindowTest, titles_are_cut_to_79_characters) {
  use_fixture("longtitle.hbk");
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  auto r = rows();
  ASSERT_EQ(4u, r.size());
  EXPECT_EQ(79u, r[2][2].size());
  EXPECT_EQ("trailing blanks", r[3][2]);
}

TEST_F(HbookWindowTest, close_ends_drawing_and_deletes_histograms) {
  use_fixture("two.hbk");
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  gtk_clist_select_row(GTK_CLIST(clist()), 0, 0);
  pump();
  GtkWidget* close = find_labelled(rirerav.plot_window, GTK_TYPE_BUTTON, "close");
  ASSERT_NE(nullptr, close);
  gtk_button_clicked(GTK_BUTTON(close));
  pump();
  EXPECT_EQ(nullptr, rirerav.plot_window);
  EXPECT_EQ(0, rirerav.higz_window_used);
  EXPECT_EQ(nullptr, higz_screen().window);
  EXPECT_TRUE(histo().memory.histograms.empty());

  // Opening again reads the file anew.
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  EXPECT_EQ(2u, rows().size());
  EXPECT_EQ(2u, histo().memory.histograms.size());
}

// Closing the window from outside (the window manager) runs the same closing.
TEST_F(HbookWindowTest, destroying_the_window_closes_everything) {
  use_fixture("two.hbk");
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  gtk_clist_select_row(GTK_CLIST(clist()), 1, 0);
  pump();
  gtk_widget_destroy(rirerav.plot_window);
  pump();
  EXPECT_EQ(nullptr, rirerav.plot_window);
  EXPECT_EQ(0, rirerav.higz_window_used);
  EXPECT_EQ(nullptr, higz_screen().window);
  EXPECT_TRUE(histo().memory.histograms.empty());
}

// Another plot window in the slot (the list-mode window) is closed first, with
// its graphics window and its histograms.
TEST_F(HbookWindowTest, replaces_the_other_plot_window) {
  use_fixture("two.hbk");
  GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  rirerav.plot_window = other;
  g_signal_connect(G_OBJECT(other), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) {
                     close_plot_window();
                   }), nullptr);
  gtk_widget_show(other);
  HBOOK1(10000, "list mode", 10, 0.0f, 1.0f, 0.0f);
  HPLINT(1);
  rirerav.higz_window_used = 1;
  HPLOT(10000, " ", " ", 10000);
  IGTERM();
  pump();
  GtkWidget* old_graphics = higz_screen().window;
  ASSERT_NE(nullptr, old_graphics);

  button_plothbook_clicked(nullptr, nullptr);
  pump();
  EXPECT_NE(other, rirerav.plot_window);
  EXPECT_EQ(0, rirerav.higz_window_used);
  EXPECT_EQ(nullptr, higz_screen().window);
  EXPECT_EQ(nullptr, find_histogram(histo().memory, 10000));
  EXPECT_EQ(2u, rows().size());
}

// The graphics window closed by the user comes back with the next click.
TEST_F(HbookWindowTest, graphics_window_reopens_after_the_user_closed_it) {
  use_fixture("two.hbk");
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  gtk_clist_select_row(GTK_CLIST(clist()), 0, 0);
  pump();
  gtk_widget_destroy(higz_screen().window);
  pump();
  EXPECT_EQ(nullptr, higz_screen().window);
  gtk_clist_unselect_all(GTK_CLIST(clist()));
  gtk_clist_select_row(GTK_CLIST(clist()), 1, 0);
  pump();
  EXPECT_NE(nullptr, higz_screen().window);
}

// The menu item reaches the window.
TEST_F(HbookWindowTest, plot_menu_opens_the_window) {
  use_fixture("two.hbk");
  GtkWidget* item = find_labelled(rirerav.main_window, GTK_TYPE_MENU_ITEM, "HBOOK");
  ASSERT_NE(nullptr, item);
  gtk_menu_item_activate(GTK_MENU_ITEM(item));
  pump();
  ASSERT_NE(nullptr, rirerav.plot_window);
  EXPECT_EQ(2u, rows().size());
}

// What the screen shows is the picture drawn with cairo.
TEST_F(HbookWindowTest, screen_picture_is_drawn) {
  use_fixture("two.hbk");
  button_plothbook_clicked(nullptr, nullptr);
  pump();
  gtk_clist_select_row(GTK_CLIST(clist()), 0, 0);
  pump();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 300);
  cairo_t* cr = cairo_create(s);
  draw_higz_picture(cr, 300, 300);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  // Reddish pixels of the histogram line are there.
  int red = 0;
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      uint32_t p;  // a pixel as cairo stores it (native-endian ARGB)
      std::memcpy(&p, data + y * stride + x * 4, sizeof p);
      int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r > g + 60 && r > b + 60) ++red;  // also the anti-aliased edges
    }
  cairo_surface_destroy(s);
  EXPECT_GT(red, 100);
}

}  // namespace
