// Histogram library speed: HF1 fills per second, and reading the largest
// HBOOK fixture. Usage: bench_hbook [fixture-dir]; the directory defaults to
// the repository's tests/plots/hbook.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ground/text/text_file.h"
#include "plots/histo/cernlib.h"
#include "plots/histo/hbook_reader.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Both histograms cover -10 to 10 while the coordinates sweep from -12 to 12, so about a sixth of
// the steps along an axis fall outside and the timing includes underflow and overflow.
void bench_fills() {
  HLIMIT(500000);
  HDELET(0);
  HBOOK1(10000, "fills", 100, -10.0f, 10.0f, 0.0f);
  HBOOK2(20000, "fills 2d", 100, -10.0f, 10.0f, 100, -10.0f, 10.0f, 0.0f);
  const long n = 20000000;
  float x = -12.0f;
  auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < n; ++i) {
    HF1(10000, x, 1.0f);
    // At this step about 154 fills in a row land in one bin of width 0.2.
    x += 0.0013f;
    if (x > 12.0f) x = -12.0f;
  }
  double t = seconds_since(t0);
  std::printf("HF1: %ld fills in %.3f s: %.1f million fills/s\n", n, t, n / t / 1e6);
  t0 = std::chrono::steady_clock::now();
  float y = 11.0f;
  for (long i = 0; i < n; ++i) {
    HF2(20000, x, y, 1.0f);
    x += 0.0013f;
    // y runs down at another step than x runs up, so the pairs drift over the plane and do not
    // keep to one diagonal.
    y -= 0.0007f;
    if (x > 12.0f) x = -12.0f;
    if (y < -12.0f) y = 12.0f;
  }
  t = seconds_since(t0);
  std::printf("HF2: %ld fills in %.3f s: %.1f million fills/s\n", n, t, n / t / 1e6);
  HDELET(0);
}

void bench_read(const std::string& dir, const char* name) {
  std::string path = dir + "/" + name;
  std::vector<unsigned char> bytes;
  if (!read_binary_file(path, bytes)) {
    std::printf("%s: not found\n", path.c_str());
    return;
  }
  const int rounds = 200;
  std::size_t objects = 0;
  auto t0 = std::chrono::steady_clock::now();
  // Parses bytes already in memory, without disk access. The counts are summed over the rounds:
  // 200 rounds of 50 objects give 10000, printed as 50.
  for (int r = 0; r < rounds; ++r) objects += read_hbook(bytes).objects.size();
  double t = seconds_since(t0);
  std::printf("read %s (%zu bytes, %zu histograms): %.3f ms per file, %.1f MB/s\n", name,
              bytes.size(), objects / rounds, t / rounds * 1e3,
              bytes.size() * static_cast<double>(rounds) / t / 1e6);
  // The whole HRGET: file, reader and memory.
  t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r) {
    // Each round starts with no histograms, so HRGET does not meet the IDs of the round before;
    // the deletion is part of the measured time.
    HDELET(0);
    HRGET(0, path, " ");
  }
  t = seconds_since(t0);
  std::printf("HRGET %s: %.3f ms per call\n", name, t / rounds * 1e3);
  HDELET(0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (argc > 1) dir = argv[1];
  else dir = KOLVAR_HBOOK_FIXTURES;
  // Goes first because it holds the HLIMIT call, ahead of the histograms that HRGET creates.
  bench_fills();
  bench_read(dir, "many.hbk");  // the largest fixture
  bench_read(dir, "big.hbk");   // the largest histograms
  return 0;
}
