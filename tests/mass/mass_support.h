// Helpers of the mass-table tests: paths, scratch files, fresh tables.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "nucdata/mass.h"

inline std::string shared_dir() {
  const char* s = std::getenv("KOLVAR_SHARED_DIR");
  return s ? s : "../shared";
}
inline std::string source_dir() {
  const char* s = std::getenv("KOLVAR_SOURCE_DIR");
  return s ? s : ".";
}
inline std::string fixture(const std::string& name) { return source_dir() + "/tests/mass/" + name; }

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A scratch directory, removed with its files at the end of the test.
struct scratch_dir {
  std::string path;
  scratch_dir() {
    char tmpl[] = "/tmp/kolvar-mass-XXXXXX";
    const char* p = mkdtemp(tmpl);
    path = p ? p : "/tmp";
  }
  ~scratch_dir() {
    const std::string cmd = "rm -rf '" + path + "'";
    if (path.rfind("/tmp/kolvar-mass-", 0) == 0) (void)std::system(cmd.c_str());
  }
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
