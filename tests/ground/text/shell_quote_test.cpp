#include "ground/text/shell_quote.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using namespace std::string_literals;

// Words the list-mode commands pass: safe words stay as they are.
TEST(ShellQuote, WhenNeededLeavesSafeWordsAlone) {
  const std::pair<std::string, std::string> words[] = {
      {"kolvar-work.ps", "kolvar-work.ps"},
      {"/tmp/a_b/c.d+e,f:g@h%i=j", "/tmp/a_b/c.d+e,f:g@h%i=j"},
      {"", "''"},
      {"a b", "'a b'"},
      {"it's", "'it'\\''s'"},
      {"$(rm -rf x)", "'$(rm -rf x)'"},
      {"a\0b"s, "'a\0b'"s},
  };
  for (const auto& [in, out] : words) EXPECT_EQ(out, shell_quote(in)) << in;
}

// The engine command quotes every word, safe or not.
TEST(ShellQuote, AlwaysQuotesEveryWord) {
  const std::pair<std::string, std::string> words[] = {
      {"KOLVAR", "'KOLVAR'"},
      {"", "''"},
      {"my work", "'my work'"},
      {"it's", "'it'\\''s'"},
      {"a;b$c", "'a;b$c'"},
  };
  for (const auto& [in, out] : words) EXPECT_EQ(out, shell_quote(in, shell_quoting::always)) << in;
}

}  // namespace
