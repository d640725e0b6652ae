/*
 * Checks with tables how the data directory and the program path follow from three optional
 * values, and which directory, if any, a text names. Each path is taken from its own value, else
 * built on the common root, else fixed. The matrix rule uses no environment, just the first word
 * of its text.
 */
#include <gtest/gtest.h>

#include "ground/document/settings.h"

#include <optional>
#include <string>

TEST(Settings, PathsFromTheEnvironment) {
  struct Case {
    environment_values env;
    const char* data;
    const char* exe;
  };
  // In order the values are the data directory, the root and the program. A set but empty value
  // still counts as set: {"", nullptr, ""} gives "/" and "", not the fixed paths. A slash is added
  // even after one that is there, so "/d/" becomes "/d//".
  const Case cases[] = {
      {{nullptr, nullptr, nullptr}, "/usr/local/kolvar/data/", "/usr/local/kolvar/exe/kolvar"},
      {{nullptr, "/opt/k", nullptr}, "/opt/k/data/", "/opt/k/exe/kolvarR"},
      {{"/d", "/opt/k", nullptr}, "/d/", "/opt/k/exe/kolvarR"},
      {{nullptr, "/opt/k", "/bin/eng"}, "/opt/k/data/", "/bin/eng"},
      {{"/d/", nullptr, nullptr}, "/d//", "/usr/local/kolvar/exe/kolvar"},
      {{"", nullptr, ""}, "/", ""},
  };
  for (const auto& c : cases) {
    resolved_paths p = resolve_paths(c.env);
    EXPECT_EQ(p.data, c.data);
    EXPECT_EQ(p.exe, c.exe);
  }
}

TEST(Settings, LongValuesAreKeptWhole) {
  const std::string longdir(5000, 'x');
  resolved_paths p = resolve_paths({longdir.c_str(), nullptr, longdir.c_str()});
  EXPECT_EQ(p.data, longdir + "/");
  EXPECT_EQ(p.exe, longdir);
}

TEST(Settings, MatrixDirectoryRule) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> dir;
  };
  // The row that is cut needs kTextLimit to be no more than 400, the length of its word.
  const Case cases[] = {
      {"empty text names none", "", std::nullopt},
      {"blanks name none", "   ", std::nullopt},
      {"tabs and line breaks name none", "\t \n\r\v\f", std::nullopt},
      {"a bare directory", "/data/mat/", "/data/mat/"},
      {"leading blanks and tabs skipped", " \t /data/mat/", "/data/mat/"},
      {"the first word only", "/data/mat/ old words", "/data/mat/"},
      {"a tab ends the word", "/a/\t/b/", "/a/"},
      {"a trailing carriage return is dropped", "/a/\r", "/a/"},
      {"quotes stay, a blank inside still ends the word", "'/my dir/'", "'/my"},
      {"no separator is added", "mats", "mats"},
      {"a word of the limit is kept", std::string(kTextLimit, 'd'), std::string(kTextLimit, 'd')},
      {"a longer word is cut to the limit", "  " + std::string(400, 'd') + " x",
       std::string(kTextLimit, 'd')},
  };
  for (const Case& c : cases) EXPECT_EQ(matrix_directory_in(c.text), c.dir) << c.name;
}
