// List-mode reading speed: a generated list-mode file read and histogrammed
// as the list-mode window does it, against plain fread of the same file, and
// the compressed file through zcat against zcat alone.
// Usage: bench_listmode [records] (default 1000000, about 190 MB).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ground/text/tokenize.h"
#include "plots/histo/cernlib.h"
#include "plots/histo/listmode.h"

namespace fs = std::filesystem;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Particles of up to four save points, fragments 0 to 7, values as the engine
// prints them.
void generate(const std::string& path, long records) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fprintf(f, " KOLVAR list mode\n generated\n sp id X A Y B E t m z el nf range tof dE y\n"
                  " ----\n");
  std::mt19937 g(1);
  std::normal_distribution<double> n(0.0, 3.0);
  long written = 0;
  while (written < records) {
    const int fragment = static_cast<int>(g() % 8);
    const int points = 1 + static_cast<int>(g() % 4);
    for (int sp = 1; sp <= points && written < records; ++sp, ++written)
      std::fprintf(f,
                   "%d %d %.6e %.6e %.6e %.6e %.6e %.6e %.6e %d %d %d %.6e %.6e %.6e %.6e\n",
                   sp, fragment, n(g), n(g) * 5, n(g), n(g) * 5, 500.0 + n(g), 0.2 + n(g) / 100,
                   131.9, 50, 0, 0, 120.0 + n(g), 0.5 + n(g) / 100, 3.0 + n(g) / 10,
                   std::abs(n(g)) * 1e-6);
  }
  std::fclose(f);
}

struct result {
  double seconds = 0;
  long records = 0;
};

template <class F>
result best_of(int rounds, F run) {
  result best;
  best.seconds = 1e30;
  for (int i = 0; i < rounds; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    long n = run();
    double t = seconds_since(t0);
    if (t < best.seconds) best = {t, n};
  }
  return best;
}

void report(const char* what, result r, double mb) {
  std::printf("%-46s %7.3f s %8.1f MB/s", what, r.seconds, mb / r.seconds);
  if (r.records > 0) std::printf(" %6.2f M records/s", r.records / r.seconds / 1e6);
  std::printf("\n");
}

long plain_fread(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  std::vector<char> buf(1 << 20);
  long bytes = 0;
  while (std::size_t got = std::fread(buf.data(), 1, buf.size(), f)) bytes += static_cast<long>(got);
  std::fclose(f);
  return 0;
}

long lines_only(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  listmode_reader r(f);
  long n = 0;
  while (r.next_line()) ++n;
  std::fclose(f);
  return n;
}

long lines_and_split(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  listmode_reader r(f);
  listmode_tokens t;
  long n = 0;
  while (char* line = r.next_line()) {
    t.split(line);
    n += t.n > 0;
  }
  std::fclose(f);
  return n;
}

long fill(const std::string& path, const listmode_request& q) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  listmode_reader r(f);
  r.skip_lines(kListmodeHeaderLines);
  book_listmode_histograms(q);
  long n = fill_listmode_histograms(r, q);
  std::fclose(f);
  return n;
}

// The straightforward way for comparison: fgets, getparam, and atoi/atof of
// all sixteen tokens of every record, then HF1 by identifier.
long naive_fill(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  std::vector<char> line(10000);
  for (int i = 0; i < 4; ++i)
    if (!std::fgets(line.data(), 10000, f)) break;
  HDELET(0);
  HBOOK1(10000, "naive", 100, -10.0f, 10.0f, 0.0f);
  char* arg[kMaxParams];
  long n = 0;
  while (std::fgets(line.data(), 10000, f)) {
    const int k = getparam(line.data(), arg);
    int sp = k > 0 ? std::atoi(arg[0]) : -1;
    double v[16];
    for (int i = 2; i < 16; ++i) v[i] = k > i ? std::atof(arg[i]) : -10000.0;
    if (sp == 1) HF1(10000, static_cast<float>(v[2]), 1.0f);
    ++n;
  }
  std::fclose(f);
  return n;
}

long zcat_alone(const std::string& gz) {
  const std::string cmd = "zcat " + shell_quote(gz) + " >/dev/null";
  return std::system(cmd.c_str()) == 0 ? 0 : -1;
}

long fill_gz(const std::string& base, const listmode_request& q) {
  listmode_input in;
  if (!open_listmode_input(base, 2, in)) return -1;
  listmode_reader r(in.fp);
  r.skip_lines(kListmodeHeaderLines);
  book_listmode_histograms(q);
  long n = fill_listmode_histograms(r, q);
  close_listmode_input(in);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  const fs::path dir = fs::temp_directory_path() / ("bench-listmode-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string base = (dir / "work").string();
  const std::string path = base + ".asc";
  generate(path, records);
  const double mb = static_cast<double>(fs::file_size(path)) / 1e6;
  std::printf("%ld records, %.1f MB (page cache warm; best of 3)\n", records, mb);
  HLIMIT(500000);
  plain_fread(path);

  listmode_request q1;
  listmode_request q2;
  q2.dimension = 2;
  q2.y_save_point = 3;
  q2.count_mode = 2;
  listmode_request q3 = q1;
  q3.fragment_id = 5;

  report("fread of the file (1 MiB blocks)", best_of(3, [&] { return plain_fread(path); }), mb);
  report("reader: lines only", best_of(3, [&] { return lines_only(path); }), mb);
  report("reader: lines split into 16 tokens", best_of(3, [&] { return lines_and_split(path); }), mb);
  report("read + fill 1D, all fragments, events", best_of(3, [&] { return fill(path, q1); }), mb);
  report("read + fill 1D, fragment 5", best_of(3, [&] { return fill(path, q3); }), mb);
  report("read + fill 2D, all fragments, yields", best_of(3, [&] { return fill(path, q2); }), mb);
  report("fgets + getparam + atof of every token", best_of(3, [&] { return naive_fill(path); }), mb);

  const std::string gz = base + ".asc.gz";
  if (std::system(("gzip -1 -c " + shell_quote(path) + " > " + shell_quote(gz)).c_str()) == 0) {
    report("zcat alone (uncompressed MB)", best_of(3, [&] { return zcat_alone(gz); }), mb);
    report("zcat | read + fill 1D (uncompressed MB)", best_of(3, [&] { return fill_gz(base, q1); }),
           mb);
  }
  HDELET(0);
  fs::remove_all(dir);
  return 0;
}
