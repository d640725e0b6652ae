// A fresh working directory per test, holding copies of tests/engine_io/files,
// and golden-file comparison for the engine input tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::filesystem::path engine_io_dir() {
  const char* s = std::getenv("KOLVAR_SOURCE_DIR");
  return std::filesystem::path(s ? s : ".") / "tests" / "engine_io";
}

// Changes into a new temporary directory (with the fixture files) for the
// test's lifetime, and back afterwards.
struct work_dir {
  std::filesystem::path old, dir;
  work_dir() {
    old = std::filesystem::current_path();
    std::string t = (std::filesystem::temp_directory_path() / "kolvar-io-XXXXXX").string();
    if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp");
    dir = t;
    std::filesystem::copy(engine_io_dir() / "files", dir, std::filesystem::copy_options::recursive);
    std::filesystem::current_path(dir);
  }
  ~work_dir() {
    std::filesystem::current_path(old);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The text must equal the file under tests/engine_io/; KOLVAR_REGENERATE=1
// writes it instead.
inline void expect_golden(const std::string& name, const std::string& text) {
  const auto path = engine_io_dir() / name;
  if (const char* r = std::getenv("KOLVAR_REGENERATE"); r && std::string(r) == "1") {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden file " << path;
  std::stringstream want;
  want << in.rdbuf();
  if (want.str() == text) return;
  std::string got = (std::filesystem::temp_directory_path() / "kolvar-got-XXXXXX").string();
  const int fd = mkstemp(got.data());
  if (fd >= 0) close(fd);
  std::ofstream(got, std::ios::binary) << text;
  const std::string cmd = "diff -u '" + path.string() + "' '" + got + "'";
  std::system(cmd.c_str());
  ADD_FAILURE() << "output differs from " << path << " (diff above; got " << got << ")";
}
