// Element lists for the engine tests, written as short text:
//
//   # a comment
//   section <k> a=<mass> q=<charge> e=<energy>
//   dirname <text>               matrix_dirname before the write
//   row <keyword> [<col>=<value> ...]
//
// A row starts as: name " ", LENGTH "0", Enable "yes", columns 4 to 8 " ",
// column 9 the next element id, columns 10 to 49 "0" (" " for the comment
// rows "*", "/*" and "*/"). A value may be put in
// double quotes to hold blanks ("" is the empty text); "~" leaves the cell
// without text. The word "fill" (before any <col>=<value>) puts "<col>.25"
// into columns 10 to 49, so that a written value shows its column.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ground/text/escaped_text.h"
#include "ground/document/rowtable.h"
#include "ground/document/sections.h"
#include "ground/document/settings.h"

struct row_fixture {
  memory_table table;
  section_array sections;
  std::string dirname;
};

inline std::vector<std::string> fixture_words(const std::string& line) {
  std::vector<std::string> words;
  std::string w;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any || !w.empty()) words.push_back(w);
      w.clear();
      any = false;
    } else {
      w += c;
    }
  }
  if (any || !w.empty()) words.push_back(w);
  return words;
}

inline row_fixture parse_row_fixture(const std::string& text) {
  row_fixture f;
  f.sections = default_sections();
  std::istringstream in(text);
  std::string line;
  int id = 0;
  while (std::getline(in, line)) {
    const std::vector<std::string> w = fixture_words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "dirname") {
      f.dirname = w.size() > 1 ? w[1] : "";
    } else if (w[0] == "section") {
      section_data& s = f.sections.at(static_cast<std::size_t>(std::stoi(w.at(1))));
      for (std::size_t k = 2; k < w.size(); ++k) {
        const std::string v = w[k].substr(2);
        if (w[k][0] == 'a') s.a = std::stod(v);
        if (w[k][0] == 'q') s.q = std::stoi(v);
        if (w[k][0] == 'e') s.e = std::stod(v);
      }
    } else if (w[0] == "row") {
      row_cells cells;
      cells[0] = w.at(1);
      cells[1] = " ";
      cells[2] = "0";
      cells[3] = "yes";
      for (int c = 4; c <= 8; ++c) cells[static_cast<std::size_t>(c)] = " ";
      cells[9] = std::to_string(++id);
      // Comment rows keep text in 10..19: blank unless given.
      const bool comment = w[1] == "*" || w[1] == "/*" || w[1] == "*/";
      for (int c = 10; c < kColumns; ++c) cells[static_cast<std::size_t>(c)] = comment ? " " : "0";
      std::size_t k = 2;
      if (w.size() > 2 && w[2] == "fill") {
        for (int c = 10; c < kColumns; ++c) cells[static_cast<std::size_t>(c)] = std::to_string(c) + ".25";
        ++k;
      }
      for (; k < w.size(); ++k) {
        const auto eq = w[k].find('=');
        if (eq == std::string::npos) throw std::runtime_error("bad cell: " + w[k]);
        const int col = std::stoi(w[k].substr(0, eq));
        const std::string v = w[k].substr(eq + 1);
        if (v == "~")
          cells.at(static_cast<std::size_t>(col)).reset();
        else
          cells.at(static_cast<std::size_t>(col)) = v;
      }
      f.table.insert_row(f.table.size(), cells);
    } else {
      throw std::runtime_error("bad fixture line: " + line);
    }
  }
  return f;
}

// Text with control characters and bytes above 126 as C escapes.
inline std::string escaped(const std::string& s) { return escaped_text(s, {.named = "\n"}); }

// A fixture text of the header row and rows 1 .. last: each row is filler,
// except those that `at` gives as {index, row}.
inline std::string long_list_text(int last, const std::string& filler,
                                  const std::vector<std::pair<int, std::string>>& at = {}) {
  std::string text = "row KOLVAR 1=long\n";
  for (int i = 1; i <= last; ++i) {
    std::string row = filler;
    for (const auto& [index, given] : at)
      if (index == i) row = given;
    text += row + "\n";
  }
  return text;
}

// A list of rows 1 .. kMaxRows + 2 with "end" rows placed in it, and how many
// of its rows beyond the limit the engine would read: all 3, or none when the
// file has an "END" before them. The calculation's file and the tuning's
// agree on these placements.
struct end_placement {
  const char* what;
  std::vector<std::pair<int, std::string>> at;
  int left_out;
  std::string list(const std::string& filler) const { return long_list_text(kMaxRows + 2, filler, at); }
};
inline std::vector<end_placement> end_placements() {
  return {
      {"an enabled end", {{100, "row end"}}, 0},
      {"an enabled end in the last row walked", {{kMaxRows - 1, "row end"}}, 0},
      {"a disabled end, then an enabled one", {{5, "row end 3=no"}, {9, "row end"}}, 0},
      {"an enabled end after a closed block", {{4, "row /* 3=no"}, {5, "row */ 3=no"}, {6, "row end"}}, 0},
      {"a disabled end", {{100, "row end 3=no"}}, 3},
      {"an enabled end in a block", {{99, "row /* 3=no"}, {100, "row end"}, {101, "row */ 3=no"}}, 3},
      {"an enabled end only beyond the limit", {{kMaxRows, "row end"}}, 3},
  };
}
