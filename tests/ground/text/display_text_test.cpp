#include <gtest/gtest.h>

#include "ground/text/display_text.h"

// An input shown in its readable form gives the original bytes back while it
// is left as shown; whatever the user typed is taken as typed.
TEST(DisplayText, AnInputLeftAsShownGivesTheOriginalBytes) {
  struct {
    const char* original;
    const char* typed;
    const char* kept;
  } cases[] = {
      {"caf\xe9", "caf\xc3\xa9", "caf\xe9"},              // Latin-1, shown read as Latin-1
      {"\xff\xfe x", "\xc3\xbf\xc3\xbe x", "\xff\xfe x"},  // bytes that are never UTF-8
      {"a\tb", "a b", "a\tb"},                            // a control character shown as a blank
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},  // UTF-8 as it is
      {"caf\xe9", "cafe", "cafe"},                        // edited: as typed
      {"caf\xe9", "caf\xe9", "caf\xe9"},                  // typed bytes that happen to match
      {"", "", ""},
      {" ", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(kept_unless_edited(c.typed, c.original), c.kept) << c.original;
}
