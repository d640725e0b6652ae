// The one walk over the element rows: each row with its keyword, whether it
// is enabled, whether it lies inside a "/*" .. "*/" block and whether it
// comes after the end of the beam line. How "/*", "*/" and "end" rows count
// differs between the walk's clients on purpose; each client names its
// policy, and the policies are a table (walk_policies below).
#pragma once

#include <span>
#include <string>

#include "ground/document/rowtable.h"

// Which rows open and close blocks.
enum class marker_rows {
  not_live,  // only rows that do not count anyway (disabled, in a block, after the end)
  any,       // every "/*" and "*/" row, enabled or not
};

// Which keywords close a block.
enum class block_end_match {
  exact,   // "*/" alone
  prefix,  // any keyword that begins with "*/"
};

// What a live "end" row does.
enum class end_rule {
  ignored,      // nothing: it is a row like the others
  stops_walk,   // the walk ends before it
  marks_after,  // it is visited; every row after it is after_end
};

struct walk_policy {
  const char* name;
  marker_rows markers;
  block_end_match block_end;
  end_rule end;
  // A row whose enable cell is no text cell opens and closes no block.
  bool markers_need_enable_cell;
};

namespace walk_policies {
// The list's colours: gray rows are disabled, in a block or after the end.
inline constexpr walk_policy colouring{"colouring", marker_rows::not_live, block_end_match::prefix,
                                       end_rule::marks_after, true};
// The total length and the drawing: the beam line up to its first live "end".
inline constexpr walk_policy total_length{"total length", marker_rows::not_live,
                                          block_end_match::exact, end_rule::stops_walk, false};
inline constexpr walk_policy drawing{"drawing", marker_rows::not_live, block_end_match::exact,
                                     end_rule::stops_walk, false};
// The engine input file: every marker row writes its comment line and
// switches the block, whatever its enable cell says; the engine itself
// stops at "end".
inline constexpr walk_policy engine_input{"engine input", marker_rows::any, block_end_match::exact,
                                          end_rule::ignored, false};
// The tuning file: markers count in rows that do not count otherwise.
inline constexpr walk_policy tuning_input{"tuning input", marker_rows::not_live,
                                          block_end_match::exact, end_rule::ignored, false};
}  // namespace walk_policies

// Every named policy, for the tests.
std::span<const walk_policy* const> all_walk_policies();

struct walk_row {
  int row = 0;
  std::string keyword;           // column 0
  bool enabled = false;          // column 3 begins with 'y'
  bool has_enable_cell = false;  // column 3 is a text cell
  bool in_block = false;         // an earlier row opened a block that is still open
  bool after_end = false;        // a live "end" came before (end_rule::marks_after)
  bool opens_block = false;      // this row opens a block for the rows after it
  bool closes_block = false;     // this row closes the block for the rows after it
  // Counts as an element: enabled, outside blocks, before the end.
  bool live() const { return enabled && !in_block && !after_end; }
};

// A single pass over the rows 0 .. element_row_count (at most limit rows):
//   for (const walk_row& r : element_walk(t, walk_policies::drawing)) ...
// The cells of a row are read when the walk comes to it, so a client may
// change the rows it has been given.
class element_walk {
 public:
  element_walk(const row_table& t, const walk_policy& p, int limit = kMaxRows);

  class iterator {
   public:
    const walk_row& operator*() const { return w_->row_; }
    const walk_row* operator->() const { return &w_->row_; }
    iterator& operator++() {
      w_->advance();
      return *this;
    }
    // A single pass: every iterator not at the end stands on the same row.
    bool operator==(const iterator& o) const { return at_end() == o.at_end(); }

   private:
    friend class element_walk;
    explicit iterator(element_walk* w) : w_(w) {}
    bool at_end() const { return w_ == nullptr || w_->done_; }
    element_walk* w_;
  };
  iterator begin();
  iterator end() { return iterator(nullptr); }

  // Index of the first row the walk did not give: where it stopped at a
  // live "end", or the number of rows it walked.
  int stopped_at() const { return next_; }

 private:
  void advance();

  const row_table& t_;
  walk_policy p_;
  int count_;
  int next_ = 0;
  bool started_ = false;
  bool done_ = false;
  bool in_block_ = false;
  bool after_end_ = false;
  walk_row row_;
};
