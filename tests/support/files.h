// Files of the tests: where the fixtures are, reading and writing whole files,
// golden files, and private temporary directories.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

// The repository (ctest sets KOLVAR_SOURCE_DIR).
inline std::string source_dir() {
  const char* s = std::getenv("KOLVAR_SOURCE_DIR");
  return s ? s : ".";
}
// The program's data folder, which holds the mass table.
inline std::string data_dir() { return source_dir() + "/data"; }
// The data folder as the mass-table loader takes it ("<dir>/"). The loader
// ends the process when it finds no table, so a missing table fails the
// test here, with its name, instead.
inline std::string mass_table_dir() {
  const std::string table = data_dir() + "/MASS_EXP.MAS03";
  if (!std::ifstream(table)) throw std::runtime_error("missing mass table " + table);
  return data_dir() + "/";
}
// The HBOOK files written by the histogram package, with their manifests.
inline std::filesystem::path hbook_fixture_dir() {
  return std::filesystem::path(source_dir()) / "tests" / "plots" / "hbook";
}

// tests/<area>/ of the repository, where an area keeps its fixtures.
inline std::filesystem::path test_area_dir(const std::string& area) {
  return std::filesystem::path(source_dir()) / "tests" / area;
}

// The fixtures in dir, sorted by name: the files whose names begin with "y_"
// (to be read) or "n_" (to be refused) and end in extension.
inline std::vector<std::string> fixture_names(const std::filesystem::path& dir, const std::string& extension = "") {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if ((n.rfind("y_", 0) == 0 || n.rfind("n_", 0) == 0) && n.size() >= extension.size() &&
        n.compare(n.size() - extension.size(), extension.size(), extension) == 0)
      names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The whole file, byte for byte ("" when it cannot be read).
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fixture the test needs, whole: a file that is missing, unreadable or
// empty fails the test with its name instead of feeding "" to the check.
inline std::string read_test_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing test file " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad() || s.str().empty()) throw std::runtime_error("empty or unreadable test file " + path.string());
  return s.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The text as one word for /bin/sh.
inline std::string sh_quoted(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// Golden files are rewritten, not compared, when KOLVAR_REGENERATE=1.
inline bool regenerate_golden() {
  const char* r = std::getenv("KOLVAR_REGENERATE");
  return r && std::string(r) == "1";
}

// "diff -u" of the golden file against the text, for a readable failure. The
// text stays in a temporary file, named on the last line, for a closer look.
inline std::string golden_diff(const std::filesystem::path& golden, const std::string& text) {
  std::string got = (std::filesystem::temp_directory_path() / "kolvar-got-XXXXXX").string();
  const int fd = mkstemp(got.data());
  if (fd < 0) return "(no temporary file for the diff)\n";
  close(fd);
  write_file(got, text);
  std::string out;
  if (FILE* p = popen(("diff -u " + sh_quoted(golden.string()) + " " + sh_quoted(got)).c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out + "(got " + got + ")\n";
}

// The text must equal the golden file; KOLVAR_REGENERATE=1 writes it instead.
inline void expect_golden_file(const std::filesystem::path& path, const std::string& text) {
  if (regenerate_golden()) {
    std::filesystem::create_directories(path.parent_path());
    write_file(path, text);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << "missing golden file " << path;
  if (read_file(path) == text) return;
  ADD_FAILURE() << "differs from " << path << " (KOLVAR_REGENERATE=1 rewrites it)\n"
                << golden_diff(path, text);
}

// A new directory of its own under the temporary directory, removed with all
// it holds at the end of its scope.
struct temp_dir {
  std::filesystem::path path;
  explicit temp_dir(const std::string& prefix = "kolvar") {
    std::string t = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp " + t);
    path = t;
  }
  ~temp_dir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  // A file name in the directory.
  std::string file(const std::string& name) const { return (path / name).string(); }
};

// The working directory is `dir` for the scope, and the old one after it.
struct working_dir {
  std::filesystem::path old;
  explicit working_dir(const std::filesystem::path& dir) : old(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~working_dir() {
    std::error_code ec;
    std::filesystem::current_path(old, ec);
  }
  working_dir(const working_dir&) = delete;
  working_dir& operator=(const working_dir&) = delete;
};
