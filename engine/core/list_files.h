// Readers of the list files that fragment and charge-state rows may name in
// column 4: the engine input writer copies values from them into its blocks.
// Both read with ryl_getline (comment lines skipped, control characters as
// blanks) in pieces of at most kListLineLimit - 1 characters, each piece a
// line of its own, and split each line with getparam.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kListLineLimit = 255;

// What a reader tells about the file, each "<line>: <what>\n" with the
// file's own line number, for the caller to put the file's name before:
// a line read in pieces (each piece counted as a line of its own), values
// beyond the kMaxParams that a line gives.
using list_diagnostics = std::vector<std::string>;

struct fragment_list {
  std::string lines;      // "%#.8g %#.8g\n" (Z, A) for each line with two tokens or more
  bool complete = true;   // false: the file ended before n lines were read
  list_diagnostics diagnostics;
};

// Reads n lines (none for n <= 0). A line with fewer than two tokens counts
// as one of the n but writes nothing; tokens after the second are ignored.
fragment_list read_fragment_list(FILE* fp, int n);
fragment_list read_fragment_list_text(std::string_view text, int n);

// Values of line `line_no` (1-based, after skipping line_no - 1 lines): each
// token "%#.8g " followed by a line break. Nothing when the file ends before
// that line or line_no < 1. The lines read are told in diagnostics, when
// given.
std::optional<std::string> read_charge_state_line(FILE* fp, int line_no,
                                                  list_diagnostics* diagnostics = nullptr);
std::optional<std::string> read_charge_state_line_text(std::string_view text, int line_no,
                                                       list_diagnostics* diagnostics = nullptr);
