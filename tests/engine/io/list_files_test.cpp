/*
 * Checks two readers of list text: one collects the first two values from n lines, the other
 * returns all values of one chosen line. Both leave comments out of the count and take an overlong
 * line as several. Too few lines clear complete in the first and yield no result in the second.
 */
#include <gtest/gtest.h>

#include "engine/core/list_files.h"

namespace {

TEST(FragmentList, PairsCommentsAndShortLines) {
  const std::string text = "* list\n50 132\n/*\n1 1\n*/\n28,78\n7\n\n1 2 3 4\n";
  // Five lines count here: 50 132, then 28,78, the lone 7, the blank line and 1 2 3 4. The 7 and
  // the blank use up a line but add no pair, so asking for 6 falls short.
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
  // The gap between the commas and the x each give a zero.
  EXPECT_EQ(read_charge_state_line_text(text, 2), "3.0000000 0.0000000 4.0000000 0.0000000 \n");
  EXPECT_FALSE(read_charge_state_line_text(text, 3));
  EXPECT_FALSE(read_charge_state_line_text(text, 0));
  EXPECT_FALSE(read_charge_state_line_text("", 1));
}

// Lines read in pieces, and values beyond the 80 a line gives, are told
// with the file's own line numbers; what is read stays as it was.
TEST(ListFiles, LinesInPiecesAndDroppedValuesAreTold) {
  const std::string pieces = ": line longer than 254 characters, read in pieces, each taken as a line of its own\n";
  const std::string long_line = "1 2" + std::string(297, ' ') + "\n";
  fragment_list f = read_fragment_list_text("* c\n" + long_line + "3 4\n", 2);
  EXPECT_EQ(f.lines, "1.0000000 2.0000000\n");
  EXPECT_EQ(f.diagnostics, list_diagnostics{"2" + pieces});
  // The rest of a long comment line is a line of the list.
  f = read_fragment_list_text("*" + std::string(300, 'c') + "\n5 6\n", 2);
  EXPECT_EQ(f.diagnostics, list_diagnostics{"1" + pieces});
  // 253 blanks and the newline make 254 characters, still one piece.
  EXPECT_TRUE(read_fragment_list_text("1 2\n" + std::string(253, ' ') + "\n", 2).diagnostics.empty());

  std::string values;
  // Two characters per value: 200 in all, too short to be cut into pieces, and the first 160 hold
  // exactly 80 values.
  for (int i = 1; i <= 100; ++i) values += std::to_string(i % 10) + " ";
  struct test_case {
    const char* what;
    std::string text;
    // Counts list lines from 1, pieces included, so the 7 after long_line is number 3; diagnostics
    // give the file's line instead.
    int line_no;
    list_diagnostics told;
  };
  const std::vector<test_case> cases = {
      {"whole lines", "1 2\n3 4\n", 2, {}},
      {"a skipped line in pieces", long_line + "7\n", 3, {"1" + pieces}},
      {"the chosen line in pieces", long_line, 1, {"1" + pieces}},
      {"more values than are read", "*\n" + values + "\n", 1,
       {"2: more than 80 values, only the first 80 were read\n"}},
      {"eighty values", values.substr(0, 160) + "\n", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list_diagnostics told;
    EXPECT_TRUE(read_charge_state_line_text(c.text, c.line_no, &told));
    EXPECT_EQ(told, c.told);
  }
}

}  // namespace
