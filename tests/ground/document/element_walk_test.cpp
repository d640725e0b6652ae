// The one walk over the element rows under each named policy, over the same
// tricky rows: a keyword that only begins with "*/", "end" inside a block, a
// "/*" inside a block, enabled markers, disabled rows and a row without an
// enable cell.
#include <gtest/gtest.h>

#include <string>

#include "ground/document/element_walk.h"

namespace {

memory_table tricky_rows() {
  memory_table t;
  auto add = [&](const char* key, const char* enable) {
    row_cells r;
    r[COL_KEYWORD] = key;
    if (enable) r[COL_ENABLE] = enable;
    t.insert_row(t.size(), r);
  };
  add("beam", "yes");   // 0
  add("/*", "no");      // 1  opens
  add("drift", "yes");  // 2
  add("/*", "yes");     // 3  a "/*" inside the block
  add("end", "yes");    // 4  "end" inside the block
  add("*/x", "no");     // 5  begins with "*/"
  add("drift", "yes");  // 6
  add("*/", "no");      // 7  closes
  add("/*", "yes");     // 8  an enabled "/*" outside a block
  add("drift", "no");   // 9
  add("save", "yes");   // 10
  add("*/", "yes");     // 11 an enabled "*/"
  add("end", "yes");    // 12 the live "end"
  add("drift", "yes");  // 13
  add("/*", nullptr);   // 14 no enable cell
  add("drift", "yes");  // 15
  return t;
}

// One letter a row: L live, d disabled, b in a block, e after the end; then
// "(" when it opens a block, ")" when it closes one.
std::string trace(const row_table& t, const walk_policy& p, int* stopped = nullptr) {
  std::string s;
  element_walk w(t, p);
  int expected_row = 0;
  for (const walk_row& r : w) {
    EXPECT_EQ(r.row, expected_row++) << p.name;
    if (!s.empty()) s += ' ';
    s += r.after_end ? 'e' : r.in_block ? 'b' : r.enabled ? 'L' : 'd';
    if (r.opens_block) s += '(';
    if (r.closes_block) s += ')';
  }
  if (stopped) *stopped = w.stopped_at();
  return s;
}

struct policy_case {
  const walk_policy* policy;
  const char* rows;
  int stopped_at;
};

}  // namespace

TEST(ElementWalk, EachPolicyOverTheSameTrickyRows) {
  const policy_case cases[] = {
      // Ends a block on "*/x"; a live "end" grays every row after it; a row
      // without an enable cell is no marker.
      {&walk_policies::colouring, "L d( b b( b b) L d) L d L L L e e e", 16},
      // Stops before the first live "end"; "*/x" closes nothing.
      {&walk_policies::total_length, "L d( b b( b b b b) L d L L", 12},
      {&walk_policies::drawing, "L d( b b( b b b b) L d L L", 12},
      // Every "/*" and "*/" row switches the block, enabled or not; "end"
      // is a row like the others.
      {&walk_policies::engine_input, "L d( b b( b b b b) L( b b b) L L d( b", 16},
      // Markers only in rows that do not count; "end" is a row like the others.
      {&walk_policies::tuning_input, "L d( b b( b b b b) L d L L L L d( b", 16},
  };
  const memory_table t = tricky_rows();
  ASSERT_EQ(std::size(cases), all_walk_policies().size());
  for (const policy_case& c : cases) {
    int stopped = -1;
    EXPECT_EQ(trace(t, *c.policy, &stopped), c.rows) << c.policy->name;
    EXPECT_EQ(stopped, c.stopped_at) << c.policy->name;
  }
}

TEST(ElementWalk, PoliciesHaveNamesOfTheirOwn) {
  const auto all = all_walk_policies();
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_STRNE(all[i]->name, all[j]->name);
}

TEST(ElementWalk, LimitAndEmptyTable) {
  const memory_table t = tricky_rows();
  int stopped = -1;
  element_walk w(t, walk_policies::engine_input, 3);
  int n = 0;
  for (const walk_row& r : w) n += r.row >= 0;
  EXPECT_EQ(n, 3);
  EXPECT_EQ(w.stopped_at(), 3);
  element_walk none(t, walk_policies::colouring, -1);
  EXPECT_TRUE(none.begin() == none.end());
  EXPECT_EQ(none.stopped_at(), 0);
  const memory_table empty;
  EXPECT_EQ(trace(empty, walk_policies::colouring, &stopped), "");
  EXPECT_EQ(stopped, 0);
}

// The rows a walk gives are read when it comes to them: a client may change
// a later row on its way.
TEST(ElementWalk, ReadsEachRowWhenItComesToIt) {
  memory_table t = tricky_rows();
  std::string keys;
  for (const walk_row& r : element_walk(t, walk_policies::total_length)) {
    if (r.row == 0) t.set_text(1, COL_KEYWORD, "drift");
    keys += r.keyword + " ";
    if (r.row == 2) break;
  }
  EXPECT_EQ(keys, "beam drift drift ");
}
