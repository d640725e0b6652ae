// One record per element type, reachable from its keyword: the type's entry
// in every per-type table of the program (import spellings and reader, insert
// command, default cells, editor panel, engine-file block, tuning rule,
// drawing glyph, length rule). The tables stay with their subsystems; the
// registry gathers them and says, as data, which tables a type has no entry
// in on purpose, so that a missing entry is found by a test and not by a user.
//
// Adding an element type: its X(...) line in editors/core/element_types.h,
// one entry in the registry's list (engine/core/element_registry.cpp) naming
// the tables it goes without, and its entries in the other tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editors/core/editor_desc.h"
#include "editors/core/element_types.h"

struct writer_block;
struct import_keyword;
struct tuning_rule;
struct drawing_glyph;
struct length_rule;

enum class element_table {
  spellings,      // engine-file keywords the importer takes for the type
  insert_label,   // Insert menu item and command-window button
  default_cells,  // a new row's own cells beyond the common ones
  panel,          // editor panel description
  writer_block,   // block of the engine input file
  reader_layout,  // the importer's reader for the type's lines
  tuning_rule,    // what the type gives in the tuning file
  glyph,          // beam-line drawing
  length_rule,    // own rule in the total length
};
inline constexpr int kElementTables = 9;

// "glyph", "writer block", ... as the gap messages name them.
const char* element_table_name(element_table t);

struct element_record {
  const element_type* type = nullptr;  // keyword, title, entry-point name
  std::vector<std::string> spellings;
  const insert_command* insert = nullptr;
  const std::vector<std::pair<int, std::string>>* defaults = nullptr;
  const editor_desc* panel = nullptr;
  const writer_block* writer = nullptr;
  const import_keyword* reader = nullptr;
  const tuning_rule* tuning = nullptr;
  const drawing_glyph* glyph = nullptr;
  const length_rule* length = nullptr;
  // Whether the registry lists the type, and the tables it has no entry in
  // on purpose.
  bool registered = false;
  std::vector<element_table> without;

  const char* keyword() const { return type->keyword; }
  // Whether the record holds an entry of the table.
  bool has(element_table t) const;
  bool declared_without(element_table t) const;
};

// The records in the dispatcher's order (the header row first).
const std::vector<element_record>& element_records();
// The record of the type whose keyword equals keyword exactly, or nullptr.
const element_record* element_record_of(std::string_view keyword);

// The keywords the registry's list names, in its order (each should be an
// element type's).
std::vector<std::string> registered_keywords();

// What is wrong with a record, one line per table: "save: no glyph" for an
// entry that is missing and not declared absent, "end: glyph declared absent
// but present" for the reverse, and "x: no registry entry" for a type the
// registry does not list. Empty when the record is whole.
std::vector<std::string> registry_gaps(const element_record& r);
