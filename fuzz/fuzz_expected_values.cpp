// The expected-value reader over arbitrary bytes, and its application to the
// sections: no crash, every block line inside the text's line count, and
// only sections 0..29 named in a complete block get a new Brho.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/expected_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const expected_values_read r = read_expected_values(text);
  // Each line read holds at least one byte.
  int last = 0;
  for (const expected_value_block& b : r.blocks) {
    if (b.line < 1 || static_cast<size_t>(b.line) > size || b.line < last) std::abort();
    if (b.q && (!b.e || !b.a)) std::abort();
    if (b.a && !b.e) std::abort();
    last = b.line;
  }
  section_array s;
  const expected_values_applied a = apply_expected_values(r, s);
  if (a.brho_set.size() + a.diagnostics.size() > r.blocks.size()) std::abort();
  for (int i : a.brho_set)
    if (i < 0 || i >= kSections) std::abort();
  return 0;
}
