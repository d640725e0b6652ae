// The project-file reader over arbitrary bytes (overlong lines, missing
// fields, more than 50 cells, NULs): no crash, rows and ids as the reader
// promises, and what it read saves and reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ground/document/project_file.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// A field as the writer puts it into the file.
std::string saved_form(const std::optional<std::string>& cell) {
  if (!cell || cell->empty()) return " ";
  std::string s = *cell;
  for (char& c : s)
    if (c == '\t' || c == '\n') c = ' ';
  return s;
}

std::string saved_name(const std::string& name) {
  if (name.empty()) return name;  // listed after the names, read back empty
  std::string s = saved_form(name);
  if (s[0] == '\r') s[0] = ' ';
  return s;
}

bool lines_fit(const std::string& text) {
  for (std::size_t a = 0; a < text.size();) {
    std::size_t b = text.find('\n', a);
    if (b == std::string::npos) b = text.size() - 1;
    if (b - a + 1 > kProjectPieceLimit) return false;
    a = b + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const section_array start = default_sections();
  const project_data p = read_project_text(text, start);

  check(p.lines <= kProjectLineLimit);
  check(p.rows.size() <= static_cast<std::size_t>(p.lines));
  if (p.rest_not_read || !p.split_lines.empty()) check(!p.diagnostics.empty());
  for (std::size_t r = 0; r < p.rows.size(); ++r) {
    check(p.rows[r][COL_KEYWORD].has_value() && !p.rows[r][COL_KEYWORD]->empty());
    check(*p.rows[r][COL_ID] == std::to_string(r + 1));
  }
  for (const auto& s : p.sections) check(s.name.size() <= kTextLimit);
  dump_project(p);

  // Save and open again.
  memory_table t;
  for (const auto& r : p.rows) t.insert_row(t.size(), r);
  const std::string saved = project_text(p.sections, t);
  // Rows beyond the line limit, or lines longer than a piece, do not come
  // back whole; the reader says so in the first case.
  if (p.rows.size() + 2 > static_cast<std::size_t>(kProjectLineLimit) || !lines_fit(saved))
    return 0;
  const project_data q = read_project_text(saved, start);
  // What is saved is read whole (cut names and directories are told again).
  check(!q.rest_not_read && q.split_lines.empty());
  check(q.rows.size() == p.rows.size());
  for (std::size_t r = 0; r < p.rows.size(); ++r)
    for (int c = 0; c < kColumns; ++c) check(q.rows[r][c] && *q.rows[r][c] == saved_form(p.rows[r][c]));
  for (int i = 0; i < kSections; ++i) {
    check(q.sections[i].name == saved_name(p.sections[i].name));
    check(q.sections[i].q == p.sections[i].q);
    check(real_text(q.sections[i].a) == real_text(p.sections[i].a));
    check(real_text(q.sections[i].e) == real_text(p.sections[i].e));
    check(real_text(q.sections[i].brho) == real_text(p.sections[i].brho));
  }
  check(q.matrix_dirname == p.matrix_dirname);
  memory_table t2;
  for (const auto& r : q.rows) t2.insert_row(t2.size(), r);
  check(project_text(q.sections, t2) == saved);
  return 0;
}
