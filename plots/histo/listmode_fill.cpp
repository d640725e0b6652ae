#include "plots/histo/listmode_fill.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "plots/histo/histogram.h"
#include "plots/histo/listmode_scan.h"

listmode_file_source::listmode_file_source(int f) : fd(f) {
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0) size_ = static_cast<std::uint64_t>(st.st_size);
}

ssize_t listmode_file_source::read_at(char* to, std::size_t n, std::uint64_t offset) const {
  if (offset > static_cast<std::uint64_t>(LLONG_MAX)) return 0;
  for (;;) {
    const ssize_t got = pread(fd, to, n, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

ssize_t listmode_stream_source::read_at(char* to, std::size_t n, std::uint64_t offset) const {
  if (offset < next_) {
    // Bytes read before: only those of the block kept.
    if (offset < kept_at_ || offset - kept_at_ >= kept_.size()) {
      errno = ESPIPE;
      return -1;
    }
    const auto from = static_cast<std::size_t>(offset - kept_at_);
    n = std::min(n, kept_.size() - from);
    std::memcpy(to, kept_.data() + from, n);
    went_back_ = true;
    return static_cast<ssize_t>(n);
  }
  if (offset > next_) {
    errno = ESPIPE;
    return -1;
  }
  for (;;) {
    const ssize_t got = read(fd, to, n);
    if (got < 0 && errno == EINTR) continue;
    if (got > 0 && !went_back_) {
      kept_.assign(to, to + got);
      kept_at_ = next_;
    } else if (went_back_ && !kept_.empty()) {
      kept_ = {};  // asked again once: not needed any more
    }
    if (got > 0) next_ += static_cast<std::uint64_t>(got);
    return got;
  }
}

ssize_t listmode_memory_source::read_at(char* to, std::size_t n, std::uint64_t offset) const {
  if (offset >= bytes.size()) return 0;
  n = std::min<std::size_t>(n, bytes.size() - static_cast<std::size_t>(offset));
  std::memcpy(to, bytes.data() + offset, n);
  return static_cast<ssize_t>(n);
}

unsigned listmode_available_threads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// The lines of a stretch of the source, read in blocks into a buffer that is
// reused from chunk to chunk. The data read so far end in a written '\n' (for
// the scan; a last line without a line end ends there too) and padding.
class line_blocks {
 public:
  line_blocks(const listmode_source& src, std::vector<char>& buf, std::size_t block)
      : src_(src), buf_(buf), block_(std::max<std::size_t>(block, 256)) {
    if (buf_.size() < block_ + kListmodeScanPadding)
      buf_.assign(block_ + kListmodeScanPadding, '\0');
  }

  void seek(std::uint64_t offset) {
    base_ = offset;
    begin_ = end_ = 0;
    eof_ = failed_ = false;
  }

  // Where the next line starts.
  std::uint64_t tell() const { return base_ + begin_; }

  // The next line's start and the end of the data read (a '\n' is there), or
  // nullptr at the end of the data and after a failed read (a line a failed
  // read cut short is not handed out).
  char* peek(char*& stop) {
    while (begin_ >= end_) {
      if (eof_) return nullptr;
      more();
    }
    stop = buf_.data() + end_;
    return buf_.data() + begin_;
  }

  // Whether a line that ends at stop may go on in bytes not read yet: then
  // more() and scan it again.
  bool cut_by_buffer(const char* line_end) const {
    return !eof_ && line_end == buf_.data() + end_;
  }

  // The line that ends at line_end is done.
  void consume(const char* line_end) {
    begin_ = std::min(end_, static_cast<std::size_t>(line_end - buf_.data()) + 1);
  }

  // Reads on; the unfinished line moves to the front, and a line longer than
  // the buffer makes it grow.
  void more() {
    if (begin_ > 0) {
      std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      base_ += begin_;
      begin_ = 0;
    }
    if (buf_.size() - kListmodeScanPadding - end_ < block_ / 2)
      buf_.resize(std::max(2 * buf_.size(), end_ + block_ + kListmodeScanPadding));
    const ssize_t got = src_.read_at(buf_.data() + end_,
                                     buf_.size() - kListmodeScanPadding - end_, base_ + end_);
    if (got <= 0) {
      eof_ = true;
      failed_ = got < 0;
      if (failed_) begin_ = end_;  // the unfinished line is lost
    } else {
      end_ += static_cast<std::size_t>(got);
    }
    buf_[end_] = '\n';
  }

  bool failed() const { return failed_; }

 private:
  const listmode_source& src_;
  std::vector<char>& buf_;
  std::size_t block_;
  std::uint64_t base_ = 0;  // offset of buf_[0]
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false, failed_ = false;
};

// The next line's end (nullptr at the end of the data), for lines that are
// only skipped.
char* skip_line(line_blocks& lines) {
  for (;;) {
    char* stop;
    char* line = lines.peek(stop);
    if (!line) return nullptr;
    const auto n = static_cast<std::size_t>(stop - line) + 1;
    auto* e = static_cast<char*>(std::memchr(line, '\n', n));
    if (lines.cut_by_buffer(e)) {
      lines.more();
      continue;
    }
    lines.consume(e);
    return e;
  }
}

// 0: the histogram of all records, 1 + f: that of fragment f.
constexpr int kTargets = 1 + kListmodeFragments;
using targets = std::array<histogram*, kTargets>;

// Where a chunk keeps its sums, in kTargets arrays. Shared (the histograms
// binned alike, as they are booked): array f for the fills of fragment f
// when it has a histogram, the last one for all other fills; the histogram
// of all records gets their sum, and a fill touches one array only.
// Otherwise array k for histogram k.
struct sum_layout {
  bool shared = false;
  const histogram* binning = nullptr;  // shared: any of the histograms
  std::array<std::size_t, kTargets> cells{}, sumw2{};
  // The axes of array k's histogram, and its cells in a row (2D).
  std::array<histogram_axis, kTargets> x, y;
  std::array<std::size_t, kTargets> row{};
};

bool same_binning(const histogram& a, const histogram& b) {
  return a.nx == b.nx && a.xmin == b.xmin && a.xmax == b.xmax && a.ny == b.ny &&
         a.ymin == b.ymin && a.ymax == b.ymax && a.edges == b.edges &&
         a.cells.size() == b.cells.size() && a.sumw2.size() == b.sumw2.size();
}

sum_layout layout_for(const targets& t) {
  sum_layout l;
  for (const histogram* h : t)
    if (h && !l.binning) l.binning = h;
  l.shared = l.binning != nullptr;
  for (const histogram* h : t)
    if (h && !same_binning(*h, *l.binning)) l.shared = false;
  for (int k = 0; k < kTargets; ++k) {
    // Shared: array f < 7 for fragment f, the last one for the total.
    const histogram* h = l.shared ? (k < kListmodeFragments ? t[1 + k] : t[0]) : t[k];
    if (!h) continue;
    l.cells[k] = h->cells.size();
    l.sumw2[k] = h->sumw2.size();
    l.x[k] = x_axis(*h);
    l.y[k] = y_axis(*h);
    l.row[k] = static_cast<std::size_t>(h->nx + 2);
  }
  return l;
}

// What a chunk adds up: weights summed in double precision (for events whole
// counts, exact), and the number of fills.
struct partial_sums {
  std::array<std::vector<double>, kTargets> cells, sumw2;
  std::array<long, kTargets> entries{};
  long records = 0;
  bool failed = false;

  void clear(const sum_layout& l) {
    for (int k = 0; k < kTargets; ++k) {
      cells[k].assign(l.cells[k], 0.0);
      sumw2[k].assign(l.sumw2[k], 0.0);
      entries[k] = 0;
    }
    records = 0;
    failed = false;
  }

  void add(const partial_sums& o) {
    for (int k = 0; k < kTargets; ++k) {
      for (std::size_t i = 0; i < cells[k].size(); ++i) cells[k][i] += o.cells[k][i];
      for (std::size_t i = 0; i < sumw2[k].size(); ++i) sumw2[k][i] += o.sumw2[k][i];
      entries[k] += o.entries[k];
    }
    records += o.records;
  }
};

// The fills of listmode_take into a chunk's sums, channel by channel as
// fill_1d and fill_2d find them.
struct partial_sink {
  const targets& t;
  const sum_layout& l;
  partial_sums& s;

  void add1(int k, float x, float w) {
    ++s.entries[k];
    const auto i = static_cast<std::size_t>(l.x[k].channel(x));
    if (i >= s.cells[k].size()) return;
    s.cells[k][i] += static_cast<double>(w);
    if (i < s.sumw2[k].size()) s.sumw2[k][i] += static_cast<double>(w * w);
  }
  // A 2D cell is seldom in the cache: it is fetched ahead and added to a few
  // fills later, in the order of the fills.
  static constexpr unsigned kPending = 8;
  std::array<double*, kPending> cell{};
  std::array<double, kPending> weight{};
  unsigned next = 0;  // the slot of the next fill, and of the oldest once all are used
  bool full = false;

  void add2(int k, float x, float y, float w) {
    ++s.entries[k];
    const auto i = static_cast<std::size_t>(l.y[k].channel(y)) * l.row[k] +
                   static_cast<std::size_t>(l.x[k].channel(x));
    if (i >= s.cells[k].size()) return;
    double* const c = &s.cells[k][i];
    __builtin_prefetch(c, 1);
    if (full) *cell[next] += weight[next];
    cell[next] = c;
    weight[next] = static_cast<double>(w);
    next = (next + 1) % kPending;
    full = full || next == 0;
  }
  // The fills still waiting, in their order.
  void flush() {
    for (unsigned j = full ? next : 0; j < next + (full ? kPending : 0); ++j)
      *cell[j % kPending] += weight[j % kPending];
    next = 0;
    full = false;
  }
  bool has_fragment(int fragment_id) const {
    return fragment_id >= 0 && fragment_id < kListmodeFragments && t[1 + fragment_id];
  }
  void fill1(int fragment_id, float x, float w) {
    if (l.shared) {
      const int k = has_fragment(fragment_id) ? fragment_id : kListmodeFragments;
      if (k < kListmodeFragments || t[0]) add1(k, x, w);
      return;
    }
    if (t[0]) add1(0, x, w);
    if (has_fragment(fragment_id)) add1(1 + fragment_id, x, w);
  }
  void fill2(int fragment_id, float x, float y, float w) {
    if (l.shared) {
      const int k = has_fragment(fragment_id) ? fragment_id : kListmodeFragments;
      if (k < kListmodeFragments || t[0]) add2(k, x, y, w);
      return;
    }
    if (t[0]) add2(0, x, y, w);
    if (has_fragment(fragment_id)) add2(1 + fragment_id, x, y, w);
  }
};

// c plus n fills of weight 1 in single precision, as one fill after the
// other gives it: exact up to 2^24, where adding 1 no longer changes a float.
float add_ones(float c, double n) {
  constexpr float kExact = 16777216.0f;
  if (n <= 0) return c;
  if (c == std::floor(c) && std::fabs(c) <= kExact)
    return static_cast<float>(std::min(static_cast<double>(c) + n, static_cast<double>(kExact)));
  for (double i = 0; i < n; ++i) c += 1.0f;
  return c;
}

void put_sums(histogram& h, long entries, const std::vector<double>& cells,
              const std::vector<double>& sumw2, bool events) {
  h.entries = static_cast<int>(std::min<long>(INT_MAX, h.entries + entries));
  auto put = [&](std::vector<float>& to, const std::vector<double>& from) {
    for (std::size_t i = 0; i < to.size() && i < from.size(); ++i)
      to[i] = events ? add_ones(to[i], from[i])
                     : static_cast<float>(static_cast<double>(to[i]) + from[i]);
  };
  put(h.cells, cells);
  put(h.sumw2, sumw2);
}

void write_back(const targets& t, const sum_layout& l, const partial_sums& s, bool events) {
  if (!l.shared) {
    for (int k = 0; k < kTargets; ++k)
      if (t[k]) put_sums(*t[k], s.entries[k], s.cells[k], s.sumw2[k], events);
    return;
  }
  for (int f = 0; f < kListmodeFragments; ++f)
    if (t[1 + f]) put_sums(*t[1 + f], s.entries[f], s.cells[f], s.sumw2[f], events);
  if (!t[0]) return;
  // All records: the sum of every array, in their order.
  std::vector<double> cells(t[0]->cells.size()), sumw2(t[0]->sumw2.size());
  long entries = 0;
  for (int k = 0; k < kTargets; ++k) {
    for (std::size_t i = 0; i < cells.size() && i < s.cells[k].size(); ++i)
      cells[i] += s.cells[k][i];
    for (std::size_t i = 0; i < sumw2.size() && i < s.sumw2[k].size(); ++i)
      sumw2[i] += s.sumw2[k][i];
    entries += s.entries[k];
  }
  put_sums(*t[0], entries, cells, sumw2, events);
}

// Data cut into n chunks; chunk k nominally starts at begin(k), and really at
// the first line that starts there or after.
struct chunk_plan {
  std::uint64_t data_start = 0, data_bytes = 0, n = 1;
  std::uint64_t begin(std::uint64_t k) const {
    return data_start +
           static_cast<std::uint64_t>(static_cast<unsigned __int128>(data_bytes) * k / n);
  }
};

struct fill_setup {
  const listmode_source& src;
  const listmode_request& q;
  const targets& t;
  const sum_layout& layout;
  const chunk_plan& plan;
  std::size_t block;
  int tokens;            // the scan finds these (but see by_save_point)
  int lazy_tokens;       // and the weight beyond them only when a fill asks
  std::uint32_t wanted;  // tokens whose value may be asked for
  // Without a fragment filter the record's save point tells which tokens
  // of it are wanted: on a record that starts with its save point in digits
  // the scan finds only x_tokens if it is the x save point, y_tokens if the
  // y one, and passes over the others.
  bool by_save_point;
  int x_tokens, y_tokens;
  bool fast_reals;
  bool avx2;
};

// The tokens every record is scanned for: those of the quantities a record
// is asked for whenever its save point fits (the weight is asked for only
// with a fill, and is found then).
int eager_tokens(const listmode_request& q) {
  listmode_request without_weight = q;
  without_weight.count_mode = 1;
  return listmode_tokens_needed(without_weight);
}

// The tokens of a record of the x (or the y) save point: its quantity's,
// and the weight's on the save point whose record completes a fill (1D: the
// x one; 2D: the later one), where it is nearly always asked for.
int tokens_of_save_point(const listmode_request& q, bool x) {
  const bool completes =
      q.dimension == 1 || (x ? q.x_save_point >= q.y_save_point : q.y_save_point >= q.x_save_point);
  listmode_request one_axis = q;
  one_axis.dimension = 1;
  one_axis.x_quantity = x ? q.x_quantity : q.y_quantity;
  if (!completes) one_axis.count_mode = 1;
  return listmode_tokens_needed(one_axis);
}

std::uint32_t wanted_tokens(const listmode_request& q) {
  std::uint32_t w = 0x3;  // save point and fragment ID
  auto want = [&](int k) {
    if (k >= 1 && k <= kListmodeQuantities) w |= std::uint32_t{1} << (k + 1);
  };
  want(q.x_quantity);
  if (q.dimension != 1) want(q.y_quantity);
  if (q.count_mode != 1) want(kListmodeQuantities);
  return w;
}

bool has_avx2() {
#if defined(KOLVAR_LISTMODE_X86)
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
         __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}

// A scanned line as listmode_take reads it: values read, and tokens found
// later, with the blocks of the scan.
template <class Blocks>
struct scanned_line {
  listmode_line_tokens& t;
  int save_point() const { return t.save_point(); }
  int fragment_id() const { return t.fragment_id(); }
  __attribute__((always_inline)) double value(int k) { return t.value<Blocks>(k); }
};

// Fills chunk k into out. The records of a chunk: the line at the chunk's
// boundary and the rest of the one before it belong to the chunk before;
// the chunk starts at the first line after them that needs nothing from
// the line before it (in 1D every line, in 2D a record that would clear the
// pair anyway), and ends before the first such line after the next chunk's
// boundary line, where the next chunk starts.
template <class Blocks>
__attribute__((always_inline)) inline void fill_chunk_with(const fill_setup& f, std::uint64_t k,
                                                           std::vector<char>& buf,
                                                           partial_sums& out) {
  line_blocks lines(f.src, buf, f.block);
  listmode_line_tokens tok;
  tok.limit = f.tokens;
  tok.lazy_limit = f.lazy_tokens;
  tok.wanted = f.wanted;
  tok.fast_reals = f.fast_reals;
  const listmode_request& q = f.q;
  const bool paired = q.dimension != 1;
  const std::uint64_t next_begin = k + 1 < f.plan.n ? f.plan.begin(k + 1) : UINT64_MAX;
  partial_sink sink{f.t, f.layout, out};
  listmode_pairing pairing;
  if (k == 0) {
    lines.seek(f.plan.data_start);
  } else {
    lines.seek(f.plan.begin(k) - 1);
    skip_line(lines);
  }
  // The next whole line, its tokens found; false at the end of the data.
  std::uint64_t at = 0;  // where the line starts
  auto next_line = [&]() __attribute__((always_inline)) {
    for (;;) {
      char* stop;
      char* line = lines.peek(stop);
      if (!line) return false;
      // A record is scanned for the tokens its save point wants, and passed
      // over when it wants none.
      char* end;
      int sp;
      if (f.by_save_point && listmode_detail::is_digit(*line) &&
          listmode_detail::fast_int(line, sp)) {
        const bool is_x = sp == q.x_save_point, is_y = paired && sp == q.y_save_point;
        if (is_x || is_y) {
          tok.limit = std::max(is_x ? f.x_tokens : 0, is_y ? f.y_tokens : 0);
          end = tok.scan<Blocks>(line, stop);
        } else {
          end = tok.skip<Blocks>(line, stop, sp);
        }
      } else {
        tok.limit = f.tokens;
        end = tok.scan<Blocks>(line, stop);
      }
      if (lines.cut_by_buffer(end)) {
        lines.more();
        continue;
      }
      at = lines.tell();
      lines.consume(end);
      if (tok.needs_cut) tok.cut_line(line);
      return true;
    }
  };
  auto take = [&]() __attribute__((always_inline)) {
    scanned_line<Blocks> record{tok};
    listmode_take(q, pairing, record, sink);
    ++out.records;
  };
  int previous = 0;  // save point of the line before
  // Whether the record needs nothing from the one before.
  auto fresh = [&] {
    return !paired || (tok.save_point() <= previous &&
                       (q.fragment_id == -1 || tok.fragment_id() == q.fragment_id));
  };
  auto done = [&] {
    sink.flush();
    out.failed = lines.failed();
  };

  if (k > 0) {
    // The boundary line; then the first record that needs nothing from the
    // one before starts the chunk.
    if (!next_line()) return done();
    if (paired) previous = tok.save_point();
    if (at >= next_begin) return done();  // the next chunk's boundary line too
    for (;;) {
      if (!next_line()) return done();
      if (fresh()) break;
      if (paired) previous = tok.save_point();
      // Not started by now: the next chunk starts where this one would.
      if (at >= next_begin) return done();
    }
    pairing.previous_save_point = previous;
    take();
  }
  // Up to the next chunk's boundary line, records are only taken.
  if (k == 0 || at < next_begin) {
    for (;;) {
      if (!next_line()) return done();
      take();
      if (at >= next_begin) break;
    }
  }
  // Then on to the first record that starts the next chunk.
  if (paired) previous = tok.save_point();
  while (next_line() && !fresh()) {
    if (paired) previous = tok.save_point();
    take();
  }
  done();
}

#if defined(KOLVAR_LISTMODE_X86)
__attribute__((target(KOLVAR_LISTMODE_AVX2))) void fill_chunk_avx2(const fill_setup& f,
                                                                   std::uint64_t k,
                                                                   std::vector<char>& buf,
                                                                   partial_sums& out) {
  fill_chunk_with<listmode_avx2_wide_blocks>(f, k, buf, out);
}
#endif

void fill_chunk(const fill_setup& f, std::uint64_t k, std::vector<char>& buf, partial_sums& out) {
#if defined(KOLVAR_LISTMODE_X86)
  if (f.avx2) return fill_chunk_avx2(f, k, buf, out);
  fill_chunk_with<listmode_sse2_blocks>(f, k, buf, out);
#else
  fill_chunk_with<listmode_scalar_blocks>(f, k, buf, out);
#endif
}

}  // namespace

listmode_fill_result fill_listmode_source(const listmode_source& src, const listmode_request& q,
                                          const listmode_fill_options& options) {
  listmode_fill_result result;
  const listmode_filler filler(q);
  targets t{};
  t[0] = filler.total;
  for (int f = 0; f < kListmodeFragments; ++f) t[1 + f] = filler.fragment[f];

  // The header lines, once.
  std::vector<char> buf;
  chunk_plan plan;
  {
    line_blocks head(src, buf, options.block);
    head.seek(0);
    for (int i = 0; i < kListmodeHeaderLines; ++i)
      if (!skip_line(head)) break;
    if (head.failed()) {
      result.complete = false;
      return result;
    }
    plan.data_start = head.tell();
  }
  const std::uint64_t size = src.size();
  plan.data_bytes = size > plan.data_start ? size - plan.data_start : 0;
  std::uint64_t n = plan.data_bytes / std::max<std::uint64_t>(1, options.min_chunk);
  n = std::min(n, std::max<std::uint64_t>(1, options.max_chunks));
  if (options.bound_by_histograms) {
    std::uint64_t bytes = 0;
    for (const histogram* h : t)
      if (h) bytes += sizeof(double) * (h->cells.size() + h->sumw2.size());
    // Clearing and adding up a chunk's sums costs about as much as reading
    // three times their size; for all chunks together that stays below half
    // of what reading the data costs.
    if (bytes > 0) n = std::min(n, plan.data_bytes / (8 * bytes));
  }
  plan.n = std::max<std::uint64_t>(1, std::min(n, plan.data_bytes));
  result.chunks = static_cast<int>(plan.n);

  const sum_layout layout = layout_for(t);
  const fill_setup setup{src,
                         q,
                         t,
                         layout,
                         plan,
                         options.block,
                         eager_tokens(q),
                         filler.tokens_needed(),
                         wanted_tokens(q),
                         q.fragment_id == -1,
                         tokens_of_save_point(q, true),
                         tokens_of_save_point(q, false),
                         listmode_fast_reals(),
                         has_avx2() && !options.no_avx2};
  const bool events = q.count_mode == 1;
  partial_sums total;
  total.clear(layout);

  unsigned threads = options.threads ? options.threads : listmode_available_threads();
  threads = static_cast<unsigned>(std::min<std::uint64_t>(threads, plan.n));

  struct shared_state {
    std::mutex m;
    // Workers wait for room in the window, the adding up for the next chunk.
    std::condition_variable work_cv, merge_cv;
    std::uint64_t next = 0, merged = 0;
    unsigned waiting = 0;  // workers waiting for room
    bool stop = false;
    std::vector<std::unique_ptr<partial_sums>> done, pool;
  } st;
  st.done.resize(plan.n);
  // Chunks filled but not yet added up are bounded, and so is memory.
  const std::uint64_t window = 2 * std::uint64_t{threads};
  std::vector<std::thread> workers;
  if (threads > 1) {
    auto work = [&] {
      std::vector<char> wbuf;
      for (;;) {
        std::unique_ptr<partial_sums> p;
        std::uint64_t k;
        {
          std::unique_lock<std::mutex> lock(st.m);
          ++st.waiting;
          st.work_cv.wait(
              lock, [&] { return st.stop || st.next >= plan.n || st.next < st.merged + window; });
          --st.waiting;
          if (st.stop || st.next >= plan.n) return;
          k = st.next++;
          if (!st.pool.empty()) {
            p = std::move(st.pool.back());
            st.pool.pop_back();
          }
        }
        if (!p) p = std::make_unique<partial_sums>();
        p->clear(layout);
        fill_chunk(setup, k, wbuf, *p);
        bool wanted;
        {
          std::lock_guard<std::mutex> lock(st.m);
          st.done[k] = std::move(p);
          wanted = k == st.merged;
        }
        if (wanted) st.merge_cv.notify_one();
      }
    };
    try {
      for (unsigned i = 0; i < threads; ++i) workers.emplace_back(work);
    } catch (const std::system_error&) {
      // Fewer threads than asked for do the same work.
    }
  }

  if (workers.empty()) {
    partial_sums p;
    for (std::uint64_t k = 0; k < plan.n; ++k) {
      p.clear(layout);
      fill_chunk(setup, k, buf, p);
      total.add(p);
      if (p.failed) {
        result.complete = false;
        break;
      }
    }
  } else {
    for (std::uint64_t k = 0; k < plan.n; ++k) {
      std::unique_ptr<partial_sums> p;
      {
        std::unique_lock<std::mutex> lock(st.m);
        st.merge_cv.wait(lock, [&] { return st.done[k] != nullptr; });
        p = std::move(st.done[k]);
      }
      total.add(*p);
      const bool failed = p->failed;
      bool waiting;
      {
        std::lock_guard<std::mutex> lock(st.m);
        st.merged = k + 1;
        st.pool.push_back(std::move(p));
        if (failed) st.stop = true;
        waiting = st.waiting > 0;
      }
      if (waiting) st.work_cv.notify_all();
      if (failed) {
        result.complete = false;
        break;
      }
    }
    for (std::thread& w : workers) w.join();
  }
  write_back(t, layout, total, events);
  result.records = total.records;
  return result;
}

long fill_listmode_input(listmode_input& in, const listmode_request& q,
                         const listmode_fill_options& options) {
  if (!in.fp) return 0;
  if (in.pipe) {
    const listmode_stream_source src(fileno(in.fp));
    return fill_listmode_source(src, q, options).records;
  }
  const listmode_file_source src(fileno(in.fp));
  const listmode_fill_result r = fill_listmode_source(src, q, options);
  if (!r.complete) in.read_failed = true;
  return r.records;
}
