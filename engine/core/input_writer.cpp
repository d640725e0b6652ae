/*
 * Builds the engine input text in memory in one pass over the element rows and then saves it under
 * the work name. One block_state lives for the whole pass, which is how a setting made by one row
 * reaches the rows after it. The result gathers the log, the sum of LENGTH and the rows left out.
 * The file variant puts the path first in the log and saves the text even if the pass ended early,
 * so ok can be false for either reason.
 */
#include "engine/core/input_writer.h"

#include <cstdio>
#include <cstring>

#include "ground/document/project_file.h"
#include "ground/text/text_file.h"
#include "ground/document/element_walk.h"
#include "editors/core/element_columns.h"
#include "engine/core/input_blocks.h"
#include "nucdata/sirema.h"

namespace {

// Cells that are empty or a single blank are the editors' "no text".
bool has_comment_text(const char* s) { return s && *s && std::strcmp(s, " ") != 0; }

// Codes of a comment line's first three characters as signed bytes; a
// position past the end of the text counts as 0.
std::string comment_codes(const char* s) {
  int code[3] = {0, 0, 0};
  for (int i = 0, end = 0; i < 3; ++i) {
    // Once end is set, s is not read again, as bytes past the terminator may lie outside the text.
    // "ab" gives "61 62 0"; the byte E4 is negative as a signed char and gives "ffffffe4".
    if (!end && s[i] == '\0') end = 1;
    if (!end) code[i] = static_cast<signed char>(s[i]);
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%x %x %x\n", static_cast<unsigned>(code[0]),
                static_cast<unsigned>(code[1]), static_cast<unsigned>(code[2]));
  return buf;
}

void write_comment_line(const char* s, std::string& out) {
  if (has_comment_text(s)) out += "*" + engine_line_text(s) + "\n";
}

}  // namespace

std::string engine_input_file_name(const std::string& base) { return base + ".in"; }

bool write_title_line(row_table& t, std::string& out) {
  if (element_row_count(t) == 0) return false;
  const char* key = t.text(0, COL_KEYWORD);
  if (std::strcmp(key, "KOLVAR") != 0) {
    out += "*KOLVAR:\n";
    return false;
  }
  out += "*KOLVAR: " + engine_line_text(cell_or_empty(t, 0, COL_NAME)) + "\n";
  // Just the first character changes, so "yes" becomes "nes"; an empty text becomes "n".
  std::string enable = cell_or_empty(t, 0, COL_ENABLE);
  if (enable.empty())
    enable = "n";
  else
    enable[0] = 'n';
  t.set_text(0, COL_ENABLE, enable);
  return true;
}

engine_input_write write_engine_input(row_table& t, const section_array& sections, std::string& out,
                                      std::string& matrix_dir) {
  engine_input_write r;
  r.rows_left_out = element_rows_beyond_limit(t);
  block_state st;
  st.sections = &sections;
  st.matrix_dir = matrix_dir;
  for (const walk_row& w : element_walk(t, walk_policies::engine_input)) {
    const int row = w.row;
    // The title comes before the row's own output. A KOLVAR header row then goes through
    // write_row_block like any other, finds no block there and adds nothing more.
    if (row == 0) write_title_line(t, out);
    const std::string& key = w.keyword;
    if (key == "*") {
      write_comment_line(t.text(row, COL_NAME), out);
      for (int k = 0; k < cols::comment::lines; ++k) {
        const char* s = t.text(row, cols::comment::line(k));
        if (!has_comment_text(s)) continue;
        write_comment_line(s, out);
        r.log.push_back(comment_codes(s));
      }
    } else if (w.opens_block || w.closes_block) {
      write_comment_line(t.text(row, COL_NAME), out);
    } else {
      const bool enabled = w.enabled && !w.in_block;
      const block_result b = write_row_block(t, row, enabled, out, st);
      // Notes are moved before the error check, so they precede the error line in the log, and
      // then cleared so that the next row does not repeat them.
      r.log.insert(r.log.end(), st.notes.begin(), st.notes.end());
      st.notes.clear();
      if (b == block_result::error) {
        r.ok = false;
        r.log.push_back(st.error);
        // The prefix is handed back on this exit as well as on the normal one.
        matrix_dir = st.matrix_dir;
        return r;
      }
      // The engine reads no further than this "END": the rows beyond the
      // limit would come after it and lose nothing by being left out.
      if (enabled && key == "end") r.rows_left_out = 0;
    }
    // After the block: a LENGTH it has just derived counts with its new value.
    r.total_length += decimal_value(t.text(row, COL_LENGTH));
  }
  matrix_dir = st.matrix_dir;
  return r;
}

bool save_engine_input(const std::string& path, std::string_view text, std::string& message) {
  const save_result s = save_project_file(path, text);
  if (s.status == save_status::ok) return true;
  message = "ERROR: cannot write file:" + path + " (" + file_status{s.error, s.refused}.reason() + ")\n";
  return false;
}

engine_input_write write_engine_input_file(row_table& t, const section_array& sections,
                                           const std::string& base, std::string& matrix_dir) {
  const std::string path = engine_input_file_name(base);
  std::string text;
  engine_input_write r = write_engine_input(t, sections, text, matrix_dir);
  r.log.insert(r.log.begin(), "KOLVAR input file:" + path + "\n");
  std::string message;
  // Saving can turn ok to false but does not set it back to true after a failed pass.
  if (!save_engine_input(path, text, message)) {
    r.ok = false;
    r.log.push_back(message);
  }
  return r;
}
