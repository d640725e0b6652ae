#include "engine/core/tuning_writer.h"

#include <cstdio>
#include <cstring>

#include "ground/document/element_walk.h"
#include "editors/core/element_columns.h"
#include "engine/core/input_blocks.h"
#include "engine/core/input_writer.h"

// What an enabled row outside a comment block gives in the tuning file.
struct tuning_rule {
  const char* keyword;
  bool block;             // its block as the calculation writes it (tuning forms)
  bool opens_section;     // changes the energy: the next matrix row opens a section
  bool numbered = false;  // a matrix row: no block, numbered into its section
};

namespace {

// Keywords not listed write nothing and open no section.
constexpr tuning_rule kRules[] = {
    {"end", true, false},
    {"beam", true, false},
    {"drift-in-gas", true, true},
    {"target", true, true},
    {"reaction-target", true, true},
    {"wedge", true, true},
    {"matter", true, true},
    {"call", true, true},
    {"focus", false, true},
    {"cooler", false, true},
    {"matrixfile", true, false},
    {"velto", true, false},
    {"epax", true, false},
    {"read", true, false},
    {"randomize", true, false},
    {"matrix", false, false, true},
};

const tuning_rule* rule_of(const std::string& keyword) {
  for (const tuning_rule& r : kRules)
    if (keyword == r.keyword) return &r;
  return nullptr;
}

std::string expected_values_line(int section) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "EXPECTED-VALUES %02d\n", section);
  return buf;
}

}  // namespace

tuning_input_write write_tuning_input(row_table& t, std::string& out, std::string& matrix_dir) {
  tuning_input_write r;
  r.rows_left_out = element_rows_beyond_limit(t);
  block_state st;
  st.tuning = true;
  st.matrix_dir = matrix_dir;
  // Every way out hands the prefix back.
  struct give_back {
    std::string& to;
    const std::string& from;
    ~give_back() { to = from; }
  } back{matrix_dir, st.matrix_dir};
  int section_no = -1;         // the section now open; none yet
  int flag_same_section = -1;  // non-zero: the next matrix row opens a section
  for (const walk_row& w : element_walk(t, walk_policies::tuning_input)) {
    const int row = w.row;
    if (row == 0) {
      write_title_line(t, out);
      out += "OPTION LISTMODE none\n";
    }
    // Comment markers count only in their usual, disabled rows.
    if (!w.live()) continue;
    const tuning_rule* rule = rule_of(w.keyword);
    if (!rule) continue;
    if (rule->numbered) {
      if (flag_same_section != 0) {
        if (section_no + 1 >= kTuningSections) {
          r.too_many_sections = true;
          r.log.push_back("number of sections is greater than " + std::to_string(kTuningSections) + ".");
          out += "END\n";
          r.rows_left_out = 0;  // the engine stops here, before any row left out
          return r;
        }
        ++section_no;
        r.sections = section_no + 1;
        out += expected_values_line(section_no);
        flag_same_section = 0;
      }
      t.set_text(row, cols::matrix::section, std::to_string(section_no));
      continue;
    }
    if (rule->block && write_row_block(t, row, true, out, st) == block_result::error) {
      // None of the tuning's blocks can fail; should one, it ends the write
      // as in the calculation.
      r.ok = false;
      r.log.push_back(st.error);
      return r;
    }
    // The engine reads no further than this "END": the rows beyond the
    // limit would come after it and lose nothing by being left out.
    if (w.keyword == "end") r.rows_left_out = 0;
    if (rule->opens_section && section_no >= 0) ++flag_same_section;
  }
  return r;
}

const tuning_rule* tuning_rule_of(const std::string& keyword) { return rule_of(keyword); }

tuning_input_write write_tuning_input_file(row_table& t, const std::string& base,
                                           std::string& matrix_dir) {
  const std::string path = engine_input_file_name(base);
  std::string text;
  tuning_input_write r = write_tuning_input(t, text, matrix_dir);
  r.log.insert(r.log.begin(), "kolvar input filename:" + path + "\n");
  std::string message;
  if (!save_engine_input(path, text, message)) {
    r.ok = false;
    r.log.push_back(message);
  }
  return r;
}
