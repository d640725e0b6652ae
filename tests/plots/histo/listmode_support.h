// Fixtures and golden files of the list-mode tests (tests/plots/histo/).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
