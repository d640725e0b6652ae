// Any bytes as a list-mode file: the first byte chooses the request, the rest
// is the file. Reading, splitting and filling must stay inside their buffers,
// and every record must split as getparam splits it and every token read
// exactly as atoi and strtod read it. The chunked fill, with chunks as small
// as the request byte makes them, must count what the one-pass fill counts.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ground/text/tokenize.h"
#include "plots/histo/cernlib.h"
#include "plots/histo/histogram.h"
#include "plots/histo/listmode.h"
#include "plots/histo/listmode_fill.h"
#include "plots/histo/listmode_scan.h"

namespace {

void check_token(const char* s) {
  if (listmode_atoi(s) != std::atoi(s)) std::abort();
  const double want = std::strtod(s, nullptr);
  const double got = listmode_atof(s, true);
  if (std::isnan(want) ? !std::isnan(got) : std::memcmp(&want, &got, sizeof want) != 0)
    std::abort();
}

#if defined(KOLVAR_LISTMODE_X86)
// The value as the fill reads it with the vector unit.
__attribute__((target(KOLVAR_LISTMODE_AVX2))) double real_avx2(const listmode_line_tokens& t,
                                                               int j) {
  return t.real_at<listmode_avx2_blocks>(j);
}
const bool kAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                   __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    HLIMIT(500000);
    return true;
  }();
  (void)started;
  if (size == 0) return 0;
  const unsigned b = data[0];
  listmode_request q;
  q.dimension = 1 + (b & 1);
  q.fragment_id = (b & 2) ? -1 : static_cast<int>((b >> 2) & 7);
  q.count_mode = 1 + ((b >> 5) & 1);
  q.x_quantity = 1 + static_cast<int>(b % 14);
  q.y_quantity = 14 - static_cast<int>((b >> 3) % 14);
  q.y_save_point = 1 + static_cast<int>((b >> 6) & 3);
  q.xbin = q.ybin = 20;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  listmode_reader r(bytes);
  r.skip_lines(kListmodeHeaderLines);
  book_listmode_histograms(q);
  const long records = fill_listmode_histograms(r, q);
  std::map<int, histogram> one_pass;
  for (const int id : histogram_ids(histo().memory))
    one_pass[id] = *find_histogram(histo().memory, id);

  // Chunked: entries and records exactly; the cells of events too (weights
  // of any size may round apart in float and double sums).
  book_listmode_histograms(q);
  listmode_fill_options o;
  o.threads = 1;
  o.min_chunk = 1 + ((b >> 2) & 63);
  o.max_chunks = 1 << 20;
  o.bound_by_histograms = false;
  o.block = 256;
  o.no_avx2 = (b & 0x80) != 0;
  const listmode_memory_source src(bytes);
  const listmode_fill_result chunked = fill_listmode_source(src, q, o);
  if (!chunked.complete || chunked.records != records) std::abort();
  for (const auto& [id, want] : one_pass) {
    const histogram* got = find_histogram(histo().memory, id);
    if (!got || got->entries != want.entries || got->cells.size() != want.cells.size())
      std::abort();
    if (q.count_mode == 1 &&
        std::memcmp(got->cells.data(), want.cells.data(), want.cells.size() * sizeof(float)) != 0)
      std::abort();
  }

  // The same lines again, against getparam and the C library.
  listmode_reader again(bytes);
  listmode_tokens t;
  while (char* line = again.next_line()) {
    std::string copy(line);
    const std::string line_copy = copy;
    char* want[kMaxParams];
    const int n = getparam(copy.data(), want);
    t.split(line);
    if (t.n != std::min(n, kListmodeTokens)) std::abort();
    for (int i = 0; i < t.n; ++i) {
      if (std::strcmp(want[i], t.arg[i]) != 0) std::abort();
      check_token(t.arg[i]);
    }
    // Found in place, the same tokens read alike.
    std::vector<char> place(copy.size() + 1 + kListmodeScanPadding, 'x');
    std::memcpy(place.data(), line_copy.data(), line_copy.size());
    place[line_copy.size()] = '\n';
    listmode_line_tokens in_place;
    in_place.split(place.data(), place.data() + line_copy.size());
    if (in_place.n != t.n) std::abort();
    for (int i = 0; i < t.n; ++i) {
      if (in_place.int_at(i) != std::atoi(t.arg[i])) std::abort();
      const double x = std::strtod(t.arg[i], nullptr), y = in_place.real_at(i);
      if (std::isnan(x) ? !std::isnan(y) : std::memcmp(&x, &y, sizeof x) != 0) std::abort();
#if defined(KOLVAR_LISTMODE_X86)
      if (kAvx2) {
        const double z = real_avx2(in_place, i);
        if (std::isnan(x) ? !std::isnan(z) : std::memcmp(&x, &z, sizeof x) != 0) std::abort();
      }
#endif
    }
  }
  HDELET(0);
  return 0;
}
