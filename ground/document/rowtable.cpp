/*
 * Walks, searches and colours the element list through the row_table interface, and implements the
 * in-memory table. The row count is found by scanning column 0 on each call, so no count has to be
 * kept up to date when rows change. colour_rows takes each row's state from element_walk and
 * writes backgrounds only. find_next keeps its position in the caller's find_state, so repeated
 * calls with one text step from hit to hit.
 */
#include "ground/document/rowtable.h"

#include <cstdlib>
#include <cstring>

#include "ground/document/element_walk.h"

int element_row_count(const row_table& t) {
  int n = 0;
  while (n < kMaxRows && t.text(n, COL_KEYWORD) != nullptr) ++n;
  return n;
}

int element_rows_beyond_limit(const row_table& t) {
  // A count below the limit means that a cell without text ended the walk. Otherwise the scan goes
  // on from index 2048: 2050 rows with text in column 0 give 2.
  if (element_row_count(t) < kMaxRows) return 0;
  int n = kMaxRows;
  while (t.text(n, COL_KEYWORD) != nullptr) ++n;
  return n - kMaxRows;
}

std::string cell_or_empty(const row_table& t, int row, int col) {
  const char* s = t.text(row, col);
  return s ? std::string(s) : std::string();
}

bool row_enabled(const row_table& t, int row) {
  const char* s = t.text(row, COL_ENABLE);
  return s && s[0] == 'y';
}

int find_row_by_id(const row_table& t, int element_id) {
  const int n = element_row_count(t);
  for (int i = 0; i < n; ++i) {
    const char* s = t.text(i, COL_ID);
    // The lowest row wins when an id occurs twice. atoi skips leading blanks and stops after the
    // digits, so " 12 " matches 12.
    if (s && std::atoi(s) == element_id) return i;
  }
  return -1;
}

void colour_rows(row_table& t) {
  for (const walk_row& r : element_walk(t, walk_policies::colouring)) {
    const int i = r.row;
    if (!r.has_enable_cell) {
      t.set_background(i, ROW_WHITE);
      continue;
    }
    if (!r.live()) {
      t.set_background(i, ROW_GRAY);
      continue;
    }
    int colour = ROW_WHITE;
    if (r.keyword == "matrix") {
      const char* sec = t.text(i, COL_P01);
      if (sec) {
        // Text that is no number names no section (not section 0).
        char* end = nullptr;
        const long k = std::strtol(sec, &end, 10);
        // The range is checked on the long, before it is narrowed to int. "7" gives colour 7,
        // while "30" and "-1" leave the row white, so a cell can never produce ROW_GRAY.
        if (end != sec && k >= 0 && k < 30) colour = static_cast<int>(k);
      }
    }
    t.set_background(i, colour);
  }
}

row_cells make_row(const std::vector<std::string>& cells) {
  row_cells r;
  for (size_t i = 0; i < cells.size() && i < r.size(); ++i) r[i] = cells[i];
  return r;
}

const char* memory_table::text(int row, int col) const {
  if (row < 0 || row >= size() || col < 0 || col >= kColumns) return nullptr;
  const auto& c = rows[row][col];
  return c ? c->c_str() : nullptr;
}

void memory_table::set_text(int row, int col, const std::string& text) {
  if (row < 0 || row >= size() || col < 0 || col >= kColumns) return;
  rows[row][col] = text;
}

int memory_table::insert_row(int row, const row_cells& cells) {
  // An index outside the table, negative ones included, appends; callers need the returned index
  // to know where the row went.
  if (row < 0 || row > size()) row = size();
  rows.insert(rows.begin() + row, cells);
  // background must grow and shrink together with rows, because set_background checks its index
  // against size(), which is the length of rows.
  background.insert(background.begin() + row, ROW_WHITE);
  return row;
}

void memory_table::remove_row(int row) {
  if (row < 0 || row >= size()) return;
  rows.erase(rows.begin() + row);
  background.erase(background.begin() + row);
}

void memory_table::clear() {
  rows.clear();
  background.clear();
}

void memory_table::set_background(int row, int colour) {
  if (row >= 0 && row < size()) background[row] = colour;
}

#include "ground/text/display_text.h"
#include "ground/text/tokenize.h"

namespace {

// Text that the list shows as it is.
bool plain_ascii(const char* s) {
  for (; *s; ++s)
    if (static_cast<unsigned char>(*s) < 0x20 || static_cast<unsigned char>(*s) >= 0x7f) return false;
  return true;
}

}  // namespace

int find_next(const row_table& t, find_state& st, const char* text) {
  // tolowers returns one static buffer: keep the search text.
  const std::string search = tolowers(text ? text : "");
  // An empty text equals the empty remembered text, so it walks on too.
  const int start = (search == st.last) ? st.row + 1 : 0;
  const int n = element_row_count(t);
  for (int i = start; i < n; ++i) {
    for (int c = 0; c < kColumns; ++c) {
      const char* cell = t.text(i, c);
      if (!cell) continue;
      // The cell as it is, or as the list shows it (bytes that are no UTF-8
      // read as Latin-1), so that what the list shows can be found.
      if (std::strstr(tolowers(cell), search.c_str()) ||
          (!plain_ascii(cell) &&
           std::strstr(tolowers(printable_utf8(cell).c_str()), search.c_str()))) {
        st.last = search;
        st.row = i;
        return i;
      }
    }
  }
  // Forgetting the hit makes the next search for the same text start at row 0 again: with hits in
  // rows 3 and 8, four calls return 3, 8, -1 and 3.
  st.last.clear();
  st.row = 0;
  return -1;
}
