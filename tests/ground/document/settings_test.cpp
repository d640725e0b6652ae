#include <gtest/gtest.h>

#include "ground/document/settings.h"

TEST(Settings, PathsFromTheEnvironment) {
  struct Case {
    environment_values env;
    const char* data;
    const char* exe;
  };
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
