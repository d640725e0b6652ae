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

// Reads the next line as ryl_getline does; a line that comes in pieces is
// told once, at the first of its pieces returned.
struct list_reader {
  FILE* fp;
  list_diagnostics* diagnostics;
  line_trace trace = {};
  int told = 0;  // the last line told
  char line[kListLineLimit] = {};

  bool next() {
    if (!fp || !ryl_getline(line, kListLineLimit, fp, &trace)) return false;
    if ((trace.cut || trace.continued) && trace.line != told && diagnostics) {
      told = trace.line;
      diagnostics->push_back(std::to_string(trace.line) + ": line longer than " +
                             std::to_string(kListLineLimit - 1) +
                             " characters, read in pieces, each taken as a line of its own\n");
    }
    return true;
  }
};

}  // namespace

fragment_list read_fragment_list(FILE* fp, int n) {
  fragment_list r;
  list_reader in{fp, &r.diagnostics};
  char* arg[kMaxParams];
  for (int i = 0; i < n; ++i) {
    if (!in.next()) {
      r.complete = false;
      return r;
    }
    if (getparam(in.line, arg) >= 2) r.lines += real_token(arg[0]) + " " + real_token(arg[1]) + "\n";
  }
  return r;
}

fragment_list read_fragment_list_text(std::string_view text, int n) {
  memory_file f(text);
  return read_fragment_list(f.fp, n);
}

std::optional<std::string> read_charge_state_line(FILE* fp, int line_no,
                                                  list_diagnostics* diagnostics) {
  if (line_no < 1 || !fp) return std::nullopt;
  list_reader in{fp, diagnostics};
  for (int i = 1; i <= line_no; ++i)
    if (!in.next()) return std::nullopt;
  char* arg[kMaxParams];
  bool more = false;
  const int n = getparam(in.line, arg, kMaxParams, &more);
  if (more && diagnostics)
    diagnostics->push_back(std::to_string(in.trace.line) + ": more than " + std::to_string(kMaxParams) +
                           " values, only the first " + std::to_string(kMaxParams) + " were read\n");
  std::string r;
  for (int i = 0; i < n; ++i) r += real_token(arg[i]) + " ";
  // The line ends here; a blank after the break, as older writers put it,
  // would push comment markers on the next line out of column 1.
  r += "\n";
  return r;
}

std::optional<std::string> read_charge_state_line_text(std::string_view text, int line_no,
                                                       list_diagnostics* diagnostics) {
  memory_file f(text);
  return read_charge_state_line(f.fp, line_no, diagnostics);
}
