// The expected-value blocks of the engine output file <work>.out, which the
// field tuning reads to set the sections, and their application to the
// sections. Toolkit-free: a reader over text and a function over the 30
// section records.
//
// A block, as the engine prints it (any other lines may stand between these):
//   "  ********* expected value ..."  or "  ********* erwartungswerte..."
//   the next line, whatever it holds: the section number from offset 10 on
//   "     <  energy   >=" real        kinetic energy, MeV/u
//   "     <  mass     >=" real        mass, u
//   "     <    z      >=" real        charge, kept as the integer below it
// A line beginning "  ***" before the z line ends the block early; that line
// may itself be the next block's header.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ground/document/sections.h"

// One block as read. A value is present once its line was found; a block cut
// short keeps what it had. q present means the block was complete.
struct expected_value_block {
  int section = 0;  // as read: not checked against the 30 sections here
  std::optional<double> e;
  std::optional<double> a;
  std::optional<int> q;
  int line = 0;  // line of its header, counted from 1 (see read_expected_values)
};

struct expected_values_read {
  std::vector<expected_value_block> blocks;  // in file order
  std::vector<std::string> diagnostics;      // one line each, without "\n"
};

// Reads every expected-value block of the text. The engine's file was read
// through a 300-byte line buffer, so a line longer than 299 characters reads
// as several lines; and each line counts only up to a NUL byte in it. Lines
// are counted that way in the block records and the diagnostics, which also
// name each line of a block that was read in pieces.
expected_values_read read_expected_values(std::string_view text);

struct expected_values_applied {
  // Sections whose Brho was computed afresh, in the order of their blocks
  // (a section named twice appears twice).
  std::vector<int> brho_set;
  std::vector<std::string> diagnostics;  // one line each, without "\n"
};

// Stores the blocks' values in file order: each value found replaces the
// section's, and a complete block sets Brho from the new energy, mass and
// charge state. Blocks naming a section outside 0..29 change nothing (there
// is no such section) and get a diagnostic.
expected_values_applied apply_expected_values(const expected_values_read& read,
                                              section_array& sections);
