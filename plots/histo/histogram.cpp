/*
 * Keeps histograms in a map by identifier under a budget of words, and fills and reads them in
 * single precision. Booking and storing both end in insert, which frees the predecessor, checks
 * the budget and adds to words_used; delete_histogram gives the words back. Fills turn a value
 * into a channel through an axis built from the histogram, then add to the flat cells array. The
 * readers work on that same array and use the status bits to tell profiles, whose cells hold sums
 * still to be divided by a weight, from plain contents.
 */
#include "plots/histo/histogram.h"

#include <cmath>
#include <cstdio>

// The 1D bit is tested first because a profile carries it too: 0x81 gives KIND_PROFILE and 0x1
// gives KIND_1D, while 0x80 alone ends as KIND_UNKNOWN.
int histogram_kind_of(unsigned status) {
  if (status & HBIT_1D) return (status & HBIT_PROFILE) ? KIND_PROFILE : KIND_1D;
  if (status & HBIT_2D) return KIND_2D;
  if (status & HBIT_TABLE) return KIND_TABLE;
  if (status & HBIT_NTUPLE) return KIND_NTUPLE;
  return KIND_UNKNOWN;
}

// Depends on the present sizes of the title and arrays, and deletion recomputes it. Resizing any
// of them while the histogram is in memory would make words_used drift.
long histogram_words(const histogram& h) {
  // Bank overheads and header words as HBOOK lays them out, roughly: what
  // matters is that the budget grows with the channels like HBOOK's does.
  long title_words = static_cast<long>((h.title.size() + 3) / 4);
  // Titles count four characters to a word, rounded up: 100 channels with a five-letter title take
  // 40 + 2 + 102 = 144 words.
  long words = 40 + title_words + static_cast<long>(h.cells.size());
  if (!h.sumw2.empty()) words += 12 + static_cast<long>(h.sumw2.size());
  if (!h.sumw.empty()) words += 12 + static_cast<long>(h.sumw.size());
  if (!h.edges.empty()) words += 12 + static_cast<long>(h.edges.size());
  return words;
}

// Evicts nothing: histograms already held stay even if they exceed the new limit, which is tested
// at the next insert. Zero or less means no limit.
void histogram_limit(histogram_memory& m, long words) { m.word_limit = words; }

namespace {

std::string error_line(const char* routine, const std::string& what, int id) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " : ID= %d", id);
  return std::string(" ***** ERROR in ") + routine + " : " + what + buf;
}

bool fits(const histogram_memory& m, long words) {
  return m.word_limit <= 0 || m.words_used + words <= m.word_limit;
}

// Requiring hi > lo keeps the channel width above zero, since the axis scale divides by hi - lo.
bool usable_axis(int n, float lo, float hi) {
  return n >= 1 && std::isfinite(lo) && std::isfinite(hi) && hi > lo;
}

// The old histogram goes first, so its words are free again when the new one is measured. Pointers
// to the old one are invalid afterwards; the returned pointer survives later insertions of other
// identifiers, as map nodes do not move.
histogram* insert(histogram_memory& m, histogram&& h, const char* routine,
                  std::vector<std::string>& diag) {
  delete_histogram(m, h.id);
  long words = histogram_words(h);
  if (!fits(m, words)) {
    diag.push_back(error_line(routine, "Not enough space in memory", h.id));
    return nullptr;
  }
  m.words_used += words;
  int id = h.id;
  return &(m.histograms[id] = std::move(h));
}

// Channel count of a booking, refusing what memory could never hold before
// anything is allocated.
bool affordable(const histogram_memory& m, long channels) {
  return m.word_limit <= 0 ? channels <= (1L << 28) : channels <= m.word_limit;
}

}  // namespace

namespace {

// One booking for both kinds; the y axis counts only for two_d.
histogram* book(histogram_memory& m, const char* routine, bool two_d, int id,
                const std::string& title, int nx, float xmin, float xmax, int ny, float ymin,
                float ymax, std::vector<std::string>& diag) {
  if (!usable_axis(nx, xmin, xmax) || (two_d && !usable_axis(ny, ymin, ymax))) {
    diag.push_back(error_line(routine, "Wrong number of channels or limits", id));
    return nullptr;
  }
  if (find_histogram(m, id))
    diag.push_back(std::string(" +++ ") + routine +
                   " : Already existing histogram replaced : ID= " + std::to_string(id));
  // Widened to long before the 2 is added, so a huge nx cannot overflow int. 100 by 50 channels
  // give 102 * 52 = 5304 cells, under- and overflow included.
  const long cells =
      (static_cast<long>(nx) + 2) * (two_d ? static_cast<long>(ny) + 2 : 1L);
  if (!affordable(m, cells)) {
    diag.push_back(error_line(routine, "Not enough space in memory", id));
    return nullptr;
  }
  histogram h;
  h.id = id;
  h.status = two_d ? HBIT_2D : HBIT_1D;
  h.title = title;
  while (!h.title.empty() && h.title.back() == ' ') h.title.pop_back();
  h.nx = nx;
  h.xmin = xmin;
  h.xmax = xmax;
  if (two_d) {
    h.ny = ny;
    h.ymin = ymin;
    h.ymax = ymax;
  }
  h.cells.assign(static_cast<std::size_t>(cells), 0.0f);
  // The full word count is checked here, so a booking that passed affordable can still return
  // nullptr: with a limit of 120, 100 untitled channels pass as 102 cells but need 142 words.
  return insert(m, std::move(h), routine, diag);
}

}  // namespace

histogram* book_1d(histogram_memory& m, int id, const std::string& title, int nx,
                   float xmin, float xmax, std::vector<std::string>& diag) {
  return book(m, "HBOOK1", false, id, title, nx, xmin, xmax, 0, 0.0f, 0.0f, diag);
}

histogram* book_2d(histogram_memory& m, int id, const std::string& title, int nx,
                   float xmin, float xmax, int ny, float ymin, float ymax,
                   std::vector<std::string>& diag) {
  return book(m, "HBOOK2", true, id, title, nx, xmin, xmax, ny, ymin, ymax, diag);
}

// Unlike booking, this does not check the binning, so a histogram from a file may arrive with
// limits that usable_axis would refuse.
bool store_histogram(histogram_memory& m, histogram h, std::vector<std::string>& diag) {
  return insert(m, std::move(h), "HRIN", diag) != nullptr;
}

histogram* find_histogram(histogram_memory& m, int id) {
  auto it = m.histograms.find(id);
  return it == m.histograms.end() ? nullptr : &it->second;
}

const histogram* find_histogram(const histogram_memory& m, int id) {
  auto it = m.histograms.find(id);
  return it == m.histograms.end() ? nullptr : &it->second;
}

void delete_histogram(histogram_memory& m, int id) {
  if (id == 0) {
    m.histograms.clear();
    m.words_used = 0;
    return;
  }
  auto it = m.histograms.find(id);
  if (it == m.histograms.end()) return;
  m.words_used -= histogram_words(it->second);
  m.histograms.erase(it);
}

std::vector<int> histogram_ids(const histogram_memory& m) {
  std::vector<int> ids;
  ids.reserve(m.histograms.size());
  for (const auto& [id, h] : m.histograms) ids.push_back(id);
  return ids;
}

namespace {
// For 100 channels over 0 to 10 the factor is 10, so 2.57 lands at 25.7 and thus in channel 26.
histogram_axis even_axis(int n, float lo, float hi) {
  histogram_axis a;
  a.n = n;
  a.lo = lo;
  a.hi = hi;
  a.factor = static_cast<float>(n) / (hi - lo);
  return a;
}
}  // namespace

// The axis points at the histogram's own edges, so it must not outlive h or a change to them.
histogram_axis x_axis(const histogram& h) {
  histogram_axis a = even_axis(h.nx, h.xmin, h.xmax);
  if (!h.edges.empty()) a.edges = &h.edges;
  return a;
}

histogram_axis y_axis(const histogram& h) { return even_axis(h.ny, h.ymin, h.ymax); }

int x_channel(const histogram& h, float x) { return x_axis(h).channel(x); }

int y_channel(const histogram& h, float y) { return y_axis(h).channel(y); }

// The entry is counted before the bounds test, so a value whose channel has no cell still counts.
void fill_1d(histogram& h, float x, float w) {
  ++h.entries;
  auto i = static_cast<std::size_t>(x_channel(h, x));
  if (i >= h.cells.size()) return;
  h.cells[i] += w;
  if (i < h.sumw2.size()) h.sumw2[i] += w * w;
}

void fill_2d(histogram& h, float x, float y, float w) {
  ++h.entries;
  // Rows of nx + 2 cells follow each other: with nx = 10, x channel 3 and y channel 2 give 2 * 12
  // + 3 = 27.
  auto k = static_cast<std::size_t>(y_channel(h, y)) * static_cast<std::size_t>(h.nx + 2) +
           static_cast<std::size_t>(x_channel(h, x));
  if (k < h.cells.size()) h.cells[k] += w;
}

float channel_content(const histogram& h, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= h.cells.size()) return 0.0f;
  auto k = static_cast<std::size_t>(i);
  // Under- and overflow of a profile are left out of the division and return the raw sum.
  if (histogram_kind_of(h) == KIND_PROFILE && i >= 1 && i <= h.nx) {
    float w = k < h.sumw.size() ? h.sumw[k] : 0.0f;
    return w == 0.0f ? 0.0f : h.cells[k] / w;
  }
  return h.cells[k];
}

// A profile's error is the spread of y over the root of the weight: w = 4, cell 8 and s2 = 20 give
// mean 2, spread 1 and error 0.5.
float channel_error(const histogram& h, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= h.cells.size()) return 0.0f;
  auto k = static_cast<std::size_t>(i);
  if (histogram_kind_of(h) == KIND_PROFILE) {
    float w = k < h.sumw.size() ? h.sumw[k] : 0.0f;
    if (w == 0.0f) return 0.0f;
    float mean = h.cells[k] / w;
    float s2 = k < h.sumw2.size() ? h.sumw2[k] : 0.0f;
    float spread = std::sqrt(std::fabs(s2 / w - mean * mean));
    // With no spread, as after a single fill, the root of |mean| stands in, so the error does not
    // collapse to zero unless the mean is zero.
    if (spread == 0.0f) spread = std::sqrt(std::fabs(mean));
    return spread / std::sqrt(w);
  }
  if (k < h.sumw2.size() && i >= 1 && i <= h.nx) return std::sqrt(h.sumw2[k]);
  return std::sqrt(std::fabs(h.cells[k]));
}

float cell_content(const histogram& h, int i, int j) {
  if (i < 0 || j < 0 || i > h.nx + 1 || j > h.ny + 1) return 0.0f;
  auto k = static_cast<std::size_t>(j) * static_cast<std::size_t>(h.nx + 2) +
           static_cast<std::size_t>(i);
  return k < h.cells.size() ? h.cells[k] : 0.0f;
}

// Stored edges start at index 0 for bin 1. With fixed binning, 10 bins over 0 to 5 put the low
// edge of bin 3 at 1.
float bin_low_edge(const histogram& h, int i) {
  if (i > h.nx) return h.xmax;
  if (!h.edges.empty() && i >= 1 && static_cast<std::size_t>(i) <= h.edges.size())
    return h.edges[static_cast<std::size_t>(i - 1)];
  float width = (h.xmax - h.xmin) / static_cast<float>(h.nx);
  return h.xmin + static_cast<float>(i - 1) * width;
}

float histogram_sum(const histogram& h) {
  // Summed in single precision and in HBOOK's order (x outer, y inner), so
  // that the figure is HBOOK's to the last bit.
  float s = 0.0f;
  if (histogram_kind_of(h) == KIND_2D) {
    for (int i = 1; i <= h.nx; ++i)
      for (int j = 1; j <= h.ny; ++j) s += cell_content(h, i, j);
  } else {
    // For a profile this adds the channel means, not the stored sums.
    for (int i = 1; i <= h.nx; ++i) s += channel_content(h, i);
  }
  return s;
}

namespace {

// Weights 1 at x = 1 and 3 at x = 3 give w = 4, wx = 10 and wxx = 28, hence mean 2.5 and variance
// 7 - 6.25 = 0.75.
struct moments {
  double w = 0.0, wx = 0.0, wxx = 0.0;
  void add(double weight, double x) {
    w += weight;
    wx += weight * x;
    wxx += weight * x * x;
  }
  void finish(float& mean, float& rms) const {
    if (w == 0.0) {
      mean = rms = 0.0f;
      return;
    }
    double m = wx / w;
    double v = wxx / w - m * m;
    mean = static_cast<float>(m);
    // Rounding can push the variance slightly below zero, where the root would be NaN.
    rms = static_cast<float>(v > 0.0 ? std::sqrt(v) : 0.0);
  }
};

double centre(float lo, float hi, int n, int i) {
  return lo + (i - 0.5) * (static_cast<double>(hi) - lo) / n;
}

}  // namespace

// A histogram without channels still reports its entries, with means and RMS at zero.
histogram_statistics statistics_of(const histogram& h) {
  histogram_statistics s;
  s.entries = h.entries;
  if (h.nx < 1) return s;
  if (histogram_kind_of(h) == KIND_2D) {
    if (h.ny < 1) return s;
    moments mx, my;
    for (int j = 1; j <= h.ny; ++j)
      for (int i = 1; i <= h.nx; ++i) {
        // The absolute value keeps negative cells from cancelling the total weight that finish
        // divides by.
        double c = std::fabs(cell_content(h, i, j));
        mx.add(c, centre(h.xmin, h.xmax, h.nx, i));
        my.add(c, centre(h.ymin, h.ymax, h.ny, j));
      }
    mx.finish(s.mean_x, s.rms_x);
    my.finish(s.mean_y, s.rms_y);
    return s;
  }
  moments mx;
  for (int i = 1; i <= h.nx; ++i)
    mx.add(std::fabs(channel_content(h, i)), centre(h.xmin, h.xmax, h.nx, i));
  mx.finish(s.mean_x, s.rms_x);
  return s;
}
