// The element types as data: the dispatcher's keyword table, the insert
// commands with their labels, and the default cells of a new row.
#pragma once

#include <string>
#include <vector>

#include "ground/document/rowtable.h"

// Every element type, in the dispatcher's order: X(name, keyword, title).
// `name` forms the entry points KOLVAR_edit_<name>, set_edit_<name> and
// (all but the header row) KOLVAR_add_<name>_clicked.
#define KOLVAR_ELEMENT_TYPES(X) X(kolvar, "KOLVAR", "KOLVAR") KOLVAR_INSERTABLE_TYPES(X)
#define KOLVAR_INSERTABLE_TYPES(X)                                                \
  X(end, "end", "END ")                                                           \
  X(beam, "beam", "BEAM")                                                         \
  X(drift, "drift", "DRIFT")                                                      \
  X(driftingas, "drift-in-gas", "DRIFT IN GAS")                                   \
  X(coll, "coll", "COLL")                                                         \
  X(slit, "slit", "SLIT")                                                         \
  X(matrix, "matrix", "MATRIX")                                                   \
  X(save, "save", "SAVE")                                                         \
  X(target, "target", "TARGET")                                                   \
  X(reactiontarget, "reaction-target", "REACTION TARGET")                         \
  X(wedge, "wedge", "WEDGE")                                                      \
  X(fragment, "fragment", "FRAGMENT")                                             \
  X(brslit, "br-slit", "BRSLIT")                                                  \
  X(expectedvalue, "expected-value", "EXPECTED VALUE")                            \
  X(stop, "stop", "STOP")                                                         \
  X(reset, "reset", "RESET")                                                      \
  X(rand, "rand", "RAND")                                                         \
  X(shift, "shift", "SHIFT")                                                      \
  X(matter, "matter", "MATTER")                                                   \
  X(table, "table", "TABLE")                                                      \
  X(matrixfile, "matrixfile", "MATRIXFILE")                                       \
  X(primarybeam, "primary-beam", "PRIMARY BEAM")                                  \
  X(chargestates, "charge-states", "CHARGE STATES")                               \
  X(hbook1, "hbook1", "HBOOK1")                                                   \
  X(hbook2, "hbook2", "HBOOK2")                                                   \
  X(option, "option", "OPTION")                                                   \
  X(velto, "velto", "VELTO")                                                      \
  X(epax, "epax", "EPAX")                                                         \
  X(cross_section, "cross-section", "Cross Section")                              \
  X(read, "read", "READ")                                                         \
  X(call, "call", "CALL")                                                         \
  X(loop, "loop", "LOOP")                                                         \
  X(endloop, "endloop", "ENDLOOP")                                                \
  X(inflightdecay, "in-flight-decay", "IN FLIGHT DECAY")                          \
  X(decayinmagnet, "decay-in-magnet", "DECAY IN MAGNET")                          \
  X(randominit, "randomize", "RANDOMIZE")                                         \
  X(focus, "focus", "FOCUS ")                                                     \
  X(cooler, "cooler", "COOLER")                                                   \
  X(equilibrium_charge_states, "equilibrium_charge_states",                       \
    "EQUILIBRIUM_CHARGE_STATES")                                                  \
  X(comment, "*", "COMMENT")                                                      \
  X(begin_comment, "/*", "BEGIN COMMENT")                                         \
  X(end_comment, "*/", "END COMMENT")

inline constexpr int kElementTypes = 43;   // with the header row
inline constexpr int kInsertableTypes = 42;

struct element_type {
  const char* name;     // suffix of the entry points
  const char* keyword;  // column 0
  const char* title;    // panel title
};

// The 43 types in the dispatcher's order (index 0: the header row).
const element_type* element_types();
// Index of the type whose keyword equals key exactly, or -1.
int element_type_index(const char* key);

// What an insert does after opening the editor.
enum class insert_extra { none, recolour, clear_matrix_dirname };

struct insert_command {
  const char* keyword;
  const char* menu_label;    // Insert menu item
  const char* button_label;  // command-window button
  insert_extra extra;
};

// The 42 insert commands in the order of the Insert menu and the command
// window.
const std::vector<insert_command>& insert_commands();
// The insert command of a keyword, or nullptr.
const insert_command* insert_command_for(const char* key);

// The 50 default cells of a new row of the type (column 9, the element id,
// is left for the insert to fill). Unknown keywords give an empty row.
row_cells default_row(const std::string& keyword);

// The cells a new row of the type holds beyond the common ones ("0" in
// columns 10 to 49, blanks in the text cells), or nullptr for a type with
// none of its own.
const std::vector<std::pair<int, std::string>>* own_default_cells(const std::string& keyword);
