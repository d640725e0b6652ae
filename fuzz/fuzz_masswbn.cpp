// The "masswbn" reader over arbitrary bytes: it must never crash or read out
// of bounds; the blocks it keeps stand in increasing Z with their values.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "nucdata/mass.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  diagnostics diag;
  const masswbn_table t = read_masswbn_text(text, "masswbn", diag);
  for (std::size_t i = 0; i < t.blocks.size(); ++i) {
    const s_elmnt& b = t.blocks[i];
    if (b.no_ncl < 0 || b.ncldata.size() != static_cast<std::size_t>(b.no_ncl) + 1) std::abort();
    if (i > 0 && t.blocks[i - 1].z >= b.z) std::abort();
  }
  if (diag.size() > 1) std::abort();
  // Lookups over the result, around every block.
  const auto clamp = [](long long a) { return static_cast<int>(std::clamp<long long>(a, INT_MIN, INT_MAX)); };
  for (const s_elmnt& b : t.blocks)
    for (long long da = -1; da <= 1; ++da) {
      (void)masswbn_excess(t.blocks, b.z, clamp(b.a_1st + da));
      (void)masswbn_excess(t.blocks, b.z, clamp(static_cast<long long>(b.a_1st) + b.no_ncl - 1 + da));
    }
  (void)dump_masswbn(t);
  return 0;
}
