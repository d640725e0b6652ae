// The importer over arbitrary bytes: it must end, and every row it makes must
// be whole: 50 text cells of at most 254 characters, a keyword in column 0
// and the element ids 1, 2, 3 ... in column 9.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/core/settings.h"
#include "engine/core/import.h"

namespace {

void check_rows(const import_result& r) {
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    const row_cells& row = r.rows[i];
    for (const auto& c : row) {
      if (!c || c->size() > kTextLimit) std::abort();
    }
    if (row[COL_KEYWORD]->empty() || *row[COL_KEYWORD] == " ") std::abort();
    if (*row[COL_ID] != std::to_string(i + 1)) std::abort();
  }
  if (!r.rows.empty() && *r.rows[0][COL_KEYWORD] != "KOLVAR") std::abort();
  for (const std::string& d : r.diagnostics)
    if (d.empty() || d.back() != '\n') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const import_result r = import_engine_text(text);
  check_rows(r);
  return 0;
}
