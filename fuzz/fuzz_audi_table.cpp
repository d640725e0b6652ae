// The AME2003 reader over arbitrary bytes: it must never crash or read out of
// bounds, and every stored entry lies inside the store.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "nucdata/mass.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  diagnostics diag;
  const audi_table t = read_audi_text(text, diag);
  if (t.mass.size() != static_cast<std::size_t>(kAudiZ) * kAudiN) std::abort();
  if (t.nuclides < 0 || static_cast<std::size_t>(t.nuclides) > size) std::abort();
  for (const double m : t.mass)
    if (!std::isfinite(m)) std::abort();
  (void)dump_audi_table(t);
  return 0;
}
