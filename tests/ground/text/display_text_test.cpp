#include <gtest/gtest.h>

#include "ground/text/display_text.h"

// The readable form of a cell's bytes: UTF-8 as it is, anything else read as
// Latin-1, control characters as blanks.
TEST(DisplayText, ReadableFormOfTheBytes) {
  struct {
    const char* original;
    const char* shown;
  } cases[] = {
      {"caf\xe9", "caf\xc3\xa9"},              // Latin-1, read as Latin-1
      {"\xff\xfe x", "\xc3\xbf\xc3\xbe x"},  // bytes that are never UTF-8
      {"a\tb", "a b"},                          // a control character shown as a blank
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},  // UTF-8 as it is
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(printable_utf8(c.original), c.shown) << c.original;
}
