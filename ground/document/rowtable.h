// The element list as the document: 50 text cells per row. Every walk over the
// rows goes through this interface, which the GtkCList implements in the
// program and memory_table implements in tests and tools.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kColumns = 50;
// Walks visit rows 0..kMaxRows-1 at most.
inline constexpr int kMaxRows = 2048;

// Column indices that several subsystems use.
enum element_column {
  COL_KEYWORD = 0,
  COL_NAME = 1,
  COL_LENGTH = 2,
  COL_ENABLE = 3,
  COL_RES1 = 4,
  COL_RES2 = 5,
  COL_RES3 = 6,
  COL_ID = 9,
  COL_P01 = 10,
};

// A cell without a value holds no text at all (a list-widget cell that is
// not a text cell); a column-0 cell without text ends the list.
using row_cells = std::array<std::optional<std::string>, kColumns>;

// Row background as the colouring walk computes it: a section colour 0..29,
// or one of these.
enum row_colour : int { ROW_WHITE = -1, ROW_GRAY = -2 };

struct row_table {
  virtual ~row_table() = default;
  // Text of a cell, or nullptr when the row does not exist or the cell is no
  // text cell. The pointer is valid until the table changes.
  virtual const char* text(int row, int col) const = 0;
  virtual void set_text(int row, int col, const std::string& text) = 0;
  // Inserts before index row (appends when row >= size()); returns the index.
  virtual int insert_row(int row, const row_cells& cells) = 0;
  virtual void remove_row(int row) = 0;
  virtual void clear() = 0;
  // Physical number of rows (the walks stop earlier, see element_row_count).
  virtual int size() const = 0;
  virtual void set_background(int row, int colour) {}
  // Bulk changes: the list widget redraws once at thaw.
  virtual void freeze() {}
  virtual void thaw() {}
};

// Number of element rows: rows 0.. up to kMaxRows, ending at the first row whose
// column 0 is not a text cell.
int element_row_count(const row_table& t);

// Element rows that the walks never reach because they lie beyond kMaxRows:
// rows from index kMaxRows on, up to the first whose column 0 is not a text
// cell; 0 when the walk ends before the limit.
int element_rows_beyond_limit(const row_table& t);

// Cell text or "" when the cell holds no text.
std::string cell_or_empty(const row_table& t, int row, int col);

// Column 3: only a first character 'y' counts as enabled.
bool row_enabled(const row_table& t, int row);

// Row index of the row whose column 9 holds element id, or -1.
int find_row_by_id(const row_table& t, int element_id);

// Colours every row by state and section (gray: disabled, inside a "/*".."*/"
// block or after an enabled "end"; section colour for an enabled matrix row
// with a section number 0..29; white otherwise) through set_background.
void colour_rows(row_table& t);

// A row of cells, all text, from a list of strings (missing ones: no text).
row_cells make_row(const std::vector<std::string>& cells);

// The in-memory table used by tests and the dump tools.
struct memory_table : row_table {
  std::vector<row_cells> rows;
  std::vector<int> background;  // per row, ROW_WHITE by default
  const char* text(int row, int col) const override;
  void set_text(int row, int col, const std::string& text) override;
  int insert_row(int row, const row_cells& cells) override;
  void remove_row(int row) override;
  void clear() override;
  int size() const override { return static_cast<int>(rows.size()); }
  void set_background(int row, int colour) override;
};

// Find over the rows: the remembered hit lets the same text find the next row.
struct find_state {
  std::string last;  // lower-cased text of the last hit; empty at start
  int row = 0;       // row of the last hit
};
// Lower-cases text, searches every cell of the rows from the row after the
// last hit (same text) or from row 0, and returns the first matching row, or
// -1 (the remembered hit is then forgotten).
int find_next(const row_table& t, find_state& st, const char* text);
