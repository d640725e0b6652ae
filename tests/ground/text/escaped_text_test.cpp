// Escaped text of the canonical dumps, in each style the dumps use.
#include "ground/text/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(EscapedText, EveryByteInEachStyle) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  // In the first comparison nine \xNN escapes take 36 characters and \t and \n two each, which
  // makes 40.
  const std::string got = escaped_text(all);
  // Bytes 0..31 and 127..255 as \xNN, except the three named ones.
  EXPECT_EQ(got.substr(0, 40), "\\x00\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\t\\n");
  EXPECT_NE(got.find("\\x0c\\r\\x0e"), std::string::npos);
  EXPECT_NE(got.find(" !\\\"#$"), std::string::npos);
  EXPECT_NE(got.find("[\\\\]"), std::string::npos);
  EXPECT_NE(got.find("}~\\x7f\\x80"), std::string::npos);
  EXPECT_EQ(got.substr(got.size() - 8), "\\xfe\\xff");
}

TEST(EscapedText, Styles) {
  // The length of 14 is given because the text holds a NUL, where the conversion from a plain
  // literal would stop.
  const std::string s = std::string("a\"b\\c\nd\re\tf\0g\xe9", 14);
  EXPECT_EQ(escaped_text(s), "a\\\"b\\\\c\\nd\\re\\tf\\x00g\\xe9");
  // named lists the control characters that keep a short form; the others go to hex. The backslash
  // stays doubled even with named empty or quote off.
  EXPECT_EQ(escaped_text(s, {.named = "\n"}), "a\\\"b\\\\c\\nd\\x0de\\x09f\\x00g\\xe9");
  EXPECT_EQ(escaped_text(s, {.named = "\n", .quote = false}), "a\"b\\\\c\\nd\\x0de\\x09f\\x00g\\xe9");
  EXPECT_EQ(escaped_text(s, {.named = ""}), "a\\\"b\\\\c\\x0ad\\x0de\\x09f\\x00g\\xe9");
  std::string out = "<";
  append_escaped(out, "x\ny");
  EXPECT_EQ(out, "<x\\ny");
  EXPECT_EQ(escaped_text(""), "");
}
