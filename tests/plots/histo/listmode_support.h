// Fixtures and golden files of the list-mode tests (tests/plots/histo/).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "support/files.h"

inline constexpr int kListmodeTestWords = 500000;

inline std::string fixture_path(const std::string& name) {
  return (test_area_dir("plots/histo") / name).string();
}

inline std::string read_fixture(const std::string& name) {
  EXPECT_TRUE(std::filesystem::exists(fixture_path(name))) << "missing fixture " << name;
  return read_file(fixture_path(name));
}

// The text must equal tests/plots/histo/golden/<name>; KOLVAR_REGENERATE=1
// writes it instead.
inline void expect_listmode_golden(const std::string& name, const std::string& text) {
  expect_golden_file(test_area_dir("plots/histo") / "golden" / name, text);
}

// Text of 0 to max_len characters drawn from alphabet (its characters, NUL
// not among them), for the differential tests of the splitters and readers.
template <class Generator>
std::string random_text(Generator& g, std::string_view alphabet, int max_len) {
  std::uniform_int_distribution<int> len(0, max_len);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  std::string s;
  const int n = len(g);
  for (int i = 0; i < n; ++i) s += alphabet[static_cast<std::size_t>(pick(g))];
  return s;
}
