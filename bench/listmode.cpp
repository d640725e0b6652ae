// List-mode fill speed against the tools a user would compare it with, in one
// run on the same files: `cat FILE > /dev/null`, `wc -l FILE` and, for the
// compressed file, `zcat FILE > /dev/null`. Files of engine-like records are
// generated (and removed again unless --keep); the fills go through
// open_listmode_input and fill_listmode_input as the list-mode window's do.
//
// Usage: bench_listmode [--threads N] [--rounds R] [--dir DIR] [--keep]
//                       [--from-disk] [--gz-records N | --no-gz] RECORDS...
// RECORDS like 500000, 0.5M, 2M, 8M (default 0.5M 2M). Threads default to
// the CPUs the process may run on, so `taskset -c 0,1 bench_listmode` runs
// on two cores.
//
// How a file lies in the page cache changes what reading it costs: a file
// just written in small pieces (as here, and as a program printing records
// writes it) is held in small pages, while one read back from disk comes in
// large ones, which `cat` reads about half again as fast. --from-disk drops
// each file from the page cache and reads it back before the runs, so both
// cases can be measured.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "plots/histo/cernlib.h"
#include "plots/histo/listmode.h"
#include "plots/histo/listmode_fill.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Particles of up to four save points, fragments 0 to 7, values as the engine
// prints them (about 156 bytes a record).
void generate(const std::string& path, long records) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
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

// Runs argv with its standard output on /dev/null and waits for it.
bool run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int e = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (e != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double best_of(int rounds, const std::function<void()>& f) {
  double best = 1e30;
  for (int i = 0; i < rounds; ++i) {
    const double t0 = now();
    f();
    best = std::min(best, now() - t0);
  }
  return best;
}

long fill(const std::string& base, int type, const listmode_request& q, unsigned threads) {
  listmode_input in;
  if (!open_listmode_input(base, type, in)) {
    std::fprintf(stderr, "cannot open %s\n", in.name.c_str());
    std::exit(1);
  }
  book_listmode_histograms(q);
  listmode_fill_options o;
  o.threads = threads;
  const long n = fill_listmode_input(in, q, o);
  if (!close_listmode_input(in).complete) {
    std::fprintf(stderr, "%s not read to its end\n", in.name.c_str());
    std::exit(1);
  }
  return n;
}

long parse_records(const char* s) {
  char* end;
  double v = std::strtod(s, &end);
  if (*end == 'M' || *end == 'm') v *= 1e6;
  else if (*end == 'k' || *end == 'K') v *= 1e3;
  return static_cast<long>(v);
}

// Drops the file's pages from the page cache (it is written out first) and
// reads it back, as from disk.
void read_back_from_disk(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0 || fdatasync(fd) != 0 || posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  close(fd);
  run({"cat", path});
}

double load_average() {
  double l[1] = {0};
  return getloadavg(l, 1) == 1 ? l[0] : -1;
}

long max_rss_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

struct fill_kind {
  const char* name;
  listmode_request q;
};

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = 0;
  int rounds = 3;
  bool keep = false, from_disk = false;
  long gz_records = -1;
  fs::path dir = fs::temp_directory_path();
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--threads" && i + 1 < argc) threads = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--dir" && i + 1 < argc) dir = argv[++i];
    else if (a == "--keep") keep = true;
    else if (a == "--from-disk") from_disk = true;
    else if (a == "--gz-records" && i + 1 < argc) gz_records = parse_records(argv[++i]);
    else if (a == "--no-gz") gz_records = 0;
    else if (!a.empty() && a[0] != '-') sizes.push_back(parse_records(argv[i]));
    else {
      std::fprintf(stderr,
                   "usage: %s [--threads N] [--rounds R] [--dir DIR] [--keep] [--from-disk] "
                   "[--gz-records N | --no-gz] RECORDS...\n",
                   argv[0]);
      return 2;
    }
  }
  if (sizes.empty()) sizes = {500000, 2000000};
  if (gz_records < 0) gz_records = sizes.front();
  const unsigned used = threads ? threads : listmode_available_threads();
  HLIMIT(500000);

  listmode_request e1;
  listmode_request y1 = e1;
  y1.count_mode = 2;
  listmode_request e2;
  e2.dimension = 2;
  e2.y_save_point = 3;
  listmode_request y2 = e2;
  y2.count_mode = 2;
  const fill_kind kinds[] = {
      {"1D events", e1}, {"1D yields", y1}, {"2D events", e2}, {"2D yields", y2}};

  std::printf("list-mode fill, %u thread(s), best of %d, page cache warm (%s)\n", used, rounds,
              from_disk ? "files read back from disk" : "files as the page cache holds them");
  std::printf("%-10s %8s %7s %7s  %-10s %8s %7s %7s %6s\n", "records", "MB", "cat s", "wc s",
              "fill", "s", "x cat", "x wc", "load");
  for (const long records : sizes) {
    const std::string base = (dir / ("bench-listmode-" + std::to_string(records))).string();
    const std::string path = base + ".asc";
    if (!fs::exists(path)) generate(path, records);
    const double mb = static_cast<double>(fs::file_size(path)) / 1e6;
    if (from_disk) read_back_from_disk(path);
    run({"cat", path});  // into the page cache
    const double cat = best_of(rounds, [&] { run({"cat", path}); });
    const double wc = best_of(rounds, [&] { run({"wc", "-l", path}); });
    for (const fill_kind& k : kinds) {
      long n = 0;
      const double t = best_of(rounds, [&] { n = fill(base, 1, k.q, threads); });
      if (n != records) std::fprintf(stderr, "%ld records read of %ld\n", n, records);
      std::printf("%-10ld %8.1f %7.3f %7.3f  %-10s %8.3f %7.2f %7.2f %6.2f\n", records, mb, cat,
                  wc, k.name, t, t / cat, t / wc, load_average());
    }
    if (!keep) fs::remove(path);
  }

  if (gz_records > 0) {
    const std::string base = (dir / ("bench-listmode-gz-" + std::to_string(gz_records))).string();
    const std::string path = base + ".asc", gz = path + ".gz";
    if (!fs::exists(gz)) {
      if (!fs::exists(path)) generate(path, gz_records);
      const std::string cmd = "gzip -1 -c '" + path + "' > '" + gz + "'";
      if (std::system(cmd.c_str()) != 0) return 1;
    }
    const double mb = static_cast<double>(fs::file_size(path)) / 1e6;
    if (from_disk) read_back_from_disk(gz);
    const double zcat = best_of(rounds, [&] { run({"zcat", gz}); });
    const double t = best_of(rounds, [&] { fill(base, 2, e1, threads); });
    std::printf("%-10ld %8.1f zcat %7.3f s  1D events through zcat %7.3f s  x zcat %5.2f  "
                "load %.2f\n",
                gz_records, mb, zcat, t, t / zcat, load_average());
    if (!keep) {
      fs::remove(path);
      fs::remove(gz);
    }
  }
  std::printf("peak memory (maxrss) %ld MB\n", max_rss_mb());
  HDELET(0);
  return 0;
}
