// Fixtures and golden files of the tuning tests live in tests/engine/tuning/.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "ground/document/sections.h"
#include "engine/core/expected_values.h"
#include "support/files.h"

inline std::filesystem::path tuning_dir() { return test_area_dir("engine/tuning"); }

inline std::string printed(const char* format, double v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Canonical text of a read and of its application to fresh sections: the
// blocks, the reader's diagnostics, then every section that changed.
inline std::string dump_expected_values(const std::string& text) {
  const expected_values_read r = read_expected_values(text);
  std::string o;
  for (const expected_value_block& b : r.blocks) {
    o += "block line " + std::to_string(b.line) + " section " + std::to_string(b.section);
    o += " e " + (b.e ? printed("%.10g", *b.e) : "-");
    o += " a " + (b.a ? printed("%.10g", *b.a) : "-");
    o += " q " + (b.q ? std::to_string(*b.q) : "-");
    o += "\n";
  }
  for (const std::string& d : r.diagnostics) o += "read: " + d + "\n";
  section_array s = default_sections();
  const expected_values_applied a = apply_expected_values(r, s);
  for (const std::string& d : a.diagnostics) o += "apply: " + d + "\n";
  o += "brho set:";
  for (int i : a.brho_set) o += " " + std::to_string(i);
  o += "\n";
  const section_array fresh = default_sections();
  for (int i = 0; i < kSections; ++i) {
    const section_data& x = s[static_cast<std::size_t>(i)];
    const section_data& y = fresh[static_cast<std::size_t>(i)];
    if (x.e == y.e && x.a == y.a && x.q == y.q && x.brho == y.brho) continue;
    o += "section " + std::to_string(i) + ": e " + printed("%.10g", x.e) + " a " + printed("%.10g", x.a) +
         " q " + std::to_string(x.q) + " brho " + printed("%9.6f", x.brho) + "\n";
  }
  return o;
}

// The text must equal tests/engine/tuning/<name>; KOLVAR_REGENERATE=1 writes it instead.
inline void expect_tuning_golden(const std::string& name, const std::string& text) {
  expect_golden_file(tuning_dir() / name, text);
}
