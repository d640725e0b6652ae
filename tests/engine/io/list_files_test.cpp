#include <gtest/gtest.h>

#include "engine/core/list_files.h"

namespace {

TEST(FragmentList, PairsCommentsAndShortLines) {
  const std::string text = "* list\n50 132\n/*\n1 1\n*/\n28,78\n7\n\n1 2 3 4\n";
  fragment_list r = read_fragment_list_text(text, 5);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.lines, "50.000000 132.00000\n28.000000 78.000000\n1.0000000 2.0000000\n");
  r = read_fragment_list_text(text, 6);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(read_fragment_list_text(text, 0).lines, "");
  EXPECT_TRUE(read_fragment_list_text("", -3).complete);
  EXPECT_FALSE(read_fragment_list_text("", 1).complete);
}

TEST(FragmentList, LongLineCountsAsSeveral) {
  // 300 characters come in two pieces (254 + the rest): two of the n lines.
  std::string line = "1 2";
  line += std::string(297, ' ');
  const fragment_list r = read_fragment_list_text(line + "\n3 4\n", 2);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.lines, "1.0000000 2.0000000\n");
}

TEST(ChargeStateLine, PicksTheLine) {
  const std::string text = "* q\n1 2\n/*\n9\n*/\n3,,4 x\n";
  EXPECT_EQ(read_charge_state_line_text(text, 1), "1.0000000 2.0000000 \n");
  EXPECT_EQ(read_charge_state_line_text(text, 2), "3.0000000 0.0000000 4.0000000 0.0000000 \n");
  EXPECT_FALSE(read_charge_state_line_text(text, 3));
  EXPECT_FALSE(read_charge_state_line_text(text, 0));
  EXPECT_FALSE(read_charge_state_line_text("", 1));
}

}  // namespace
