// Golden-file comparison for the plot tests: the text must equal the file
// under tests/plots/golden/; KOLVAR_REGENERATE=1 writes it instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Compares a test's text byte for byte with a stored file, looked up from KOLVAR_SOURCE_DIR or,
// when that is unset, from the current directory. On a mismatch the text is kept in the temporary
// directory and diff prints the changed lines before the failure is recorded.
inline std::filesystem::path plots_source_dir() {
  const char* s = std::getenv("KOLVAR_SOURCE_DIR");
  return std::filesystem::path(s ? s : ".") / "tests" / "plots";
}

inline void expect_golden(const std::string& name, const std::string& text) {
  auto path = plots_source_dir() / "golden" / name;
  if (const char* r = std::getenv("KOLVAR_REGENERATE"); r && std::string(r) == "1") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return;
  }
  std::ifstream in(path);
  // Ends this function only: the calling test runs on after a missing file.
  ASSERT_TRUE(in) << "missing golden file " << path;
  std::stringstream want;
  want << in.rdbuf();
  if (want.str() == text) return;
  auto got = std::filesystem::temp_directory_path() / ("got-" + name);
  std::ofstream(got) << text;
  std::string cmd = "diff -u '" + path.string() + "' '" + got.string() + "'";
  std::system(cmd.c_str());
  ADD_FAILURE() << "picture differs from " << path << " (diff above; got " << got << ")";
}
