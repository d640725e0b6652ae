#include "engine/core/list_files.h"

#include <cstdio>

#include "ground/document/sections.h"
#include "ground/text/tokenize.h"

namespace {

std::string real_token(const char* token) { return real_text(decimal_value(token)); }

// fmemopen does not take an empty buffer everywhere; a read of nothing is
// just the end of the file.
struct memory_file {
  FILE* fp = nullptr;
  std::string copy;
  explicit memory_file(std::string_view text) : copy(text) {
    if (!copy.empty()) fp = fmemopen(copy.data(), copy.size(), "r");
  }
  ~memory_file() {
    if (fp) std::fclose(fp);
  }
};

}  // namespace

fragment_list read_fragment_list(FILE* fp, int n) {
  fragment_list r;
  char line[kListLineLimit];
  char* arg[kMaxParams];
  for (int i = 0; i < n; ++i) {
    if (!fp || !ryl_getline(line, kListLineLimit, fp)) {
      r.complete = false;
      return r;
    }
    if (getparam(line, arg) >= 2) r.lines += real_token(arg[0]) + " " + real_token(arg[1]) + "\n";
  }
  return r;
}

fragment_list read_fragment_list_text(std::string_view text, int n) {
  memory_file f(text);
  return read_fragment_list(f.fp, n);
}

std::optional<std::string> read_charge_state_line(FILE* fp, int line_no) {
  if (line_no < 1 || !fp) return std::nullopt;
  char line[kListLineLimit];
  for (int i = 1; i <= line_no; ++i)
    if (!ryl_getline(line, kListLineLimit, fp)) return std::nullopt;
  char* arg[kMaxParams];
  const int n = getparam(line, arg);
  std::string r;
  for (int i = 0; i < n; ++i) r += real_token(arg[i]) + " ";
  // The line ends here; a blank after the break, as older writers put it,
  // would push comment markers on the next line out of column 1.
  r += "\n";
  return r;
}

std::optional<std::string> read_charge_state_line_text(std::string_view text, int line_no) {
  memory_file f(text);
  return read_charge_state_line(f.fp, line_no);
}
