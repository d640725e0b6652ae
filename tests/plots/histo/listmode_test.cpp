// The list-mode reader and fill: records and their defaults, lines of any
// length, the histograms each request fills from the fixtures, the recorded
// plots against golden text, and the input through zcat with awkward names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "listmode_support.h"
#include "plots/histo/cernlib.h"
#include "plots/histo/histogram.h"
#include "plots/histo/listmode.h"
#include "plots/histo/listmode_fill.h"
#include "ground/draw/record_device.h"

namespace fs = std::filesystem;

namespace {

// ---- records ----

struct record_case {
  std::string line;
  // Both are -1 when the line has no such token, but 0 when the token is there and is no number,
  // as in "x y 1.5e".
  int save_point, fragment_id;
  std::map<int, double> values;  // quantities not named here are checked
                                 // against the missing defaults
};

// Token 1 is the save point, token 2 the fragment, and token k + 2 is quantity k. In a run of
// commas each empty token uses up two: the pair after 0.5 leaves one empty token, and the nine
// after 1e1 leave four, so the final 4 is token 12, which is quantity 10.
const record_case kRecords[] = {
    {"1 0 0.1 1.5 2.0 -1.5 500.0 0.1 131.9 50 0 0 120.0 0.5 3.0 0.5", 1, 0,
     {{1, 0.1}, {2, 1.5}, {3, 2.0}, {4, -1.5}, {5, 500.0}, {6, 0.1}, {7, 131.9}, {8, 50},
      {9, 0}, {10, 0}, {11, 120.0}, {12, 0.5}, {13, 3.0}, {14, 0.5}}},
    {"", -1, -1, {}},
    {"   \t ", -1, -1, {}},
    {"3", 3, -1, {}},
    {"1 2", 1, 2, {}},
    {"1 1 0.25 0 0.75 0 0 0 0 0 0 0 0 0 0", 1, 1,
     {{1, 0.25}, {2, 0}, {3, 0.75}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0},
      {11, 0}, {12, 0}, {13, 0}}},
    // Tokens after the sixteenth carry no meaning.
    {"2 7 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 2, 7,
     {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10},
      {11, 11}, {12, 12}, {13, 13}, {14, 14}}},
    // Empty fields between commas and text that is no number read as 0;
    // quoted text is one token.
    {"1,0,0.5,,\"0.7\",x,1e1,,,,,,,,,4", 1, 0,
     {{1, 0.5}, {2, 0}, {3, 0.7}, {4, 0}, {5, 10}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 4}}},
    {"'1 2' 3 '4.5 6' 7", 1, 3, {{1, 4.5}, {2, 7}}},
    {"x y 1.5e", 0, 0, {{1, 1.5}}},
    {"+2 -3 -.5 +.25 1e-2 0x10 inf", 2, -3,
     {{1, -0.5}, {2, 0.25}, {3, 0.01}, {4, 16.0}, {5, HUGE_VAL}}},
    {"1\t6\t-0.5\t0\t0.25\r", 1, 6, {{1, -0.5}, {2, 0}, {3, 0.25}}},
    {"1 0 0.5\n2 0 9", 1, 0, {{1, 0.5}}},  // a line ends at its line break
};

TEST(ListmodeRecord, tokens_read_with_their_defaults) {
  for (const auto& c : kRecords) {
    SCOPED_TRACE(c.line);
    const listmode_record r = parse_listmode_record(std::string_view(c.line));
    EXPECT_EQ(c.save_point, r.save_point);
    EXPECT_EQ(c.fragment_id, r.fragment_id);
    for (int k = 1; k <= kListmodeQuantities; ++k) {
      auto v = c.values.find(k);
      // The last quantity defaults to 1 rather than to the missing value. It serves as the weight,
      // so a record that stops short of it still counts once.
      const double want = v != c.values.end() ? v->second
                          : k == kListmodeQuantities ? 1.0
                                                     : kListmodeMissing;
      EXPECT_DOUBLE_EQ(want, r.value[k]) << "quantity " << k;
    }
  }
}

// The table counts from 0 and the quantities from 1, so entry 12 is quantity 13. Quantity 14 has a
// blank as its title, which is why its histogram title ends in "[1] ".
TEST(ListmodeRecord, quantity_table_and_titles) {
  EXPECT_STREQ("1:X[cm]", listmode_quantity_table[0].item);
  EXPECT_STREQ("13:deltaE[MeV]", listmode_quantity_table[12].item);
  EXPECT_STREQ("deltaE(MeV)", listmode_quantity_table[12].title);
  EXPECT_STREQ(" ", listmode_quantity_table[13].title);
  listmode_request q;
  EXPECT_EQ("-1:[1]X(cm)", listmode_title(q));
  q.dimension = 2;
  q.fragment_id = 5;
  q.y_save_point = 3;
  EXPECT_EQ("5:[1]X(cm) vs [3]Y(cm)", listmode_title(q));
  // y_save_point is still 3 from the lines above. A one-dimensional title must leave it out.
  q.dimension = 1;
  q.x_quantity = 14;
  EXPECT_EQ("5:[1] ", listmode_title(q));
  q.x_quantity = 11;
  q.x_save_point = 12;
  EXPECT_EQ("5:[12]range(mg/cm2)", listmode_title(q));
}

// The y quantity matters for two dimensions only: {1, 14, 99} is valid, while {2, 1, 15} is not.
TEST(ListmodeRecord, quantities_must_lie_in_1_to_14) {
  struct {
    int dimension, x, y;
    bool ok;
  } cases[] = {{1, 1, 0, true},   {1, 14, 99, true}, {1, 0, 3, false}, {1, 15, 3, false},
               {2, 1, 14, true},  {2, 1, 0, false},  {2, 0, 1, false}, {2, 1, 15, false},
               {2, -1, 3, false}, {2, 14, 1, true}};
  for (const auto& c : cases) {
    listmode_request q;
    q.dimension = c.dimension;
    q.x_quantity = c.x;
    q.y_quantity = c.y;
    EXPECT_EQ(c.ok, listmode_quantities_valid(q)) << c.dimension << " " << c.x << " " << c.y;
  }
}

// ---- reader ----

std::vector<std::string> all_lines(listmode_reader& r) {
  // Each line is copied before the next is asked for, so the result does not depend on how long
  // the reader's pointer stays good. Copying from a char pointer also ends the string at the first
  // NUL.
  std::vector<std::string> out;
  while (char* l = r.next_line()) out.emplace_back(l);
  return out;
}

// A line end closes a line and opens no further one, so "a\nb\n" gives two lines and "\n" gives
// one empty line, while empty input gives none. A carriage return stays part of the line.
TEST(ListmodeReader, lines_as_they_stand_and_a_last_one_without_line_end) {
  struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nb\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\n\n\nb\n", {"a", "", "", "b"}},
      {"a\r\nb\r\n", {"a\r", "b\r"}},
      {std::string("a\0b\nc\n", 6), {"a", "c"}},  // a NUL ends the text of its line
  };
  for (const auto& c : cases) {
    listmode_reader mem(c.bytes);
    EXPECT_EQ(c.lines, all_lines(mem));
  }
}

TEST(ListmodeReader, header_of_four_lines_whatever_they_hold) {
  // One of the four skipped lines is empty and the others look like records, so skipping must go
  // by count and not by content.
  listmode_reader r(std::string_view("1 0 1\n\n1 0 3\n1 0 4\n1 0 5\n"));
  r.skip_lines(kListmodeHeaderLines);
  EXPECT_EQ(std::vector<std::string>{"1 0 5"}, all_lines(r));
  // Skipping more lines than there are must stop at the end, and the next read then reports the
  // end with a null pointer.
  listmode_reader short_input(std::string_view("a\nb"));
  short_input.skip_lines(kListmodeHeaderLines);
  EXPECT_EQ(nullptr, short_input.next_line());
}

// ---- fill ----

struct fill {
  // For one dimension y stays 0 and is not used.
  float x, y, w;
};
using fills = std::vector<fill>;
fill f1(float x, float w = 1.0f) { return {x, 0.0f, w}; }
fill f2(float x, float y, float w = 1.0f) { return {x, y, w}; }

struct fill_case {
  std::string name;
  std::string fixture;
  // Changes a default request, so a case states just what differs from the defaults.
  std::function<void(listmode_request&)> set;
  std::map<int, fills> expected;  // every histogram that must be booked
};

// The quantities stay at their defaults, X for x and Y for y. Count mode 2 weighs a fill by
// quantity 14 instead of by 1.
listmode_request yields_2d(int xsp, int ysp) {
  listmode_request q;
  q.dimension = 2;
  q.x_save_point = xsp;
  q.y_save_point = ysp;
  q.count_mode = 2;
  return q;
}

// All eight histograms, the named ones with their fills.
std::map<int, fills> all_fragments(std::map<int, fills> named) {
  // The bound is inclusive: the first id is the total, and the fragments follow it, fragment f at
  // 10001 + f. try_emplace keeps the fills of the ids already named and adds the others with an
  // empty list, so that they are required to exist and be empty.
  for (int id = kListmodeHistogram; id <= kListmodeHistogram + kListmodeFragments; ++id)
    named.try_emplace(id);
  return named;
}

// With a fragment filter just histogram 10000 is expected, without one all eight. A record can
// also count in the total alone, as the 2.5 of "separators 1D" does, which appears under no
// fragment. In the short-record cases -10000 is an ordinary fill in one dimension, while the
// two-dimensional list has no such pair.
std::vector<fill_case> fill_cases() {
  return {
      {"defaults", "y_defaults.asc", [](listmode_request&) {},
       all_fragments({{10000, {f1(0.1f), f1(-0.3f)}}, {10001, {f1(0.1f)}}, {10004, {f1(-0.3f)}}})},
      {"yields", "y_defaults.asc", [](listmode_request& q) { q.count_mode = 2; },
       all_fragments({{10000, {f1(0.1f, 0.5f), f1(-0.3f, 2.0f)}},
                      {10001, {f1(0.1f, 0.5f)}},
                      {10004, {f1(-0.3f, 2.0f)}}})},
      {"count mode 3 weighs as yields", "y_defaults.asc",
       [](listmode_request& q) { q.count_mode = 3; },
       all_fragments({{10000, {f1(0.1f, 0.5f), f1(-0.3f, 2.0f)}},
                      {10001, {f1(0.1f, 0.5f)}},
                      {10004, {f1(-0.3f, 2.0f)}}})},
      {"save point 2", "y_defaults.asc", [](listmode_request& q) { q.x_save_point = 2; },
       all_fragments({{10000, {f1(5.5f)}}, {10001, {f1(5.5f)}}})},
      {"fragment 3 alone", "y_defaults.asc", [](listmode_request& q) { q.fragment_id = 3; },
       {{10000, {f1(-0.3f)}}}},
      {"weight as quantity 14", "y_defaults.asc",
       [](listmode_request& q) {
         // Here the weight itself is the plotted value. Counting is left at its default, so each
         // fill still weighs 1.
         q.x_quantity = 14;
         q.xbin = 10;
         q.xmin = 0;
         q.xmax = 5;
       },
       all_fragments({{10000, {f1(0.5f), f1(2.0f)}}, {10001, {f1(0.5f)}}, {10004, {f1(2.0f)}}})},
      {"2D energy vs deltaE", "y_defaults.asc",
       [](listmode_request& q) {
         q = yields_2d(1, 1);
         // yields_2d asks for weighting by yield. This goes back to plain counting, so the
         // expected pairs weigh 1.
         q.count_mode = 1;
         q.x_quantity = 5;
         q.xmin = 490;
         q.xmax = 510;
         q.y_quantity = 13;
         q.ymin = 0;
         q.ymax = 5;
       },
       all_fragments({{10000, {f2(500.0f, 3.0f), f2(501.0f, 3.1f)}},
                      {10001, {f2(500.0f, 3.0f)}},
                      {10004, {f2(501.0f, 3.1f)}}})},
      {"short records 1D", "y_short_records.asc", [](listmode_request&) {},
       all_fragments({{10000, {f1(-10000.0f), f1(0.25f), f1(0.25f)}},
                      {10003, {f1(-10000.0f)}},
                      {10002, {f1(0.25f), f1(0.25f)}}})},
      {"short records 1D yields", "y_short_records.asc",
       [](listmode_request& q) { q.count_mode = 2; },
       all_fragments({{10000, {f1(-10000.0f), f1(0.25f), f1(0.25f, 3.5f)}},
                      {10003, {f1(-10000.0f)}},
                      {10002, {f1(0.25f), f1(0.25f, 3.5f)}}})},
      {"short records 2D", "y_short_records.asc", [](listmode_request& q) { q = yields_2d(1, 1); },
       all_fragments({{10000, {f2(0.25f, 0.75f), f2(0.25f, 0.75f, 3.5f)}},
                      {10002, {f2(0.25f, 0.75f), f2(0.25f, 0.75f, 3.5f)}}})},
      {"pairs from save points 1 and 3", "y_particles.asc",
       [](listmode_request& q) { q = yields_2d(1, 3); },
       all_fragments({{10000, {f2(1.0f, -1.2f, 0.7f), f2(3.0f, -3.2f, 2.7f)}},
                      {10001, {f2(1.0f, -1.2f, 0.7f)}},
                      {10003, {f2(3.0f, -3.2f, 2.7f)}}})},
      {"pairs from one save point", "y_particles.asc",
       [](listmode_request& q) { q = yields_2d(2, 2); },
       all_fragments({{10000, {f2(1.1f, -1.1f, 0.6f), f2(2.1f, -2.1f, 1.6f)}},
                      {10001, {f2(1.1f, -1.1f, 0.6f)}},
                      {10002, {f2(2.1f, -2.1f, 1.6f)}}})},
      {"pairs of y before x", "y_particles.asc",
       [](listmode_request& q) {
         // The save points and the quantities are both swapped against "pairs from save points 1
         // and 3". The pair (1.0, -1.2) therefore turns into (-1.2, 1.0), with the weight 0.7
         // unchanged.
         q = yields_2d(3, 1);
         q.x_quantity = 3;
         q.y_quantity = 1;
       },
       all_fragments({{10000, {f2(-1.2f, 1.0f, 0.7f), f2(-3.2f, 3.0f, 2.7f)}},
                      {10001, {f2(-1.2f, 1.0f, 0.7f)}},
                      {10003, {f2(-3.2f, 3.0f, 2.7f)}}})},
      {"fragment filter 2D", "y_fragment_filter.asc",
       [](listmode_request& q) {
         q = yields_2d(1, 3);
         q.fragment_id = 5;
       },
       {{10000, {f2(2.0f, -2.5f)}}}},
      {"fragment filter 1D", "y_fragment_filter.asc",
       [](listmode_request& q) { q.fragment_id = 5; }, {{10000, {f1(1.0f), f1(2.0f)}}}},
      {"separators 1D", "y_separators.asc", [](listmode_request&) {},
       all_fragments({{10000, {f1(0.5f), f1(-0.5f), f1(1.5f), f1(2.5f), f1(-1.25f)}},
                      {10001, {f1(0.5f), f1(-1.25f)}},
                      {10007, {f1(-0.5f)}},
                      {10003, {f1(1.5f)}}})},
      {"separators 2D", "y_separators.asc", [](listmode_request& q) { q = yields_2d(1, 1); },
       all_fragments({{10000,
                       {f2(0.5f, 0.7f), f2(-0.5f, 0.25f), f2(1.5f, 0.125f), f2(2.5f, 0.5f),
                        f2(-1.25f, 0.5f)}},
                      {10001, {f2(0.5f, 0.7f), f2(-1.25f, 0.5f)}},
                      {10007, {f2(-0.5f, 0.25f)}},
                      {10003, {f2(1.5f, 0.125f)}}})},
      {"header only", "y_header_only.asc", [](listmode_request&) {}, all_fragments({})},
      {"empty file", "y_empty.asc", [](listmode_request& q) { q = yields_2d(1, 1); },
       all_fragments({})},
  };
}

// The floats are compared without tolerance, which works because the reference histogram is filled
// by the library with the same values. The entry count tells two fills of weight 1 from one of
// weight 2, which leave the same cell content.
void expect_same_histogram(const histogram& want, const histogram& got) {
  EXPECT_EQ(want.title, got.title);
  EXPECT_EQ(want.nx, got.nx);
  EXPECT_EQ(want.ny, got.ny);
  EXPECT_EQ(want.xmin, got.xmin);
  EXPECT_EQ(want.xmax, got.xmax);
  EXPECT_EQ(want.entries, got.entries);
  EXPECT_EQ(want.cells, got.cells);
  EXPECT_EQ(want.sumw2, got.sumw2);
}

TEST(ListmodeFill, each_request_fills_what_it_asks_for) {
  HLIMIT(kListmodeTestWords);
  for (const auto& c : fill_cases()) {
    SCOPED_TRACE(c.name);
    listmode_request q;
    c.set(q);
    // The reader is given a view of this string, which therefore has to outlive it.
    const std::string bytes = read_fixture(c.fixture);
    listmode_reader r{std::string_view(bytes)};
    r.skip_lines(kListmodeHeaderLines);
    // Nothing is deleted between the cases, so booking must itself remove what the previous
    // request left. "fragment 3 alone" runs after cases with eight histograms and has to end with
    // one.
    book_listmode_histograms(q);
    fill_listmode_histograms(r, q);

    std::vector<int> want_ids;
    // The map yields its ids in ascending order, and histogram_ids must list them in that order
    // too for the vectors to match.
    for (const auto& [id, fs] : c.expected) want_ids.push_back(id);
    EXPECT_EQ(want_ids, histogram_ids(histo().memory));

    // The reference histograms live in a memory of their own, since they carry the same ids as
    // those under test.
    histogram_memory ref;
    histogram_limit(ref, kListmodeTestWords);
    std::vector<std::string> diag;
    for (const auto& [id, expected_fills] : c.expected) {
      histogram* h = q.dimension == 1
                         ? book_1d(ref, id, listmode_title(q), q.xbin, static_cast<float>(q.xmin),
                                   static_cast<float>(q.xmax), diag)
                         : book_2d(ref, id, listmode_title(q), q.xbin, static_cast<float>(q.xmin),
                                   static_cast<float>(q.xmax), q.ybin, static_cast<float>(q.ymin),
                                   static_cast<float>(q.ymax), diag);
      ASSERT_NE(nullptr, h);
      // Replays the expected fills directly into the reference, bypassing the reader and the
      // selection of records.
      for (const fill& f : expected_fills) {
        if (q.dimension == 1) fill_1d(*h, f.x, f.w);
        else fill_2d(*h, f.x, f.y, f.w);
      }
      const histogram* got = find_histogram(histo().memory, id);
      ASSERT_NE(nullptr, got) << id;
      SCOPED_TRACE(id);
      expect_same_histogram(*h, *got);
    }
  }
  HDELET(0);
}

TEST(ListmodeFill, a_file_through_the_window_s_entry_counts_its_records) {
  HLIMIT(kListmodeTestWords);
  listmode_request q = yields_2d(1, 3);
  const std::string path = fixture_path("y_particles.asc");
  listmode_input in;
  // The opener adds the extension itself, so the four characters of ".asc" are cut off the
  // fixture's path.
  ASSERT_TRUE(open_listmode_input(path.substr(0, path.size() - 4), 1, in));
  book_listmode_histograms(q);
  // The result counts the records read, not the fills: seven records give just two pairs in the
  // total. The header is not skipped here by the test, because this entry does it.
  EXPECT_EQ(7, fill_listmode_input(in, q));
  EXPECT_TRUE(close_listmode_input(in).complete);
  EXPECT_EQ(2, find_histogram(histo().memory, 10000)->entries);
  EXPECT_EQ(1, find_histogram(histo().memory, 10003)->entries);
  HDELET(0);
}

TEST(ListmodeFill, unusable_binning_is_the_library_s_affair) {
  HLIMIT(kListmodeTestWords);
  listmode_request q;
  // With no bins the total is not booked. The fill must cope with the absent histogram and still
  // read and count the three records.
  q.xbin = 0;
  const std::string bytes = read_fixture("y_defaults.asc");
  listmode_reader r{std::string_view(bytes)};
  r.skip_lines(kListmodeHeaderLines);
  book_listmode_histograms(q);
  EXPECT_EQ(3, fill_listmode_histograms(r, q));  // read through without harm
  EXPECT_EQ(nullptr, find_histogram(histo().memory, 10000));
  HDELET(0);
}

// ---- plots ----

std::string plot_of(const std::string& fixture, const listmode_request& q, int stat) {
  HLIMIT(kListmodeTestWords);
  // Ending any plot before and after the drawing keeps one test's picture from running into the
  // next.
  HPLEND();
  const std::string bytes = read_fixture(fixture);
  listmode_reader r{std::string_view(bytes)};
  r.skip_lines(kListmodeHeaderLines);
  book_listmode_histograms(q);
  fill_listmode_histograms(r, q);
  HPLINT(1);
  draw_listmode_histograms(q, stat);
  // IGTERM flushes the pending graphics output, so it comes before the picture is dumped. The dump
  // in turn is taken before HPLEND closes the plot.
  IGTERM();
  std::string picture = dump_picture(histo().picture);
  HPLEND();
  HDELET(0);
  return picture;
}

TEST(ListmodePlot, golden_1d_total_with_the_fragments_over_it) {
  expect_listmode_golden("plot_1d.txt", plot_of("y_defaults.asc", listmode_request{}, 1));
}

TEST(ListmodePlot, golden_2d_without_statistics) {
  expect_listmode_golden("plot_2d.txt", plot_of("y_particles.asc", yields_2d(1, 3), 0));
}

TEST(ListmodePlot, one_fragment_draws_only_the_total) {
  listmode_request q;
  // Filtering on a fragment books the total alone, so there are no fragment histograms to draw
  // over it.
  q.fragment_id = 3;
  expect_listmode_golden("plot_1d_fragment.txt", plot_of("y_defaults.asc", q, 1));
}

// ---- input ----

struct ListmodeInput : ::testing::Test {
  // tmp has to stay declared before dir, because members are initialised in order of declaration
  // and dir takes its path from tmp.
  temp_dir tmp{"kolvar-listmode-input"};
  fs::path dir = tmp.path;
  void SetUp() override { HLIMIT(kListmodeTestWords); }
  void TearDown() override { HDELET(0); }
};

// The records the list-mode window fills from an open input, which is closed
// and must have been read whole.
long records_through_the_window_s_entry(listmode_input& in,
                                        const listmode_request& q = listmode_request{}) {
  // Booking comes first, since the fill finds its histograms by then. The input is closed only
  // after the fill, and the closing tells whether it was read to its end.
  book_listmode_histograms(q);
  const long n = fill_listmode_input(in, q);
  const listmode_end end = close_listmode_input(in);
  EXPECT_TRUE(end.complete) << end.messages;
  return n;
}

TEST_F(ListmodeInput, lines_longer_than_the_fill_s_buffer_are_read_whole) {
  // 3 MiB of tokens after a record's sixteen, then a normal record; the file
  // ends without a line end.
  std::string big = "1 4 0.5 0 0 0 0 0 0 0 0 0 0 0 0 2.5";
  while (big.size() < (std::size_t{3} << 20)) big += " 7.25";
  // The fourth header line is 5 MiB long, so skipping the header has to cope with an oversized
  // line as well as reading a record does.
  const std::string bytes = "h1\nh2\nh3\n" + std::string(5 << 20, 'h') + "\n" + big + "\n" +
                            "1 5 -0.5 0 0 0 0 0 0 0 0 0 0 0 0 1.5";
  const std::string base = (dir / "work").string();
  std::ofstream(base + ".asc", std::ios::binary) << bytes;
  ASSERT_EQ(0, std::system(("gzip -c " + shell_quote(base + ".asc") + " > " +
                            shell_quote(base + ".asc.gz")).c_str()));
  listmode_request q;
  // Weighting by yield shows that the sixteenth token was read properly. Had one of the extra 7.25
  // tokens been taken for it, the sums below would differ.
  q.count_mode = 2;
  // Type 1 reads the plain file, type 2 the compressed one through zcat. Both must give the same
  // histograms.
  for (const int type : {1, 2}) {
    SCOPED_TRACE(type);
    listmode_input in;
    ASSERT_TRUE(open_listmode_input(base, type, in));
    EXPECT_EQ(2, records_through_the_window_s_entry(in, q));
    auto sum = [](int id) {
      const histogram* h = find_histogram(histo().memory, id);
      double s = 0;
      for (const float c : h->cells) s += c;
      return std::make_pair(h->entries, s);
    };
    // The total holds both records, 2.5 + 1.5 = 4.0. These weights are exact in binary, so
    // comparing the sums for equality is sound.
    EXPECT_EQ(std::make_pair(2, 4.0), sum(kListmodeHistogram));
    EXPECT_EQ(std::make_pair(1, 2.5), sum(kListmodeHistogram + 1 + 4));  // fragment 4
    EXPECT_EQ(std::make_pair(1, 1.5), sum(kListmodeHistogram + 1 + 5));  // fragment 5
  }
}

TEST_F(ListmodeInput, missing_files_are_not_opened) {
  const std::string base = (dir / "work").string();
  listmode_input in;
  EXPECT_FALSE(open_listmode_input(base, 1, in));
  // The name is filled in even when opening fails, so a caller can say which file was missing.
  EXPECT_EQ(base + ".asc", in.name);
  EXPECT_FALSE(open_listmode_input(base, 2, in));
  EXPECT_EQ(base + ".asc.gz", in.name);
  EXPECT_EQ(nullptr, in.fp);
}

TEST_F(ListmodeInput, missing_compressed_file_starts_no_zcat) {
  // A zcat of our own first in PATH notes every start.
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  {
    std::ofstream s(bin / "zcat");
    // The script passes its first argument through cat, so the "compressed" file further down can
    // be plain text. It also means that the file name must arrive as the first argument.
    s << "#!/bin/sh\necho started >> '" << (dir / "zcat-log").string() << "'\ncat \"$1\"\n";
  }
  fs::permissions(bin / "zcat", fs::perms::owner_all);
  // Copied into a string, because the pointer from getenv may no longer hold the old value after
  // setenv.
  const std::string old_path = std::getenv("PATH");
  // Our directory goes in front and the old path is kept, because the script itself still has to
  // find cat.
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  listmode_input in;
  EXPECT_FALSE(open_listmode_input((dir / "work").string(), 2, in));
  // No log means that the missing file was noticed before any process was started.
  EXPECT_FALSE(fs::exists(dir / "zcat-log"));
  std::ofstream(dir / "work.asc.gz") << "h\nh\nh\nh\n1 0 0.5\n";
  ASSERT_TRUE(open_listmode_input((dir / "work").string(), 2, in));
  EXPECT_TRUE(in.pipe);
  // Five lines, of which four are the header, leave a count of one.
  EXPECT_EQ(1, records_through_the_window_s_entry(in));
  EXPECT_TRUE(fs::exists(dir / "zcat-log"));
  setenv("PATH", old_path.c_str(), 1);
}

TEST_F(ListmodeInput, compressed_file_with_shell_characters_in_its_name) {
  // The name reaches zcat as one word: nothing in it is run.
  const std::string base = (dir / "it's a $(touch pwned); `touch pwned2` \"run\"").string();
  const std::string plain = (dir / "plain.asc").string();
  fs::copy_file(fixture_path("y_particles.asc"), plain);
  const std::string gz = "gzip -c " + shell_quote(plain) + " > " + shell_quote(base + ".asc.gz");
  ASSERT_EQ(0, std::system(gz.c_str()));
  int n = 0;
  {
    // The working directory is the temporary one while the input is opened, so a "touch" run from
    // the name would leave its file where the checks below look for it.
    const working_dir in_dir(dir);
    listmode_input in;
    ASSERT_TRUE(open_listmode_input(base, 2, in));
    n = records_through_the_window_s_entry(in);
  }
  EXPECT_EQ(7, n);
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists(dir / "pwned2"));
}

TEST_F(ListmodeInput, compressed_file_whose_name_starts_with_a_minus) {
  int n = 0;
  {
    const working_dir in_dir(dir);
    ASSERT_EQ(0, std::system(("gzip -c " + shell_quote(fixture_path("y_defaults.asc")) +
                              " > ./-work.asc.gz").c_str()));
    listmode_input in;
    // The base is relative, so the name really begins with the minus and a bare "-work.asc.gz"
    // would look like options to zcat. An absolute path would hide this case.
    ASSERT_TRUE(open_listmode_input("-work", 2, in));
    n = records_through_the_window_s_entry(in);
  }
  EXPECT_EQ(3, n);
}

TEST(ListmodeCommand, shell_words_and_the_print_command) {
  // A word of plain file-name characters stays as it is, and other words go into single quotes. A
  // quote inside cannot be escaped there, so it's becomes 'it'\''s': close, an escaped quote, open
  // again. The empty word needs '' or it would vanish from the command.
  const std::pair<std::string, std::string> words[] = {
      {"kolvar-work.ps", "kolvar-work.ps"},
      {"/tmp/a_b/c.d+e,f:g@h%i=j", "/tmp/a_b/c.d+e,f:g@h%i=j"},
      {"", "''"},
      {"a b", "'a b'"},
      {"it's", "'it'\\''s'"},
      {"$(rm -rf x)", "'$(rm -rf x)'"},
      {"a;b", "'a;b'"},
      {"~x", "'~x'"},
      {"a\nb", "'a\nb'"},
  };
  for (const auto& [in, out] : words) EXPECT_EQ(out, shell_quote(in)) << in;
  // The command is taken as given and one space is added before the file, so "lpr " with its own
  // trailing space yields two.
  EXPECT_EQ("lpr  kolvar-work.ps", listmode_print_command("lpr ", "kolvar-work.ps"));
  EXPECT_EQ(" kolvar-work.ps", listmode_print_command("", "kolvar-work.ps"));
  EXPECT_EQ("lpr -P x 'my file.ps'", listmode_print_command("lpr -P x", "my file.ps"));
  // A file name with a leading minus gets "./" in front, because quoting alone would not stop lpr
  // from reading it as an option.
  EXPECT_EQ("lpr ./-x.ps", listmode_print_command("lpr", "-x.ps"));
}

}  // namespace
