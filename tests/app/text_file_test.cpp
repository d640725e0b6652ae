// Reading a whole file: every byte, the size limit, and files that cannot be
// opened or read.
#include "app/core/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/files.h"

// The read goes into a string that already holds text and must replace it, not append to it. The
// text and binary readers are compared with the same file, so both have to return the bytes
// unchanged.
TEST(TextFile, ReadsEveryByte) {
  const temp_dir d;
  std::string big(200000, 'x');
  // 97 shares no factor with 256, so the planted bytes run through all 256 values, zero and line
  // ends included.
  for (std::size_t i = 0; i < big.size(); i += 97) big[i] = static_cast<char>(i % 256);
  write_file(d.file("big"), big);
  std::string text = "old";
  ASSERT_TRUE(read_text_file(d.file("big"), text));
  EXPECT_EQ(text, big);
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(read_binary_file(d.file("big"), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);

  // text still holds 200000 bytes here, so an empty file has to clear it and still count as
  // success.
  write_file(d.file("empty"), "");
  ASSERT_TRUE(read_text_file(d.file("empty"), text));
  EXPECT_EQ(text, "");
}

TEST(TextFile, StopsAtTheLimit) {
  const temp_dir d;
  const std::string big(70000, 'y');
  write_file(d.file("big"), big);
  std::string text;
  // Cutting the file short is not a failure: with 70000 bytes, a limit of 69999 drops the last one
  // and 70001 changes nothing.
  for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{69999},
                            std::size_t{70000}, std::size_t{70001}}) {
    ASSERT_TRUE(read_text_file(d.file("big"), text, limit));
    EXPECT_EQ(text.size(), std::min(limit, big.size())) << limit;
  }
}

TEST(TextFile, MissingFileLeavesTheTextAsItWas) {
  const temp_dir d;
  std::string text = "kept";
  EXPECT_FALSE(read_text_file(d.file("missing"), text));
  EXPECT_EQ(text, "kept");
  std::vector<unsigned char> bytes = {1, 2};
  EXPECT_FALSE(read_binary_file(d.file("missing"), bytes));
  EXPECT_EQ(bytes.size(), 2u);
}

TEST(TextFile, DirectoryOpensAndReadsAsEmpty) {
  const temp_dir d;
  std::string text = "old";
  EXPECT_TRUE(read_text_file(d.path.string(), text));
  EXPECT_EQ(text, "");
}
