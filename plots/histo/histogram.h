// Histogram memory of the histogram library: one- and two-dimensional
// histograms with fixed binning (and the variable binning and profiles that
// histogram files may hold), filled in single precision as HBOOK fills them.
#pragma once

#include <map>
#include <string>
#include <vector>

// Kinds as HKIND reports them.
enum histogram_kind : int {
  KIND_ABSENT = 0,
  KIND_1D = 1,
  KIND_2D = 2,
  KIND_TABLE = 3,
  KIND_NTUPLE = 4,
  KIND_PROFILE = 8,
  KIND_UNKNOWN = -1,
};

// Status bits of a histogram (bit n has the value 2^(n-1)).
inline constexpr unsigned HBIT_1D = 0x1;
inline constexpr unsigned HBIT_2D = 0x2;
inline constexpr unsigned HBIT_TABLE = 0x4;
inline constexpr unsigned HBIT_NTUPLE = 0x8;
inline constexpr unsigned HBIT_VARIABLE_BINS = 0x20;
inline constexpr unsigned HBIT_PROFILE = 0x80;
inline constexpr unsigned HBIT_ERRORS = 0x100;

struct histogram {
  int id = 0;
  unsigned status = 0;  // status bits; they decide the kind
  std::string title;    // full length, trailing blanks cut
  int nx = 0;
  float xmin = 0.0f, xmax = 0.0f;
  int ny = 0;  // two-dimensional only
  float ymin = 0.0f, ymax = 0.0f;
  // Variable binning: the nx + 1 bin edges; empty for fixed binning.
  std::vector<float> edges;
  // 1D: channels 0..nx+1 (0 underflow, nx+1 overflow). 2D: (nx+2)*(ny+2)
  // cells, cell (i, j) at j*(nx+2)+i, row j = 0 the y underflow.
  // Profile: the sum of y*w per channel.
  std::vector<float> cells;
  // Sum of w^2 per 1D channel (profile: sum of y^2*w) when the histogram
  // keeps errors; empty otherwise.
  std::vector<float> sumw2;
  // Profile only: sum of w per channel.
  std::vector<float> sumw;
  int entries = 0;  // every fill counts, also outside the range
};

int histogram_kind_of(unsigned status);
inline int histogram_kind_of(const histogram& h) { return histogram_kind_of(h.status); }

// Words of histogram memory a histogram takes (the HLIMIT budget counts these).
long histogram_words(const histogram& h);

// Histograms by identifier; iteration runs in ascending identifier order.
struct histogram_memory {
  std::map<int, histogram> histograms;
  long word_limit = 0;  // 0: none declared (HLIMIT not called)
  long words_used = 0;
};

// Declares the size of histogram memory in words.
void histogram_limit(histogram_memory& m, long words);

// Books a histogram; an existing one with the same identifier is replaced.
// Returns nullptr, with a message in diag, when the binning is unusable or the
// memory is full.
histogram* book_1d(histogram_memory& m, int id, const std::string& title, int nx,
                   float xmin, float xmax, std::vector<std::string>& diag);
histogram* book_2d(histogram_memory& m, int id, const std::string& title, int nx,
                   float xmin, float xmax, int ny, float ymin, float ymax,
                   std::vector<std::string>& diag);

// Takes a ready histogram (from a file) into memory, replacing one with the same
// identifier. False, with a message, when memory is full.
bool store_histogram(histogram_memory& m, histogram h, std::vector<std::string>& diag);

histogram* find_histogram(histogram_memory& m, int id);
const histogram* find_histogram(const histogram_memory& m, int id);

// Deletes histogram id; 0 deletes all.
void delete_histogram(histogram_memory& m, int id);

// Identifiers of all histograms in ascending order.
std::vector<int> histogram_ids(const histogram_memory& m);

// An axis's binning with its scale worked out once: the channel of a value,
// 0 underflow, 1..n, n+1 overflow. Fills of many values use it so that each
// does not divide again.
struct histogram_axis {
  int n = 0;
  float lo = 0.0f, hi = 0.0f;
  float factor = 0.0f;                       // n / (hi - lo), as each fill works it out
  const std::vector<float>* edges = nullptr;  // variable bins, or none

  int channel(float v) const {
    if (!(v >= lo)) return 0;  // also NaN
    if (v >= hi) return n + 1;
    if (edges) {
      // First edge above v; bins are 1-based.
      int a = 0, b = n;  // edges[a] <= v < edges[b]
      while (b - a > 1) {
        const int c = (a + b) / 2;
        if (v >= (*edges)[static_cast<std::size_t>(c)]) a = c; else b = c;
      }
      return a + 1;
    }
    const float pos = (v - lo) * factor;
    // A binning read from a damaged file can make pos infinite or NaN.
    if (!(pos < static_cast<float>(n))) return n;
    int i = static_cast<int>(pos) + 1;
    if (i < 1) i = 1;
    return i;
  }
};
histogram_axis x_axis(const histogram& h);
histogram_axis y_axis(const histogram& h);

// Channel of x on the x axis: 0 underflow, 1..nx, nx+1 overflow.
int x_channel(const histogram& h, float x);
int y_channel(const histogram& h, float y);

// Fills x (1D) or (x, y) (2D) with weight w; counts one entry.
void fill_1d(histogram& h, float x, float w);
void fill_2d(histogram& h, float x, float y, float w);

// Content of 1D channel i (profile: the mean of y) and its error (the square
// root of the sum of w^2 where kept, else of |content|; profile: error on the
// mean).
float channel_content(const histogram& h, int i);
float channel_error(const histogram& h, int i);
// 2D cell (i, j), 0 and nx+1 / ny+1 being under- and overflow.
float cell_content(const histogram& h, int i, int j);

// Low edge of bin i (1..nx); i = nx+1 gives xmax.
float bin_low_edge(const histogram& h, int i);

// Sum of the contents inside the range (HSUM).
float histogram_sum(const histogram& h);

// What the statistics box shows: entries and, per axis, the mean and RMS of
// the bin centres weighted with |content| over the bins inside the range
// (equal-width centres, as HBOOK computes them without stored sums).
struct histogram_statistics {
  int entries = 0;
  float mean_x = 0.0f, rms_x = 0.0f;
  float mean_y = 0.0f, rms_y = 0.0f;  // 2D only
};
histogram_statistics statistics_of(const histogram& h);
