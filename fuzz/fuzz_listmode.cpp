// Any bytes as a list-mode file: the first byte chooses the request, the rest
// is the file. Reading, splitting and filling must stay inside their buffers,
// and every record must split as getparam splits it and every token read
// exactly as atoi and strtod read it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "ground/text/tokenize.h"
#include "plots/histo/cernlib.h"
#include "plots/histo/listmode.h"

namespace {

void check_token(const char* s) {
  if (listmode_atoi(s) != std::atoi(s)) std::abort();
  const double want = std::strtod(s, nullptr);
  const double got = listmode_atof(s, true);
  if (std::isnan(want) ? !std::isnan(got) : std::memcmp(&want, &got, sizeof want) != 0)
    std::abort();
}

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
  fill_listmode_histograms(r, q);

  // The same lines again, against getparam and the C library.
  listmode_reader again(bytes);
  listmode_tokens t;
  while (char* line = again.next_line()) {
    std::string copy(line);
    char* want[kMaxParams];
    const int n = getparam(copy.data(), want);
    t.split(line);
    if (t.n != std::min(n, kListmodeTokens)) std::abort();
    for (int i = 0; i < t.n; ++i) {
      if (std::strcmp(want[i], t.arg[i]) != 0) std::abort();
      check_token(t.arg[i]);
    }
  }
  HDELET(0);
  return 0;
}
