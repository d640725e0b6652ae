// The transfer-matrix reader over arbitrary bytes: any input must end in one
// of the reader's result codes with the map left as the contract says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "nucdata/sirema.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // First byte: the order (mostly valid ones, sometimes not).
  const int order = static_cast<int>(data[0] % 7);  // 0..6
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const matrix_read r = read_matrix_text(text, order, "fuzz");
  switch (r.result) {
    case SIREMA_OK:
    case SIREMA_READ_ERROR:
    case SIREMA_EMPTY:
      if (!r.map || r.map->d_simatrix[1].size() != static_cast<size_t>(matrix_size(order)) + 1)
        std::abort();
      break;
    case SIREMA_BAD_ORDER:
      if (r.map || (order >= 1 && order <= 5)) std::abort();
      break;
    default:
      std::abort();  // allocation and file codes cannot come from text
  }
  if ((r.result == SIREMA_OK) != r.diagnostics.empty()) std::abort();
  (void)dump_matrix_read(r);
  return 0;
}
