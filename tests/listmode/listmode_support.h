// Fixtures and golden files of the list-mode tests (tests/listmode/).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Finds the list-mode fixtures and golden files under KOLVAR_SOURCE_DIR, or under the working
// directory if it is unset, and compares a text with its golden file or rewrites that file on
// request.
inline constexpr int kListmodeTestWords = 500000;

inline std::filesystem::path listmode_source_dir() {
  const char* s = std::getenv("KOLVAR_SOURCE_DIR");
  return std::filesystem::path(s ? s : ".") / "tests" / "listmode";
}

inline std::string fixture_path(const std::string& name) {
  return (listmode_source_dir() / name).string();
}

inline std::string read_fixture(const std::string& name) {
  std::ifstream in(fixture_path(name), std::ios::binary);
  // A missing file fails the test but does not stop it: the caller gets an empty string.
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text must equal tests/listmode/golden/<name>; KOLVAR_REGENERATE=1
// writes it instead.
inline void expect_listmode_golden(const std::string& name, const std::string& text) {
  const auto path = listmode_source_dir() / "golden" / name;
  if (const char* r = std::getenv("KOLVAR_REGENERATE"); r && std::string(r) == "1") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return;
  }
  std::ifstream in(path);
  // Leaves the function on failure, which ASSERT_TRUE allows only because the function returns
  // void; the calling test itself goes on.
  ASSERT_TRUE(in) << "missing golden file " << path;
  std::stringstream want;
  want << in.rdbuf();
  if (want.str() == text) return;
  const auto got = std::filesystem::temp_directory_path() / ("got-listmode-" + name);
  std::ofstream(got) << text;
  const std::string cmd = "diff -u '" + path.string() + "' '" + got.string() + "'";
  std::system(cmd.c_str());
  ADD_FAILURE() << "picture differs from " << path << " (diff above; got " << got << ")";
}
