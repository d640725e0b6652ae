// Helpers of the mass-table tests: paths, scratch files, fresh tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "nucdata/mass.h"
#include "support/files.h"

inline std::string fixture(const std::string& name) { return (test_area_dir("nucdata/mass") / name).string(); }

// A scratch directory, removed with its files at the end of the test.
struct scratch_dir {
  temp_dir tmp{"kolvar-mass"};
  std::string path = tmp.path.string();
  // Directory text as start-up forms it: ends in "/".
  std::string dir() const { return path + "/"; }
  std::string file(const std::string& name, const std::string& text) const {
    const std::string p = path + "/" + name;
    write_file(p, text);
    return p;
  }
};

// Empties every process-wide table, as before start-up.
inline void reset_mass_tables() {
  mass_audi = audi_table{};
  i_read_audi_table = 0;
  p_mass.clear();
  i_sel_mass_table = 0;
}

// The text as a regular expression that matches it literally.
inline std::string regex_quote(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}
