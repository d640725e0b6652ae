// The library under its CERNLIB names, as the plot windows call it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "plots/histo/cernlib.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// HRGET only leaves a message when it cannot open a file, so a missing fixture would surface later
// as puzzling counts. Throwing here stops the test with the path instead.
std::string fixture(const std::string& name) {
  const fs::path p = hbook_fixture_dir() / name;
  if (!fs::is_regular_file(p)) throw std::runtime_error("missing test file " + p.string());
  return p.string();
}

// Counts the calls it receives and keeps the size of the last picture shown, so a test can check
// when the window opens, redraws and closes without a display.
struct fake_screen : graphics_screen {
  int opened = 0, shown = 0, closed = 0;
  std::size_t ops = 0;
  void open() override { ++opened; }
  void show(const recording_device& p) override {
    ++shown;
    ops = p.ops.size();
  }
  void close() override { ++closed; }
};

TEST(cernlib, hrget_hidall_hkind_hgive) {
  // Histogram memory is shared by the whole process through histo(), so a test sets its own limit
  // and empties memory before it counts anything.
  HLIMIT(500000);
  HDELET(0);
  HRGET(0, fixture("kinds.hbk") + "   ", " ");
  int ids[1000];
  int n = 0;
  HIDALL(ids, n);
  ASSERT_EQ(6, n);
  std::vector<int> got(ids, ids + n);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 6, 7, 8}), got);
  int kind;
  HKIND(3, kind, " ");
  EXPECT_EQ(8, kind);
  HKIND(2, kind, " ");
  EXPECT_EQ(2, kind);
  HKIND(4, kind, " ");  // the n-tuple went with the file
  EXPECT_EQ(0, kind);

  std::string title(79, ' ');
  int nx, ny, nwt, loc;
  float xmin, xmax, ymin, ymax;
  HGIVE(2, title, nx, xmin, xmax, ny, ymin, ymax, nwt, loc);
  // The size of the string passed in sets the width: the 8 characters of the title are followed by
  // 71 blanks, and the string keeps its 79.
  EXPECT_EQ(79u, title.size());
  EXPECT_EQ("plain 2d", title.substr(0, 8));
  EXPECT_EQ(std::string(71, ' '), title.substr(8));
  EXPECT_EQ(5, nx);
  EXPECT_EQ(4, ny);
  EXPECT_EQ(4.0f, ymax);
  // Title length in words of four characters, rounded up: (8 + 3) / 4 = 2.
  EXPECT_EQ(2, nwt);
  EXPECT_EQ(1, loc);
  HDELET(0);
  HIDALL(ids, n);
  EXPECT_EQ(0, n);
}

TEST(cernlib, long_titles_cut_to_the_buffer) {
  HDELET(0);
  HRGET(0, fixture("longtitle.hbk"), " ");
  std::string title(79, ' ');
  int nx, ny, nwt, loc;
  float a, b, c, d;
  HGIVE(3, title, nx, a, b, ny, c, d, nwt, loc);
  EXPECT_EQ("A100:01234567890123456789012345678901234567890123456789012345678901234567890123",
            title);
  // The word count describes the whole stored title, not the cut copy: 79 characters would give
  // only 20 words.
  EXPECT_EQ(25, nwt);
  HDELET(0);
}

// More histograms than the caller's table: only as many as fit are written.
TEST(cernlib, hidall_never_overruns_the_table) {
  HDELET(0);
  HRGET(0, fixture("many.hbk"), " ");
  // One element more than the span covers; its -7 must survive, which shows that nothing was
  // written past the end.
  std::vector<int> table(1001, -7);
  int n = 0;
  HIDALL(std::span<int>(table.data(), 1000), n);
  EXPECT_EQ(1000, n);
  EXPECT_EQ(1000, table[999]);
  EXPECT_EQ(-7, table[1000]);
  // The cut applies to the listing only: all 1200 histograms stay in memory.
  EXPECT_EQ(1200u, histo().memory.histograms.size());
  HDELET(0);
}

TEST(cernlib, unreadable_files_leave_memory_as_it_was) {
  HDELET(0);
  HBOOK1(5, "kept", 10, 0.0f, 1.0f, 0.0f);
  HRGET(0, "/nonexistent/file.hbk", " ");
  EXPECT_NE(std::string::npos, histo().messages.back().find("cannot open"));
  int kind;
  HKIND(5, kind, " ");
  EXPECT_EQ(1, kind);
  HDELET(0);
}

// Histogram memory holds what HLIMIT declared; booking beyond it is refused.
TEST(cernlib, hlimit_bounds_memory) {
  HDELET(0);
  HLIMIT(500000);
  // A million cells cannot fit in 500000 words, while the 100 by 100 booking below needs little
  // more than 10000.
  HBOOK2(10000, "big", 1000, 0.0f, 1.0f, 1000, 0.0f, 1.0f, 0.0f);
  int kind;
  HKIND(10000, kind, " ");
  EXPECT_EQ(0, kind);
  EXPECT_NE(std::string::npos, histo().messages.back().find("Not enough space"));
  HF2(10000, 0.5f, 0.5f, 1.0f);  // filling what does not exist does nothing
  HBOOK2(10000, "fits", 100, 0.0f, 1.0f, 100, 0.0f, 1.0f, 0.0f);
  HF2(10000, 0.5f, 0.5f, 1.0f);
  HF1(10000, 0.5f, 1.0f);  // wrong kind: ignored
  // Only the HF2 after the successful booking counts, since the earlier one had no target and HF1
  // does not fit a 2D histogram.
  EXPECT_EQ(1, find_histogram(histo().memory, 10000)->entries);
  HDELET(0);
}

TEST(cernlib, graphics_window_follows_hplint_igterm_hplend) {
  fake_screen s;
  set_graphics_screen(&s);
  HDELET(0);
  HBOOK1(1, "one", 10, 0.0f, 1.0f, 0.0f);
  HPLINT(1);
  EXPECT_EQ(1, s.opened);
  HPLOT(1, " ", " ", 0);
  IGTERM();
  EXPECT_EQ(1, s.shown);
  EXPECT_GT(s.ops, 5u);
  HPLOT(99, " ", " ", 0);  // unknown: a message, the picture stays
  EXPECT_NE(std::string::npos, histo().messages.back().find("Unknown histogram"));
  HPLEND();
  EXPECT_EQ(1, s.closed);
  IGTERM();  // nothing open: nothing shown
  EXPECT_EQ(1, s.shown);
  // The screen is a local object registered by address, so it has to be unregistered before it
  // goes out of scope.
  set_graphics_screen(nullptr);
  HDELET(0);
}

TEST(cernlib, options) {
  HPLOPT("STAT", 1);
  EXPECT_TRUE(histo().options.stat);
  HPLOPT("NSTA", 1);
  EXPECT_FALSE(histo().options.stat);
  HPLOPT("STA ", 1);
  EXPECT_TRUE(histo().options.stat);
  HPLSET("HCOL", 2.0f);
  EXPECT_EQ(2, histo().options.hcol);
}

}  // namespace
