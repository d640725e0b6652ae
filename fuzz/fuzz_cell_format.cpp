// The setters' number formats and every type's setter (but the matrix's, which
// reads files) over arbitrary cell and entry texts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editors/core/cell_format.h"
#include "editors/core/editor_desc.h"
#include "editors/core/element_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (number_format f : {number_format::text, number_format::integer, number_format::real,
                          number_format::length, number_format::rounded}) {
    const std::string v = format_cell(f, text, {0, 12});
    if (f == number_format::integer || f == number_format::rounded) {
      // atoi gives 0 for text that starts with no number, so such a result passes.
      const int n = std::atoi(v.c_str());
      if (n < 0 || n > 12) std::abort();
    }
  }
  // Cells and entries taken from pieces of the input, split at newlines.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Runs one step past the last byte to store the final piece: "a\n" gives "a" and "", and empty
  // input one empty piece, so the modulos by pieces.size() below never divide by zero.
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\n') {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  // The first byte picks the type and also stays in the text.
  const int type = size ? data[0] % kElementTypes : 0;
  const std::string keyword = element_types()[type].keyword;
  if (keyword == "matrix") return 0;
  const editor_desc* d = editor_for_keyword(keyword);
  if (!d) std::abort();
  memory_table t;
  row_cells r;
  for (int c = 0; c < kColumns; ++c) r[c] = pieces[c % pieces.size()];
  // Set after the loop, which filled this cell too, so that the row matches the editor.
  r[COL_KEYWORD] = keyword;
  t.insert_row(0, r);
  panel_state s = initial_state(*d, t, 0);
  for (std::size_t k = 0; k < s.items.size(); ++k) {
    s.items[k].text = pieces[(k + 1) % pieces.size()];
    // The size shifts which third of the items is active: size 4 gives items 2, 5, 8.
    s.items[k].active = (k + size) % 3 == 0;
  }
  std::string matrix_dir;
  apply_setter(*d, s, t, 0, matrix_dir);
  if (element_row_count(t) != 1) std::abort();
  return 0;
}
