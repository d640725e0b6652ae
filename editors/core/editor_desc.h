// Each element type's editor panel as data: its rows, labels and inputs, the
// cells the inputs show and write, and the setter's ending. One generic
// builder (GTK layer) makes the panel from a description, and apply_setter
// below writes the panel's values back, so a type is changed by changing its
// description, not code.
#pragma once

#include <string>
#include <vector>

#include "ground/document/rowtable.h"
#include "editors/core/cell_format.h"

enum class item_kind {
  label,       // a label with `text`
  entry,       // a text entry showing `column`
  check,       // a check button: active when the cell begins with on_char
  radio,       // one button of radio group `group`
  set_button,  // the "set" button, for panels without the standard first row
};

struct panel_item {
  item_kind kind = item_kind::label;
  int row = 0;       // index into editor_desc::rows
  std::string text;  // label text or button label
  // entry and check: the cell shown and written
  int column = -1;
  int also_column = -1;  // entry: a second cell written with the same text
  number_format format = number_format::text;
  int_limits limits;
  int max_length = 20;
  int width = -1;  // size request width (height 25); -1: the type's width, 0: natural
  // Slot in rirerav.edit.p: -1 takes the next one; a slot >= 0 is used and the
  // following inputs count on from it, unless `detached`, which leaves the
  // count as it was (an input shown before others but numbered after them).
  int slot = -1;
  bool detached = false;
  // check
  char on_char = '1';
  std::string on_text = "1", off_text = "0";
  // radio
  int group = -1;
  std::string code;   // written into the group's column when active
  std::string chars;  // by_first_char groups: first characters that select it
  int section = -1;   // >= 0: labelled with that section's name when built
};

// How a radio group picks its active button from the cell.
enum class radio_match {
  first_char,     // the first button whose `chars` holds the cell's first character
  integer_value,  // the first button whose code equals the cell's integer value
};

struct radio_group {
  int column = -1;
  radio_match match = radio_match::first_char;
  int fallback = 0;  // button (0-based, in group order) when nothing matches
};

enum class row_place {
  box,    // its own row box in the panel (next hbox slot)
  panel,  // inputs packed directly into the panel box, on a line of their own
  list,   // a row box inside the scrolled list (hbox slots from 10)
};

struct panel_row {
  row_place place = row_place::box;
};

enum class first_row {
  standard,  // "Name", name entry (column 1), "enable" (column 3), "set"
  comment,   // "Name", name entry, "set"; column 3 is always written "no"
  none,      // the type lays out everything itself
};

enum class setter_ending {
  standard,  // recolour all rows, empty the panel: "parameters were set"
  stay,      // recolour only; the panel stays as it is
  none,      // neither
};

struct editor_desc;
// What the panel holds when "set" is pressed: the name entry, the "enable"
// check and, parallel to editor_desc::items, each input's text or state.
struct panel_input {
  std::string text;
  bool active = false;
};
struct panel_state {
  std::string name;
  bool enable = false;
  std::vector<panel_input> items;
};

// A type's extra work after the generic cells are written (row exists).
// matrix_dir: the prefix of transfer-matrix files in effect, which a
// "matrix" setter reads and a "matrixfile" setter replaces.
using setter_hook = void (*)(row_table& t, int row, const editor_desc& d, const panel_state& s,
                             std::string& matrix_dir);

struct editor_desc {
  std::string keyword;
  std::string title;
  first_row first = first_row::standard;
  setter_ending ending = setter_ending::standard;
  int entry_width = 0;  // W of the numeric entries; 0: natural
  std::vector<panel_row> rows;
  std::vector<panel_item> items;
  std::vector<radio_group> groups;
  // Cells written with a fixed text by every "set".
  std::vector<std::pair<int, std::string>> fixed;
  setter_hook after_write = nullptr;

  // Index of the first entry showing the column, or -1.
  int entry_for_column(int column) const;
};

// The description of the type with this keyword, or nullptr. Every one of
// the 43 keywords of the dispatcher has one.
const editor_desc* editor_for_keyword(const std::string& keyword);

// What the panel shows for a row: the name, the enable state and each
// input's text (the cell, unchanged) or state.
panel_state initial_state(const editor_desc& d, const row_table& t, int row);

// Index of the button (within its group, 0-based) that a cell selects.
int radio_choice(const editor_desc& d, int group, const char* cell);

// Writes the panel's values into row `row` as the type's setter does: name and
// Enable as the first row says, each input in item order, the fixed cells,
// then the hook. The caller has found the row by its element id.
// matrix_dir: the matrix-directory prefix in effect; a "matrixfile" setter
// leaves the one its entry names (matrix_directory_in) in it, and the caller
// stores it back.
void apply_setter(const editor_desc& d, const panel_state& s, row_table& t, int row,
                  std::string& matrix_dir);

// Slot numbers in rirerav.edit.p and .l / .hbox that the builder gives to each
// item (labels: l slot; inputs: p slot; set_button: l slot).
struct panel_slots {
  std::vector<int> item_slot;  // parallel to items
  std::vector<int> row_slot;   // parallel to rows; -1 for panel rows
  int list_box_slot = -1;      // scrolled window; the box inside takes the next
};
panel_slots assign_slots(const editor_desc& d);
