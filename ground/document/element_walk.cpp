/*
 * Steps through the element rows one at a time, carrying the block and after-end state forward.
 * begin() loads the first row and each ++ loads another through advance(), which overwrites the
 * one row_ that the iterators refer to. The count is fixed at construction.
 */
#include "ground/document/element_walk.h"

#include <algorithm>

std::span<const walk_policy* const> all_walk_policies() {
  static const walk_policy* const all[] = {&walk_policies::colouring, &walk_policies::total_length,
                                           &walk_policies::drawing, &walk_policies::engine_input,
                                           &walk_policies::tuning_input};
  return all;
}

element_walk::element_walk(const row_table& t, const walk_policy& p, int limit)
    : t_(t), p_(p), count_(std::min(element_row_count(t), std::max(limit, 0))) {}

element_walk::iterator element_walk::begin() {
  // A repeated begin() stays on the current row instead of skipping one.
  if (!started_) {
    started_ = true;
    advance();
  }
  return iterator(this);
}

void element_walk::advance() {
  if (done_) return;
  if (next_ >= count_) {
    done_ = true;
    return;
  }
  walk_row r;
  r.row = next_;
  r.keyword = cell_or_empty(t_, next_, COL_KEYWORD);
  r.has_enable_cell = t_.text(next_, COL_ENABLE) != nullptr;
  r.enabled = row_enabled(t_, next_);
  r.in_block = in_block_;
  r.after_end = after_end_;
  const bool is_end = r.live() && r.keyword == "end";
  if (is_end && p_.end == end_rule::stops_walk) {
    done_ = true;  // stopped_at() names the "end" row
    return;
  }
  const bool marker_row = (p_.markers == marker_rows::any || !r.live()) &&
                          (r.has_enable_cell || !p_.markers_need_enable_cell);
  if (marker_row) {
    r.opens_block = r.keyword == "/*";
    r.closes_block = p_.block_end == block_end_match::prefix ? r.keyword.compare(0, 2, "*/") == 0
                                                             : r.keyword == "*/";
  }
  if (r.opens_block) in_block_ = true;
  if (r.closes_block) in_block_ = false;
  // Set after r took its copy, so the "end" row itself stays live.
  if (is_end && p_.end == end_rule::marks_after) after_end_ = true;
  row_ = std::move(r);
  ++next_;
}
