// rirerav-dump project|import|listmode|hbook FILE
//
// Prints what one of the program's readers makes of a file, as the canonical
// text that the tests' golden files hold: a project file (.zub), an engine
// input file as Import reads it, a list-mode file (.asc) as the default
// one-dimensional plot of all fragments draws it, or an HBOOK file with
// every directory walked.
//
// Exit status: 0 the reader took the file without a word, 1 it complained
// (diagnostics, problems or library messages; the text is printed all the
// same), 2 the file could not be read or the command line is wrong.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/import.h"
#include "ground/document/project_file.h"
#include "ground/document/sections.h"
#include "ground/draw/record_device.h"
#include "ground/text/text_file.h"
#include "plots/histo/cernlib.h"
#include "plots/histo/hbook_reader.h"
#include "plots/histo/listmode.h"

namespace {

// The histogram memory the plot windows declare.
constexpr int kHistogramWords = 500000;

int usage() {
  std::fputs("usage: rirerav-dump project|import|listmode|hbook FILE\n", stderr);
  return 2;
}

int unreadable(const std::string& file, const file_status& why) {
  const std::string reason = why.ok() ? "" : ": " + why.reason();
  std::fputs(("rirerav-dump: cannot read " + file + reason + "\n").c_str(), stderr);
  return 2;
}

int print(const std::string& text, bool complained) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0) return 2;
  return complained ? 1 : 0;
}

int dump_project_file(const std::string& file) {
  std::string text;
  bool read_error = false;
  file_status why;
  if (!read_project_file(file, text, read_error, &why) || read_error) return unreadable(file, why);
  const project_data p = read_project_text(text, default_sections());
  return print(dump_project(p), !p.diagnostics.empty());
}

int dump_import_file(const std::string& file) {
  file_status why;
  std::FILE* fp = open_regular_file(file, &why);
  if (!fp) return unreadable(file, why);
  const import_result r = import_engine_input(fp);
  const bool read_error = std::ferror(fp) != 0;
  std::fclose(fp);
  if (read_error) return unreadable(file, why);
  return print(dump_import(r), !r.diagnostics.empty() || !r.problems.empty());
}

// The library prints its messages on standard output as it goes; here they
// go to standard error, so that standard output holds the dump alone.
struct messages_to_stderr {
  int saved = -1;
  messages_to_stderr() {
    std::fflush(stdout);
    saved = dup(1);
    if (saved >= 0) dup2(2, 1);
  }
  ~messages_to_stderr() {
    std::fflush(stdout);
    if (saved >= 0) {
      dup2(saved, 1);
      close(saved);
    }
  }
  messages_to_stderr(const messages_to_stderr&) = delete;
  messages_to_stderr& operator=(const messages_to_stderr&) = delete;
};

int dump_listmode_file(const std::string& file) {
  std::string bytes;
  file_status why;
  if (!read_text_file(file, bytes, kNoSizeLimit, &why)) return unreadable(file, why);
  std::string picture;
  bool complained = false;
  {
    const messages_to_stderr quiet;
    const listmode_request q;
    HLIMIT(kHistogramWords);
    HPLEND();
    listmode_reader r{std::string_view(bytes)};
    r.skip_lines(kListmodeHeaderLines);
    book_listmode_histograms(q);
    fill_listmode_histograms(r, q);
    HPLINT(1);
    draw_listmode_histograms(q, 1);
    IGTERM();
    picture = dump_picture(histo().picture);
    complained = !histo().messages.empty();
    HPLEND();
    HDELET(0);
  }
  return print(picture, complained);
}

int dump_hbook_file(const std::string& file) {
  std::vector<unsigned char> bytes;
  file_status why;
  if (!read_binary_file(file, bytes, kNoSizeLimit, &why)) return unreadable(file, why);
  const hbook_file f = read_hbook(bytes, {.subdirectories = true});
  return print(dump_hbook(f), !f.diagnostics.empty());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  const std::string_view mode = argv[1];
  const std::string file = argv[2];
  if (mode == "project") return dump_project_file(file);
  if (mode == "import") return dump_import_file(file);
  if (mode == "listmode") return dump_listmode_file(file);
  if (mode == "hbook") return dump_hbook_file(file);
  return usage();
}
