/*
 * Builds one record per element type by asking the per-type tables for its keyword, and sets the
 * result against a hand-kept list of the tables each type lacks on purpose. The first call of
 * element_records() walks element_types(), finds each type's list entry and runs the lookups;
 * later calls return the same stored vector. element_record_of searches that vector, while
 * registry_gaps judges a single record by comparing has() with declared_without() for every table.
 */
#include "engine/core/element_registry.h"

#include <algorithm>
#include <cstring>

#include "engine/core/beamline_drawing.h"
#include "engine/core/import.h"
#include "engine/core/input_blocks.h"
#include "engine/core/total_length.h"
#include "engine/core/tuning_writer.h"

namespace {

using T = element_table;

struct registry_entry {
  const char* keyword;
  // An empty list claims an entry in all nine tables, as for "matrix". No entry names T::panel, so
  // a listed type without an editor panel is reported as a gap.
  std::vector<element_table> without;
};

// One entry per element type: the tables it goes without, on purpose. The
// header row and the comment rows are no elements of the beam line; the
// importer makes "*" rows from comment lines and the header from the first
// line, without a keyword. Markers and output requests have no cells of
// their own. The tuning file holds only what changes the reference particle;
// the drawing shows what stands in the beam (a drift is the gap between
// glyphs); a length rule is needed only where LENGTH is derived.
const std::vector<registry_entry>& registry_entries() {
  // Built on the first call and never changed, so gather_all can hold pointers to its entries
  // while it works.
  static const std::vector<registry_entry> entries = {
      {"KOLVAR",
       {T::spellings, T::insert_label, T::default_cells, T::writer_block, T::reader_layout,
        T::tuning_rule, T::glyph, T::length_rule}},
      {"end", {T::default_cells, T::glyph, T::length_rule}},
      {"beam", {T::glyph, T::length_rule}},
      {"drift", {T::tuning_rule, T::glyph, T::length_rule}},
      {"drift-in-gas", {T::length_rule}},
      {"coll", {T::tuning_rule, T::length_rule}},
      {"slit", {T::tuning_rule, T::length_rule}},
      {"matrix", {}},
      {"save", {T::default_cells, T::tuning_rule, T::length_rule}},
      {"target", {}},
      {"reaction-target", {}},
      {"wedge", {}},
      {"fragment", {T::tuning_rule, T::glyph, T::length_rule}},
      {"br-slit", {T::tuning_rule, T::length_rule}},
      {"expected-value", {T::default_cells, T::tuning_rule, T::length_rule}},
      {"stop", {T::tuning_rule, T::length_rule}},
      {"reset", {T::default_cells, T::tuning_rule, T::length_rule}},
      {"rand", {T::tuning_rule, T::length_rule}},
      {"shift", {T::tuning_rule, T::length_rule}},
      {"matter", {}},
      {"table", {T::default_cells, T::tuning_rule, T::glyph, T::length_rule}},
      {"matrixfile", {T::default_cells, T::glyph}},
      {"primary-beam", {T::default_cells, T::tuning_rule, T::glyph, T::length_rule}},
      {"charge-states", {T::tuning_rule, T::glyph, T::length_rule}},
      {"hbook1", {T::tuning_rule, T::glyph, T::length_rule}},
      {"hbook2", {T::tuning_rule, T::glyph, T::length_rule}},
      {"option", {T::default_cells, T::tuning_rule, T::glyph, T::length_rule}},
      {"velto", {T::glyph, T::length_rule}},
      {"epax", {T::glyph, T::length_rule}},
      {"cross-section", {T::default_cells, T::tuning_rule, T::glyph, T::length_rule}},
      {"read", {T::glyph, T::length_rule}},
      {"call", {T::length_rule}},
      {"loop", {T::tuning_rule, T::length_rule}},
      {"endloop", {T::default_cells, T::tuning_rule, T::length_rule}},
      {"in-flight-decay", {T::tuning_rule, T::length_rule}},
      {"decay-in-magnet", {T::tuning_rule, T::length_rule}},
      {"randomize", {T::glyph, T::length_rule}},
      // The engine file has no focus block: a focus row only ends a tuning
      // section.
      {"focus",
       {T::spellings, T::default_cells, T::writer_block, T::reader_layout, T::glyph,
        T::length_rule}},
      {"cooler", {T::length_rule}},
      {"equilibrium_charge_states", {T::tuning_rule, T::glyph, T::length_rule}},
      {"*",
       {T::spellings, T::default_cells, T::writer_block, T::reader_layout, T::tuning_rule, T::glyph,
        T::length_rule}},
      {"/*",
       {T::spellings, T::default_cells, T::writer_block, T::reader_layout, T::tuning_rule, T::glyph,
        T::length_rule}},
      {"*/",
       {T::spellings, T::default_cells, T::writer_block, T::reader_layout, T::tuning_rule, T::glyph,
        T::length_rule}},
  };
  return entries;
}

// Keeps the address of type, which must therefore outlive the record, but copies the entry's list.
// With a null entry, registered stays false and without stays empty, so registry_gaps also reports
// each table the type is missing from.
element_record gather(const element_type& type, const registry_entry* entry) {
  const std::string k = type.keyword;
  element_record r;
  r.type = &type;
  // Collects from every importer entry that gives this row keyword, whereas reader below is only
  // the first such entry. "velto" gets four spellings from two entries, and its reader is the one
  // for the "velto_splines_..." lines.
  r.spellings = import_spellings(k);
  r.insert = insert_command_for(type.keyword);
  r.defaults = own_default_cells(k);
  r.panel = editor_for_keyword(k);
  r.writer = writer_block_of(type.keyword);
  r.reader = import_keyword_for_row(k);
  r.tuning = tuning_rule_of(k);
  r.glyph = drawing_glyph_of(k);
  r.length = length_rule_of(k);
  r.registered = entry != nullptr;
  if (entry) r.without = entry->without;
  return r;
}

std::vector<element_record> gather_all() {
  std::vector<element_record> out;
  for (int i = 0; i < kElementTypes; ++i) {
    const element_type& type = element_types()[i];
    const registry_entry* entry = nullptr;
    // Compares characters because the two keyword pointers come from separate lists. The loop runs
    // to the end, so the last entry would win if a keyword were listed twice.
    for (const registry_entry& e : registry_entries())
      if (std::strcmp(e.keyword, type.keyword) == 0) entry = &e;
    out.push_back(gather(type, entry));
  }
  return out;
}

}  // namespace

// "?" is reached only by a value outside the enumerators; a new table needs its case both here and
// in has().
const char* element_table_name(element_table t) {
  switch (t) {
    case T::spellings:
      return "spellings";
    case T::insert_label:
      return "insert label";
    case T::default_cells:
      return "default cells";
    case T::panel:
      return "panel";
    case T::writer_block:
      return "writer block";
    case T::reader_layout:
      return "reader layout";
    case T::tuning_rule:
      return "tuning rule";
    case T::glyph:
      return "glyph";
    case T::length_rule:
      return "length rule";
  }
  return "?";
}

// Presence means a non-null pointer, except for spellings, where an empty vector means absent. A
// default-cells list that exists but is empty therefore still counts as present.
bool element_record::has(element_table t) const {
  switch (t) {
    case T::spellings:
      return !spellings.empty();
    case T::insert_label:
      return insert != nullptr;
    case T::default_cells:
      return defaults != nullptr;
    case T::panel:
      return panel != nullptr;
    case T::writer_block:
      return writer != nullptr;
    case T::reader_layout:
      return reader != nullptr;
    case T::tuning_rule:
      return tuning != nullptr;
    case T::glyph:
      return glyph != nullptr;
    case T::length_rule:
      return length != nullptr;
  }
  return false;
}

bool element_record::declared_without(element_table t) const {
  return std::find(without.begin(), without.end(), t) != without.end();
}

const std::vector<element_record>& element_records() {
  // The vector is never modified after this, so the pointers that element_record_of returns stay
  // valid.
  static const std::vector<element_record> records = gather_all();
  return records;
}

// Matches whole keywords with case and does not consult the importer's spellings.
const element_record* element_record_of(std::string_view keyword) {
  for (const element_record& r : element_records())
    if (keyword == r.keyword()) return &r;
  return nullptr;
}

// Reads the list rather than the records, so a listed name that matches no element type still
// appears here although gather_all makes no record for it.
std::vector<std::string> registered_keywords() {
  std::vector<std::string> out;
  for (const registry_entry& e : registry_entries()) out.push_back(e.keyword);
  return out;
}

// Each table adds at most one message, since a gap means that presence and declared absence agree:
// both true or both false. An unlisted type lacking only a glyph and a length rule yields three
// lines, the missing registry entry first.
std::vector<std::string> registry_gaps(const element_record& r) {
  std::vector<std::string> gaps;
  if (!r.registered) gaps.push_back(std::string(r.keyword()) + ": no registry entry");
  for (int i = 0; i < kElementTables; ++i) {
    // The cast relies on the enumerators running from 0 to kElementTables - 1 without holes; a
    // table added without raising that count would not be checked.
    const auto t = static_cast<element_table>(i);
    const std::string name = element_table_name(t);
    if (!r.has(t) && !r.declared_without(t))
      gaps.push_back(std::string(r.keyword()) + ": no " + name);
    if (r.has(t) && r.declared_without(t))
      gaps.push_back(std::string(r.keyword()) + ": " + name + " declared absent but present");
  }
  return gaps;
}
