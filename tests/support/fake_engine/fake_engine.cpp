// Stand-in for the engine in tests: `fake_engine <work>` reads <work>.in and
// writes <work>.out (and other result files) the way the tests ask through
// the environment. It is test equipment only.
//
//   FAKE_ENGINE_COPY_IN=<path>   copy the <work>.in it received to <path>
//   FAKE_ENGINE_OUT=<file>       copy <file> to <work>.out (default: a short
//                                text naming the input and its line count)
//   FAKE_ENGINE_RESULTS=<list>   more result files, "ext=file,ext=file":
//                                copies file to <work>.<ext> (e.g. hbk=x.hbk)
//   FAKE_ENGINE_WAIT_FILE=<path> wait until <path> exists (at most 60 s)
//   FAKE_ENGINE_STATUS=<n>       exit status (default 0)
//   FAKE_ENGINE_SIGNAL=<n>       end by signal n instead of exiting
//
// Without <work>.in it prints a line on standard error and exits with 66.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ground/text/text_file.h"

namespace {

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

bool copy_file(const std::string& from, const std::string& to) {
  std::string text;
  if (!read_text_file(from, text)) {
    std::fprintf(stderr, "fake_engine: cannot read %s\n", from.c_str());
    return false;
  }
  return write_file(to, text);
}

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fake_engine <work>\n");
    return 64;
  }
  const std::string base = argv[1];
  std::string input;
  if (!read_text_file(base + ".in", input)) {
    std::fprintf(stderr, "fake_engine: cannot read %s.in\n", base.c_str());
    return 66;
  }
  if (const char* p = env("FAKE_ENGINE_COPY_IN")) write_file(p, input);

  if (const char* p = env("FAKE_ENGINE_WAIT_FILE")) {
    for (int i = 0; i < 6000 && access(p, F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  if (const char* p = env("FAKE_ENGINE_OUT")) {
    copy_file(p, base + ".out");
  } else {
    int lines = 0;
    for (char c : input) lines += c == '\n';
    write_file(base + ".out", "fake engine: read " + base + ".in, " + std::to_string(lines) + " lines\n");
  }
  if (const char* p = env("FAKE_ENGINE_RESULTS")) {
    std::stringstream list(p);
    std::string item;
    while (std::getline(list, item, ',')) {
      const auto eq = item.find('=');
      if (eq == std::string::npos) continue;
      copy_file(item.substr(eq + 1), base + "." + item.substr(0, eq));
    }
  }

  if (const char* p = env("FAKE_ENGINE_SIGNAL")) {
    const int sig = std::atoi(p);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    signal(sig, SIG_DFL);
    raise(sig);
  }
  const char* status = env("FAKE_ENGINE_STATUS");
  return status ? std::atoi(status) : 0;
}
