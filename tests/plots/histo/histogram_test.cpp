// Histogram memory: booking, filling and the statistics box figures, against
// values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plots/histo/histogram.h"

namespace {

TEST(histogram, fills_bins_under_and_overflow) {
  histogram_memory m;
  std::vector<std::string> diag;
  // Trailing blanks are dropped from the title on booking, while the returned pointer refers to
  // the histogram held in m.
  histogram* h = book_1d(m, 10, "test   ", 10, 0.0f, 10.0f, diag);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ("test", h->title);
  EXPECT_EQ(KIND_1D, histogram_kind_of(*h));
  fill_1d(*h, 1.5f, 1.0f);
  fill_1d(*h, 2.5f, 3.0f);
  fill_1d(*h, -1.0f, 1.0f);   // underflow
  fill_1d(*h, 10.0f, 2.0f);   // xmax belongs to the overflow
  fill_1d(*h, 2.0f, 0.5f);    // a bin's low edge belongs to it
  fill_1d(*h, std::numeric_limits<float>::quiet_NaN(), 1.0f);
  EXPECT_EQ(6, h->entries);
  // Channel 0 holds the weight at -1 and also the NaN's: 1 + 1 = 2. A NaN still counts as an
  // entry.
  EXPECT_EQ(2.0f, channel_content(*h, 0));
  EXPECT_EQ(1.0f, channel_content(*h, 2));
  EXPECT_EQ(3.5f, channel_content(*h, 3));
  EXPECT_EQ(2.0f, channel_content(*h, 11));
  // Channels inside the range only: 1 + 3.5, without the 2 in each of underflow and overflow.
  EXPECT_EQ(4.5f, histogram_sum(*h));
  // The error is the root of the content, not of the summed squared weights, which would be 9.25
  // here.
  EXPECT_FLOAT_EQ(std::sqrt(3.5f), channel_error(*h, 3));
  // The largest float below xmax must stay in the last channel, even if rounding in the bin
  // calculation would push it to 11.
  EXPECT_EQ(x_channel(*h, std::nextafter(10.0f, 0.0f)), 10);
}

TEST(histogram, statistics_1d_by_hand) {
  histogram_memory m;
  std::vector<std::string> diag;
  histogram* h = book_1d(m, 1, "s", 10, 0.0f, 10.0f, diag);
  fill_1d(*h, 1.2f, 1.0f);   // centre 1.5
  fill_1d(*h, 2.7f, 3.0f);   // centre 2.5
  fill_1d(*h, 20.0f, 5.0f);  // outside: counts as an entry only
  histogram_statistics s = statistics_of(*h);
  EXPECT_EQ(3, s.entries);
  // mean = (1*1.5 + 3*2.5)/4 = 2.25; rms^2 = (2.25 + 3*6.25)/4 - 2.25^2 = 0.1875
  EXPECT_FLOAT_EQ(2.25f, s.mean_x);
  EXPECT_FLOAT_EQ(std::sqrt(0.1875f), s.rms_x);
  // Negative contents weigh with their size.
  fill_1d(*h, 2.7f, -6.0f);  // bin 3 now holds -3
  s = statistics_of(*h);
  // With signed weights the mean would be (1.5 - 7.5) / (1 - 3) = 3; taking the size of -3 keeps
  // it at 2.25.
  EXPECT_FLOAT_EQ(2.25f, s.mean_x);
}

TEST(histogram, statistics_2d_per_axis) {
  histogram_memory m;
  std::vector<std::string> diag;
  histogram* h = book_2d(m, 2, "xy", 4, 0.0f, 4.0f, 2, 0.0f, 2.0f, diag);
  ASSERT_NE(nullptr, h);
  fill_2d(*h, 0.5f, 0.5f, 2.0f);
  fill_2d(*h, 3.5f, 1.5f, 2.0f);
  fill_2d(*h, 5.0f, 0.5f, 9.0f);  // x overflow
  EXPECT_EQ(9.0f, cell_content(*h, 5, 1));
  EXPECT_EQ(2.0f, cell_content(*h, 4, 2));
  // The overflow cell's 9 is left out of the sum. It is left out of the y figures too, although
  // its y lies in range: counting it would pull mean_y from 1 down to about 0.65.
  EXPECT_EQ(4.0f, histogram_sum(*h));
  histogram_statistics s = statistics_of(*h);
  EXPECT_EQ(3, s.entries);
  EXPECT_FLOAT_EQ(2.0f, s.mean_x);
  EXPECT_FLOAT_EQ(1.5f, s.rms_x);
  EXPECT_FLOAT_EQ(1.0f, s.mean_y);
  EXPECT_FLOAT_EQ(0.5f, s.rms_y);
}

TEST(histogram, empty_statistics_are_zero) {
  histogram_memory m;
  std::vector<std::string> diag;
  histogram* h = book_1d(m, 1, "e", 5, -1.0f, 1.0f, diag);
  // The summed weight is zero here, so dividing by it unguarded would give NaN rather than 0.
  histogram_statistics s = statistics_of(*h);
  EXPECT_EQ(0, s.entries);
  EXPECT_EQ(0.0f, s.mean_x);
  EXPECT_EQ(0.0f, s.rms_x);
}

// Contents are single precision, as in HBOOK: a bin stops growing by one at 2^24.
TEST(histogram, single_precision_contents) {
  histogram_memory m;
  std::vector<std::string> diag;
  histogram* h = book_1d(m, 1, "f", 1, 0.0f, 1.0f, diag);
  // 2^24 + 1 has no single precision value and rounds back to 2^24; a double in the cell would
  // hold 16777217 and fail the check.
  fill_1d(*h, 0.5f, 16777216.0f);
  fill_1d(*h, 0.5f, 1.0f);
  EXPECT_EQ(16777216.0f, channel_content(*h, 1));
}

TEST(histogram, variable_bins_find_their_channel) {
  // Built by hand, so the sizes must agree: 5 bins need 6 edges, and 7 cells with underflow and
  // overflow.
  histogram h;
  h.status = HBIT_1D | HBIT_VARIABLE_BINS;
  h.nx = 5;
  h.xmin = 0.0f;
  h.xmax = 10.0f;
  h.edges = {0, 1, 2, 4, 7, 10};
  h.cells.assign(7, 0.0f);
  EXPECT_EQ(1, x_channel(h, 0.0f));
  // Equal bins of width 2 would put 3.9 in channel 2; the edge table puts it in channel 3, from 2
  // to 4.
  EXPECT_EQ(3, x_channel(h, 3.9f));
  EXPECT_EQ(4, x_channel(h, 4.0f));
  EXPECT_EQ(5, x_channel(h, 9.99f));
  EXPECT_EQ(6, x_channel(h, 10.0f));
  EXPECT_EQ(4.0f, bin_low_edge(h, 4));
}

TEST(histogram, booking_rules) {
  histogram_memory m;
  histogram_limit(m, 1000);
  std::vector<std::string> diag;
  // Refused in turn for having no bins, an empty x range and a reversed y range, with one message
  // each.
  EXPECT_EQ(nullptr, book_1d(m, 1, "bad", 0, 0.0f, 1.0f, diag));
  EXPECT_EQ(nullptr, book_1d(m, 1, "bad", 10, 1.0f, 1.0f, diag));
  EXPECT_EQ(nullptr, book_2d(m, 1, "bad", 10, 0.0f, 1.0f, 10, 2.0f, 1.0f, diag));
  EXPECT_EQ(3u, diag.size());
  EXPECT_TRUE(m.histograms.empty());
  // Memory full: refused with a message, nothing half booked.
  diag.clear();
  EXPECT_EQ(nullptr, book_1d(m, 1, "big", 2000, 0.0f, 1.0f, diag));
  // The cell count, 10^12, is beyond a 32-bit int, so a product that wrapped could pass for one
  // that fits.
  EXPECT_EQ(nullptr, book_2d(m, 2, "big", 1000000, 0.0f, 1.0f, 1000000, 0.0f, 1.0f, diag));
  EXPECT_EQ(2u, diag.size());
  EXPECT_EQ(0, m.words_used);
  // Booking an existing identifier replaces it.
  histogram* a = book_1d(m, 5, "first", 10, 0.0f, 1.0f, diag);
  fill_1d(*a, 0.5f, 1.0f);
  histogram* b = book_1d(m, 5, "second", 20, 0.0f, 1.0f, diag);
  ASSERT_NE(nullptr, b);
  // Looked up again by identifier, because the second booking replaced the histogram that a
  // pointed to.
  EXPECT_EQ("second", find_histogram(m, 5)->title);
  EXPECT_EQ(0, find_histogram(m, 5)->entries);
  EXPECT_EQ(1u, m.histograms.size());
  // Delete one, delete all.
  book_1d(m, 6, "six", 10, 0.0f, 1.0f, diag);
  book_1d(m, -3, "minus", 10, 0.0f, 1.0f, diag);
  // Identifiers are listed in ascending order whatever the booking order, and negative ones are
  // valid.
  EXPECT_EQ((std::vector<int>{-3, 5, 6}), histogram_ids(m));
  delete_histogram(m, 5);
  EXPECT_EQ((std::vector<int>{-3, 6}), histogram_ids(m));
  // Identifier 0 stands for all histograms, and deleting gives their words back, so the count
  // returns to zero.
  delete_histogram(m, 0);
  EXPECT_TRUE(histogram_ids(m).empty());
  EXPECT_EQ(0, m.words_used);
}

}  // namespace
