// Fragment and charge-state list readers over the fuzz bytes: the first byte
// chooses the count / line number. Every fragment line written is a pair of
// numbers; a charge-state line is one line ending in a line break.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/list_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int n = static_cast<int8_t>(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const fragment_list f = read_fragment_list_text(text, n);
  int lines = 0;
  for (std::size_t p = 0; p < f.lines.size(); p = f.lines.find('\n', p) + 1) {
    const std::size_t end = f.lines.find('\n', p);
    if (end == std::string::npos) std::abort();
    const std::string_view line(f.lines.data() + p, end - p);
    if (line.find(' ') == std::string_view::npos || line.find(' ') != line.rfind(' ')) std::abort();
    ++lines;
  }
  if (lines > (n > 0 ? n : 0)) std::abort();
  if (n <= 0 && !f.complete) std::abort();

  if (auto q = read_charge_state_line_text(text, n)) {
    if (q->empty() || q->back() != '\n' || q->find('\n') != q->size() - 1) std::abort();
  }
  return 0;
}
