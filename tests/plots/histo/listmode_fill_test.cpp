// The chunked fill on several threads against the one-pass fill: the same
// generated files filled with 1, 2, 3 and 8 threads and with chunks down to
// a byte (so that a chunk edge cuts every record at every place) must give
// the one-pass counts exactly and its weighted sums up to rounding; any
// number of threads the very same bits. The tokens it finds in place must
// read as getparam, atoi and strtod read them.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ground/text/tokenize.h"
#include "listmode_support.h"
#include "plots/histo/cernlib.h"
#include "plots/histo/histogram.h"
#include "plots/histo/listmode.h"
#include "plots/histo/listmode_fill.h"
#include "plots/histo/listmode_scan.h"

namespace {

// ---- generated files ----

const char* const kOddTokens[] = {"+1",   "1e400", "-1e400", "0x10", "nan",   "-0",  "inf",
                                  "1e",   "-",     ".",      "\v5",  "\r",    "5\r", "1.5e+",
                                  "12345678901234567890123456789", "0.000000000000000000000001",
                                  "-.5",  "1e-30", "2147483648",     "007",  "x",   "\f"};

std::string random_token(std::mt19937& g, bool odd) {
  std::uniform_int_distribution<int> pick(0, 99);
  if (odd && pick(g) < 8) return kOddTokens[g() % (sizeof kOddTokens / sizeof *kOddTokens)];
  char buf[64];
  std::normal_distribution<double> n(0.0, 4.0);
  switch (pick(g) % 4) {
    case 0: std::snprintf(buf, sizeof buf, "%.6e", n(g)); break;
    case 1: std::snprintf(buf, sizeof buf, "%.3f", n(g)); break;
    case 2: std::snprintf(buf, sizeof buf, "%d", static_cast<int>(g() % 20) - 5); break;
    default: std::snprintf(buf, sizeof buf, "%.9g", n(g) * 100); break;
  }
  return buf;
}

// Records as the engine writes them, with now and then what a damaged or
// hand-made file holds: short and empty lines, blanks and tabs, commas and
// quotes, odd numbers, CR line ends, NULs, long lines, save points that go
// down or repeat, fragment IDs out of range.
std::string generate(unsigned seed, int records, bool odd) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> pick(0, 99);
  std::string s = " KOLVAR list mode\n generated, 'quoted, with commas\n\n ----\n";
  int sp = 0;
  for (int r = 0; r < records; ++r) {
    const int kind = odd ? pick(g) : 99;
    std::string line;
    if (kind < 3) {
      line = "";
    } else if (kind < 5) {
      line = " \t ";
    } else {
      sp = pick(g) < 30 ? 1 : sp + 1;
      if (odd && pick(g) < 5) sp = static_cast<int>(g() % 6);
      const int fragment = odd && pick(g) < 5 ? static_cast<int>(g() % 11) - 2
                                              : static_cast<int>(g() % 8);
      line = std::to_string(sp) + " " + std::to_string(fragment);
      const int tokens = kind < 10 ? static_cast<int>(g() % 16) : 14 + static_cast<int>(g() % 4);
      for (int k = 0; k < tokens; ++k) {
        const char* sep = " ";
        if (odd) {
          const int c = pick(g);
          sep = c < 2 ? "," : c < 4 ? "\t" : c < 6 ? "  " : c < 7 ? " ,, " : " ";
        }
        std::string tok = random_token(g, odd);
        // The weight stays in a range whose float sums do not overflow.
        if (k == 13 && odd && (tok == "12345678901234567890123456789" || tok == "-1e400"))
          tok = "2.5";
        line += sep + tok;
      }
      if (odd && pick(g) < 2) line += " 'quoted text' \"more\"";
      if (odd && pick(g) < 1) line += std::string(200 + g() % 300, ' ') + "9";
    }
    if (odd && pick(g) < 2) line.insert(g() % (line.size() + 1), 1, '\0');
    line += odd && pick(g) < 5 ? "\r\n" : "\n";
    s += line;
  }
  if (odd && !s.empty()) s.pop_back();  // the last line without its line end
  return s;
}

// ---- fills ----

using snapshot = std::map<int, histogram>;

snapshot take_snapshot() {
  snapshot out;
  for (const int id : histogram_ids(histo().memory)) out[id] = *find_histogram(histo().memory, id);
  return out;
}

struct filled {
  snapshot histograms;
  long records = 0;
};

// The one-pass fill into the histograms as they are booked.
filled one_pass_into_booked(const std::string& bytes, const listmode_request& q) {
  listmode_reader r{std::string_view(bytes)};
  r.skip_lines(kListmodeHeaderLines);
  filled f;
  f.records = fill_listmode_histograms(r, q);
  f.histograms = take_snapshot();
  return f;
}

filled one_pass(const std::string& bytes, const listmode_request& q) {
  book_listmode_histograms(q);
  return one_pass_into_booked(bytes, q);
}

// The chunked fill into the histograms as they are booked, on three threads
// in chunks of at least 512 bytes.
filled chunked_into_booked(const listmode_source& src, const listmode_request& q,
                           int* chunks = nullptr) {
  listmode_fill_options o;
  o.threads = 3;
  o.min_chunk = 512;
  o.max_chunks = 1000;
  const listmode_fill_result r = fill_listmode_source(src, q, o);
  if (chunks) *chunks = r.chunks;
  filled f;
  f.records = r.records;
  f.histograms = take_snapshot();
  return f;
}

filled chunked(const listmode_source& src, const listmode_request& q, unsigned threads,
               std::uint64_t min_chunk, std::uint64_t max_chunks,
               listmode_fill_result* result = nullptr, bool no_avx2 = false) {
  book_listmode_histograms(q);
  listmode_fill_options o;
  o.threads = threads;
  o.min_chunk = min_chunk;
  o.max_chunks = max_chunks;
  o.bound_by_histograms = false;
  o.block = 256;  // lines longer than a block too
  o.no_avx2 = no_avx2;
  const listmode_fill_result r = fill_listmode_source(src, q, o);
  if (result) *result = r;
  EXPECT_TRUE(r.complete || result);
  filled f;
  f.records = r.records;
  f.histograms = take_snapshot();
  return f;
}

std::uint32_t bits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

bool same_float(float a, float b) { return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b)); }

// Counts exactly; sums of weights up to the rounding of the one-pass float
// sums.
void expect_like_one_pass(const filled& want, const filled& got, bool events) {
  EXPECT_EQ(want.records, got.records);
  ASSERT_EQ(want.histograms.size(), got.histograms.size());
  for (const auto& [id, w] : want.histograms) {
    SCOPED_TRACE(id);
    const auto it = got.histograms.find(id);
    ASSERT_NE(got.histograms.end(), it);
    const histogram& h = it->second;
    EXPECT_EQ(w.entries, h.entries);
    ASSERT_EQ(w.cells.size(), h.cells.size());
    ASSERT_EQ(w.sumw2.size(), h.sumw2.size());
    int differ = 0;
    double scale = 0;
    for (const float c : w.cells)
      if (std::isfinite(c)) scale += std::fabs(c);
    for (std::size_t i = 0; i < w.cells.size(); ++i) {
      if (events || std::isnan(w.cells[i]) || std::isinf(w.cells[i])) {
        if (!same_float(w.cells[i], h.cells[i]) && differ++ < 5)
          ADD_FAILURE() << "cell " << i << ": " << w.cells[i] << " vs " << h.cells[i];
      } else {
        const double tol = 1e-5 * std::fabs(w.cells[i]) + 1e-6 * scale;
        if (!(std::fabs(w.cells[i] - h.cells[i]) <= tol) && differ++ < 5)
          ADD_FAILURE() << "cell " << i << ": " << w.cells[i] << " vs " << h.cells[i];
      }
    }
  }
}

void expect_same_bits(const filled& a, const filled& b) {
  EXPECT_EQ(a.records, b.records);
  ASSERT_EQ(a.histograms.size(), b.histograms.size());
  for (const auto& [id, x] : a.histograms) {
    const histogram& y = b.histograms.at(id);
    EXPECT_EQ(x.entries, y.entries) << id;
    ASSERT_EQ(x.cells.size(), y.cells.size());
    for (std::size_t i = 0; i < x.cells.size(); ++i)
      if (!same_float(x.cells[i], y.cells[i])) {
        ADD_FAILURE() << id << " cell " << i << ": " << x.cells[i] << " vs " << y.cells[i];
        break;
      }
  }
}

std::vector<listmode_request> requests() {
  std::vector<listmode_request> out;
  for (int dimension : {1, 2})
    for (int count_mode : {1, 2})
      for (int fragment : {-1, 3}) {
        listmode_request q;
        q.dimension = dimension;
        q.count_mode = count_mode;
        q.fragment_id = fragment;
        q.xbin = 13;
        q.ybin = 7;
        out.push_back(q);
        q.x_save_point = 2;
        q.y_save_point = 3;
        q.x_quantity = 14;
        q.xmin = 0;
        q.y_quantity = 13;
        out.push_back(q);
        q.x_save_point = q.y_save_point = 1;
        q.x_quantity = 2;
        q.y_quantity = 1;
        out.push_back(q);
        // The pair completed by its x record.
        q.x_save_point = 3;
        q.y_save_point = 2;
        out.push_back(q);
      }
  return out;
}

std::string describe(const listmode_request& q) {
  return "dimension " + std::to_string(q.dimension) + " mode " + std::to_string(q.count_mode) +
         " fragment " + std::to_string(q.fragment_id) + " x " + std::to_string(q.x_save_point) +
         ":" + std::to_string(q.x_quantity) + " y " + std::to_string(q.y_save_point) + ":" +
         std::to_string(q.y_quantity);
}

struct ListmodeChunkedFill : ::testing::Test {
  void SetUp() override { HLIMIT(kListmodeTestWords); }
  void TearDown() override { HDELET(0); }
};

TEST_F(ListmodeChunkedFill, any_number_of_threads_fills_as_one_pass) {
  for (const bool odd : {false, true}) {
    const std::string bytes = generate(odd ? 11 : 7, 3000, odd);
    const listmode_memory_source src(bytes);
    for (const listmode_request& q : requests()) {
      SCOPED_TRACE(describe(q) + (odd ? " odd" : ""));
      const filled want = one_pass(bytes, q);
      // Chunks of at least 8 KiB: about forty of them.
      const filled first = chunked(src, q, 1, 8192, 1000);
      expect_like_one_pass(want, first, q.count_mode == 1);
      for (const unsigned threads : {2u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        expect_same_bits(first, chunked(src, q, threads, 8192, 1000));
      }
      // The scan without AVX2 finds the same.
      expect_same_bits(first, chunked(src, q, 2, 8192, 1000, nullptr, true));
    }
  }
}

TEST_F(ListmodeChunkedFill, a_chunk_edge_at_every_byte) {
  // Chunks of one byte: every record is cut at every place by some edge.
  for (const bool odd : {false, true}) {
    const std::string bytes = generate(odd ? 5 : 3, 60, odd);
    const listmode_memory_source src(bytes);
    for (const listmode_request& q : requests()) {
      SCOPED_TRACE(describe(q) + (odd ? " odd" : ""));
      const filled want = one_pass(bytes, q);
      expect_like_one_pass(want, chunked(src, q, 1, 1, bytes.size()), q.count_mode == 1);
      // Sizes of chunk up to a few records; threads hand over chunks.
      for (const std::uint64_t size : {2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377})
        expect_like_one_pass(want, chunked(src, q, size > 50 ? 3 : 1, size, bytes.size()),
                             q.count_mode == 1);
    }
  }
}

TEST_F(ListmodeChunkedFill, pairs_across_chunk_edges_with_rare_starts) {
  // Save points that rise for long stretches: a chunk must run far past its
  // end before the next one may start.
  std::string bytes = "h\nh\nh\nh\n";
  for (int r = 0; r < 600; ++r) {
    const int sp = r % 150 == 0 ? 1 : 2 + r % 150;
    bytes += std::to_string(sp) + " " + std::to_string(r % 3) + " " + std::to_string(r % 17) +
             ".25 1 " + std::to_string(r % 5) + " 0 0 0 0 0 0 0 0 0 0 0.5\n";
  }
  const listmode_memory_source src(bytes);
  for (listmode_request q : requests()) {
    q.x_save_point = 7;
    q.y_save_point = 100;
    SCOPED_TRACE(describe(q));
    const filled want = one_pass(bytes, q);
    expect_like_one_pass(want, chunked(src, q, 4, 64, 100000), q.count_mode == 1);
    expect_like_one_pass(want, chunked(src, q, 1, 7, 100000), q.count_mode == 1);
  }
}

TEST_F(ListmodeChunkedFill, headers_and_short_files) {
  const std::string cases[] = {"",
                               "h",
                               "h\nh\nh\n",
                               "h\nh\nh\nh",
                               "h\nh\nh\nh\n",
                               "h\nh\nh\nh\n1 0 0.5",
                               "1 0 1\n1 0 2\n1 0 3\n1 0 4\n1 0 5\n1 0 6",
                               std::string(5000, 'h') + "\nh\nh\nh\n1 1 0.5\n2 1 0.5\n",
                               "\n\n\n\n\n\n\n"};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.substr(0, 40));
    const listmode_memory_source src(bytes);
    for (const listmode_request& q : requests()) {
      const filled want = one_pass(bytes, q);
      expect_like_one_pass(want, chunked(src, q, 3, 1, 100000), q.count_mode == 1);
      expect_like_one_pass(want, chunked(src, q, 1, std::uint64_t{2} << 20, 64),
                           q.count_mode == 1);
    }
  }
}

TEST_F(ListmodeChunkedFill, histograms_booked_by_hand) {
  // Binned alike or not, and a fragment without a histogram: every histogram
  // is filled by its own binning.
  const std::string bytes = generate(13, 2000, true);
  const listmode_memory_source src(bytes);
  for (const bool alike : {true, false}) {
    for (listmode_request q : requests()) {
      if (q.fragment_id != -1) continue;
      SCOPED_TRACE(describe(q) + (alike ? " alike" : " apart"));
      auto book = [&] {
        HDELET(0);
        for (int k = 0; k <= kListmodeFragments; ++k) {
          if (k == 4) continue;  // fragment 3 has no histogram
          const int bins = alike ? 9 : 5 + 3 * k;
          const float top = alike ? 5.0f : 5.0f + static_cast<float>(k);
          if (q.dimension == 1) HBOOK1(kListmodeHistogram + k, "t", bins, -5.0f, top, 0.0f);
          else HBOOK2(kListmodeHistogram + k, "t", bins, -5.0f, 5.0f, 6, -top, 4.0f, 0.0f);
        }
      };
      book();
      const filled want = one_pass_into_booked(bytes, q);
      book();
      expect_like_one_pass(want, chunked_into_booked(src, q), q.count_mode == 1);
    }
  }
}

// A float counts up to 2^24 and no further: one fill after the other stops
// there, and the chunked fill, which counts in double, must stop there too.
// No file here holds 2^24 records of one cell; the histograms hold counts
// near it before the fill instead, which the fill adds to (in 1D and 2D,
// binned alike or apart, over many chunks). Cells that start with no whole
// count, or beyond 2^24, take the fills one by one as well.
TEST_F(ListmodeChunkedFill, counts_stop_at_two_to_the_24_as_in_one_pass) {
  constexpr float kExact = 16777216.0f;
  const float start[] = {kExact - 3, kExact - 1, kExact,      kExact - 40, kExact + 2,
                         2 * kExact, 0.0f,       -3.0f,       8388607.5f,  kExact - 200};
  constexpr std::size_t kStarts = sizeof start / sizeof *start;
  const std::string bytes = generate(17, 1500, false);
  const listmode_memory_source src(bytes);
  for (const bool alike : {true, false}) {
    for (listmode_request q : requests()) {
      if (q.count_mode != 1 || q.fragment_id != -1) continue;
      SCOPED_TRACE(describe(q) + (alike ? " alike" : " apart"));
      auto book = [&] {
        HDELET(0);
        for (int k = 0; k <= kListmodeFragments; ++k) {
          const int bins = alike ? 4 : 3 + k;
          const int id = kListmodeHistogram + k;
          if (q.dimension == 1) HBOOK1(id, "t", bins, -5.0f, 5.0f, 0.0f);
          else HBOOK2(id, "t", bins, -5.0f, 5.0f, 3, -5.0f, 5.0f, 0.0f);
          histogram& h = *find_histogram(histo().memory, id);
          for (std::size_t i = 0; i < h.cells.size(); ++i) h.cells[i] = start[(i + k) % kStarts];
        }
      };
      book();
      const filled want = one_pass_into_booked(bytes, q);
      // The fill reaches the cap from below in some cell.
      int capped = 0;
      for (const auto& [id, h] : want.histograms)
        for (std::size_t i = 0; i < h.cells.size(); ++i)
          capped += h.cells[i] == kExact &&
                    start[(i + static_cast<std::size_t>(id - kListmodeHistogram)) % kStarts] < kExact;
      EXPECT_GT(capped, 0);
      book();
      int chunks = 0;
      expect_like_one_pass(want, chunked_into_booked(src, q, &chunks), true);
      EXPECT_GT(chunks, 5);
    }
  }
}

// A source whose reads fail from a given offset on.
struct failing_source : listmode_memory_source {
  failing_source(std::string_view b, std::uint64_t at) : listmode_memory_source(b), fail_at(at) {}
  ssize_t read_at(char* to, std::size_t n, std::uint64_t offset) const override {
    if (offset >= fail_at) return -1;
    return listmode_memory_source::read_at(to, std::min<std::uint64_t>(n, fail_at - offset),
                                           offset);
  }
  std::uint64_t fail_at;
};

TEST_F(ListmodeChunkedFill, a_failed_read_ends_the_fill_with_what_came_before) {
  const std::string bytes = generate(21, 3000, false);
  for (const std::uint64_t at : {std::uint64_t{10}, bytes.size() / 3, bytes.size() - 5}) {
    const failing_source src(bytes, at);
    for (const listmode_request& q : requests()) {
      SCOPED_TRACE(describe(q) + " fails at " + std::to_string(at));
      for (const unsigned threads : {1u, 4u}) {
        listmode_fill_result r;
        const filled got = chunked(src, q, threads, 2048, 1000, &r);
        EXPECT_FALSE(r.complete);
        // Exactly the records before, as one pass over them fills them.
        std::string prefix;
        if (r.records > 0) {
          std::size_t at_line = 0;
          for (long n = 0; n < r.records + kListmodeHeaderLines; ++n) {
            at_line = bytes.find('\n', at_line);
            ASSERT_NE(std::string::npos, at_line);
            ++at_line;
          }
          prefix = bytes.substr(0, at_line);
          EXPECT_LE(prefix.size(), at);
        }
        expect_like_one_pass(one_pass(prefix, q), got, q.count_mode == 1);
      }
    }
  }
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Every request filled through the window's entry from base's file of the
// type given (1 plain, 2 compressed), against one pass over bytes.
void expect_window_fill_like_one_pass(const std::string& base, int type,
                                      const std::string& bytes,
                                      const listmode_fill_options& o) {
  for (const listmode_request& q : requests()) {
    SCOPED_TRACE(describe(q) + " file of " + std::to_string(bytes.size()) + " bytes");
    const filled want = one_pass(bytes, q);
    listmode_input in;
    ASSERT_TRUE(open_listmode_input(base, type, in));
    book_listmode_histograms(q);
    filled got;
    got.records = fill_listmode_input(in, q, o);
    got.histograms = take_snapshot();
    const listmode_end end = close_listmode_input(in);
    EXPECT_TRUE(end.complete) << end.messages;
    expect_like_one_pass(want, got, q.count_mode == 1);
  }
}

TEST_F(ListmodeChunkedFill, plain_file_through_the_window_s_entry) {
  temp_dir tmp{"kolvar-listmode-fill"};
  const std::string base = (tmp.path / "work").string();
  const std::string bytes = generate(9, 20000, true);
  write_bytes(base + ".asc", bytes);
  listmode_fill_options o;
  o.threads = 4;
  o.min_chunk = 4096;
  expect_window_fill_like_one_pass(base, 1, bytes, o);
}

// zcat's output is filled as a stream, its records read as one pass reads
// them. The fill reads the bytes after the header lines twice: also when the
// header lines take several of its blocks, and when nothing follows them.
TEST_F(ListmodeChunkedFill, compressed_file_through_the_window_s_entry) {
  temp_dir tmp{"kolvar-listmode-gz"};
  const std::string base = (tmp.path / "work").string();
  const std::string long_header =
      std::string(700, 'h') + "\n" + std::string(300, 'i') + "\n\n" + std::string(900, 'j') + "\n";
  const std::string files[] = {generate(11, 4000, true), long_header + generate(12, 3000, false),
                               long_header, " h\n h\n", ""};
  listmode_fill_options o;
  o.block = 256;
  for (const std::string& bytes : files) {
    write_bytes(base + ".asc", bytes);
    ASSERT_EQ(0, std::system(("gzip -c " + shell_quote(base + ".asc") + " > " +
                              shell_quote(base + ".asc.gz")).c_str()));
    expect_window_fill_like_one_pass(base, 2, bytes, o);
  }
}

TEST(ListmodeInputEnd, a_failed_read_of_a_plain_file_is_reported) {
  listmode_input in;
  in.fp = std::tmpfile();
  ASSERT_NE(nullptr, in.fp);
  in.read_failed = true;
  const listmode_end end = close_listmode_input(in);
  EXPECT_FALSE(end.complete);
  EXPECT_EQ("a read error ended the file early\n", end.messages);
}

// ---- tokens in place ----

// Every scan the fill may take: the portable one, and those of the
// processor's vector units where it has them.
enum class scan_kind { scalar, sse2, avx2, avx2_wide };
constexpr scan_kind kEveryScan[] = {scan_kind::scalar, scan_kind::sse2, scan_kind::avx2,
                                    scan_kind::avx2_wide};

// The line as it lies in place: ending at a '\n', with room after it.
std::string padded_line(const std::string& text) {
  std::string b = text;
  b += '\n';
  b.append(kListmodeScanPadding, 'x');
  return b;
}

#if defined(KOLVAR_LISTMODE_X86)
__attribute__((target(KOLVAR_LISTMODE_AVX2))) char* scan_avx2(listmode_line_tokens& t,
                                                              char* line, char* stop) {
  return t.scan<listmode_avx2_blocks>(line, stop);
}
__attribute__((target(KOLVAR_LISTMODE_AVX2))) char* scan_avx2_wide(listmode_line_tokens& t,
                                                                   char* line, char* stop) {
  return t.scan<listmode_avx2_wide_blocks>(line, stop);
}
#endif

// Values, and tokens found later, read with the blocks of the scan, as the
// fill reads them.
#if defined(KOLVAR_LISTMODE_X86)
__attribute__((target(KOLVAR_LISTMODE_AVX2))) double value_avx2(listmode_line_tokens& t, int k) {
  return t.value<listmode_avx2_blocks>(k);
}
__attribute__((target(KOLVAR_LISTMODE_AVX2))) double value_avx2_wide(listmode_line_tokens& t,
                                                                     int k) {
  return t.value<listmode_avx2_wide_blocks>(k);
}
__attribute__((target(KOLVAR_LISTMODE_AVX2))) double real_avx2(const listmode_line_tokens& t,
                                                               int j) {
  return t.real_at<listmode_avx2_blocks>(j);
}
#endif

bool scan_runs(scan_kind k) {
#if defined(KOLVAR_LISTMODE_X86)
  if (k == scan_kind::avx2 || k == scan_kind::avx2_wide)
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  return true;
#else
  return k == scan_kind::scalar;
#endif
}

#if defined(KOLVAR_LISTMODE_X86)
__attribute__((target(KOLVAR_LISTMODE_AVX2))) char* skip_avx2(listmode_line_tokens& t,
                                                              char* line, char* stop, int sp) {
  return t.skip<listmode_avx2_blocks>(line, stop, sp);
}
__attribute__((target(KOLVAR_LISTMODE_AVX2))) char* skip_avx2_wide(listmode_line_tokens& t,
                                                                   char* line, char* stop,
                                                                   int sp) {
  return t.skip<listmode_avx2_wide_blocks>(line, stop, sp);
}
#endif

char* skip_with(scan_kind k, listmode_line_tokens& t, char* line, char* stop, int sp) {
#if defined(KOLVAR_LISTMODE_X86)
  switch (k) {
    case scan_kind::sse2: return t.skip<listmode_sse2_blocks>(line, stop, sp);
    case scan_kind::avx2: return skip_avx2(t, line, stop, sp);
    case scan_kind::avx2_wide: return skip_avx2_wide(t, line, stop, sp);
    case scan_kind::scalar: break;
  }
#endif
  (void)k;
  return t.skip<listmode_scalar_blocks>(line, stop, sp);
}

double value_with(scan_kind k, listmode_line_tokens& t, int q) {
#if defined(KOLVAR_LISTMODE_X86)
  switch (k) {
    case scan_kind::sse2: return t.value<listmode_sse2_blocks>(q);
    case scan_kind::avx2: return value_avx2(t, q);
    case scan_kind::avx2_wide: return value_avx2_wide(t, q);
    case scan_kind::scalar: break;
  }
#endif
  (void)k;
  return t.value<listmode_scalar_blocks>(q);
}

double real_with(scan_kind k, const listmode_line_tokens& t, int j) {
#if defined(KOLVAR_LISTMODE_X86)
  if (k == scan_kind::avx2 || k == scan_kind::avx2_wide) return real_avx2(t, j);
  if (k == scan_kind::sse2) return t.real_at<listmode_sse2_blocks>(j);
#endif
  (void)k;
  return t.real_at<listmode_scalar_blocks>(j);
}

char* scan_with(scan_kind k, listmode_line_tokens& t, char* line, char* stop) {
#if defined(KOLVAR_LISTMODE_X86)
  switch (k) {
    case scan_kind::sse2: return t.scan<listmode_sse2_blocks>(line, stop);
    case scan_kind::avx2: return scan_avx2(t, line, stop);
    case scan_kind::avx2_wide: return scan_avx2_wide(t, line, stop);
    case scan_kind::scalar: break;
  }
#endif
  (void)k;
  return t.scan<listmode_scalar_blocks>(line, stop);
}

// Every token the in-place split finds, read as getparam, atoi and strtod
// read the tokens of the same line; with every scan, and with only some
// tokens wanted (the last one always, as the fill asks).
void expect_tokens_as_getparam(const std::string& text, int limit) {
  std::string a = text;
  char* want[kMaxParams];
  const int n = getparam(a.data(), want);
  const std::uint32_t last = std::uint32_t{1} << (limit - 1);
  for (const std::uint32_t wanted :
       {std::uint32_t{0xFFFF}, 0x3u | last, 0x1u | last | (std::uint32_t{1} << (limit / 2))}) {
    for (const scan_kind k : kEveryScan) {
      if (!scan_runs(k)) continue;
      SCOPED_TRACE(static_cast<int>(k));
      std::string b = padded_line(text);
      listmode_line_tokens t;
      t.limit = limit;
      t.wanted = wanted;
      t.fast_reals = listmode_fast_reals();
      char* const end = scan_with(k, t, b.data(), b.data() + text.size());
      ASSERT_EQ(b.data() + text.size(), end) << '"' << text << '"';
      if (t.needs_cut) t.cut_line(b.data());
      ASSERT_EQ(std::min(n, limit), t.n) << '"' << text << '"';
      for (int i = 0; i < t.n; ++i) {
        if (!t.cut && !((wanted >> i) & 1u)) continue;
        EXPECT_EQ(std::atoi(want[i]), t.int_at(i)) << '"' << text << "\" token " << i;
        const double x = std::strtod(want[i], nullptr), y = real_with(k, t, i);
        if (std::isnan(x)) {
          EXPECT_TRUE(std::isnan(y)) << '"' << text << "\" token " << i;
        } else {
          EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x))
              << '"' << text << "\" token " << i << " " << x << " vs " << y;
        }
      }
      EXPECT_EQ(t.n > 0 ? std::atoi(want[0]) : -1, t.save_point());
    }
  }
}

// The scan finds the first few tokens only and the others when a value asks
// for them, as the fill finds the weight: either all of them in order, or
// only the last one. The values are still those of getparam and strtod.
void expect_later_tokens_as_getparam(const std::string& text) {
  std::string a = text;
  char* want[kMaxParams];
  const int n = std::min(getparam(a.data(), want), kListmodeTokens);
  auto expected = [&](int k) {
    return k + 1 < n ? std::strtod(want[k + 1], nullptr)
                     : k == kListmodeQuantities ? 1.0 : kListmodeMissing;
  };
  // eager 0: the line passed over by its save point (when it starts with
  // one), its tokens all found later.
  int sp = 0;
  const bool passable = listmode_detail::is_digit(text.c_str()[0]) &&
                        listmode_detail::fast_int(text.c_str(), sp);
  for (const int eager : {0, 2, 3, 5, 9})
    for (const bool all_in_order : {true, false})
      for (const scan_kind k : kEveryScan) {
        if (!scan_runs(k) || (eager == 0 && !passable)) continue;
        SCOPED_TRACE(std::to_string(static_cast<int>(k)) + " eager " + std::to_string(eager));
        std::string b = padded_line(text);
        listmode_line_tokens t;
        t.limit = eager == 0 ? 3 : eager;
        t.lazy_limit = kListmodeTokens;
        t.fast_reals = listmode_fast_reals();
        char* const stop = b.data() + text.size();
        ASSERT_EQ(stop, eager == 0 ? skip_with(k, t, b.data(), stop, sp)
                                   : scan_with(k, t, b.data(), stop));
        if (t.needs_cut) t.cut_line(b.data());
        EXPECT_EQ(n > 0 ? std::atoi(want[0]) : -1, t.save_point()) << '"' << text << '"';
        for (int q = all_in_order ? std::max(1, eager - 1) : kListmodeQuantities;
             q <= kListmodeQuantities; ++q) {
          const double x = expected(q), y = value_with(k, t, q);
          if (std::isnan(x)) {
            EXPECT_TRUE(std::isnan(y)) << '"' << text << "\" quantity " << q;
          } else {
            EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x))
                << '"' << text << "\" quantity " << q << " " << x << " vs " << y;
          }
        }
      }
}

TEST(ListmodeLineTokens, tokens_found_later_read_as_getparam_and_strtod_read_them) {
  const std::string lines[] = {
      "",
      "1 2",
      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18",
      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15",
      "1 2 3 4 5 6,7 8 9 10 11 12 13 14 15 16",
      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 '16 17'",
      "1 2 3 4 5 6 7 8 9 10 \"11 12\" 13 14 15 16 17",
      std::string("1 2 3 4 5 6 7 8\0 9 10 11 12 13 14 15 16", 40),
      "1 2 " + std::string(150, ' ') + "3 4 5 6 7 8 9 10 11 12 13 14 15 16",
      "1\t2 -1.234567e+00 " + std::string(70, '7') + " 5 6 7 8 9 10 11 12 13 14 15 1.5e-06",
  };
  for (const std::string& l : lines) expect_later_tokens_as_getparam(l);
  std::mt19937 g(31);
  for (int i = 0; i < 5000; ++i)
    expect_later_tokens_as_getparam(random_text(g, "0123456789-+.eE    \t,'\"", 220));
}

TEST(ListmodeLineTokens, odd_tokens_read_as_atoi_and_strtod_read_them) {
  for (const char* tok : kOddTokens)
    for (const char* after : {"", " 5", "\t7", " ,3"}) {
      const std::string line = std::string("1 2 ") + tok + after;
      for (int limit : {1, 2, 3, 4, 16}) expect_tokens_as_getparam(line, limit);
    }
  const std::string lines[] = {"", " ", "1", "-0 +0", "  1   2  ", "1,2", "'1 2' 3", "\"a",
                               "1 2 " + std::string(100, '9') + " 4",
                               "1 2 0." + std::string(500, '0') + "1 5",
                               std::string(40, ' ') + "3 4 5",
                               std::string("1 2\0 3 4", 8),
                               "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18"};
  for (const std::string& l : lines)
    for (int limit : {1, 2, 3, 16}) expect_tokens_as_getparam(l, limit);
}

TEST(ListmodeLineTokens, random_lines_read_as_getparam_atoi_and_strtod_read_them) {
  std::mt19937 g(17);
  for (int i = 0; i < 30000; ++i)
    expect_tokens_as_getparam(random_text(g, "0123456789-+.eE \t,x'\"\r\vnaif", 120), 1 + i % 16);
}

// Lines without the characters only getparam handles, long enough for
// tokens to cross every block edge of the scans.
TEST(ListmodeLineTokens, long_plain_lines_read_as_getparam_atoi_and_strtod_read_them) {
  std::mt19937 g(29);
  for (int i = 0; i < 20000; ++i)
    expect_tokens_as_getparam(random_text(g, "0123456789-+.eE  \t", 200), 1 + i % 16);
}

TEST(ListmodeLineTokens, a_locale_with_a_decimal_comma_reads_through_strtod) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  bool set = false;
  for (const char* n : names) set = set || std::setlocale(LC_NUMERIC, n) != nullptr;
  if (!set) GTEST_SKIP() << "no locale with a decimal comma";
  EXPECT_FALSE(listmode_fast_reals());
  for (const char* line : {"1 2 0.5 1.5e3", "1 2 3 -7", "'1,5' 2"})
    expect_tokens_as_getparam(line, 16);
  std::setlocale(LC_NUMERIC, old.c_str());
}

}  // namespace
