// A fresh working directory per test, holding copies of tests/engine/io/files,
// and golden-file comparison for the engine input tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "support/files.h"

inline std::filesystem::path engine_io_dir() { return test_area_dir("engine/io"); }

// Changes into a new temporary directory (with the fixture files) for the
// test's lifetime, and back afterwards.
struct work_dir {
  temp_dir tmp{"kolvar-io"};
  std::filesystem::path dir = tmp.path;
  std::optional<working_dir> cwd;
  work_dir() {
    std::filesystem::copy(engine_io_dir() / "files", dir, std::filesystem::copy_options::recursive);
    cwd.emplace(dir);
  }
};

// The text must equal the file under tests/engine/io/; KOLVAR_REGENERATE=1
// writes it instead.
inline void expect_golden(const std::string& name, const std::string& text) {
  expect_golden_file(engine_io_dir() / name, text);
}
