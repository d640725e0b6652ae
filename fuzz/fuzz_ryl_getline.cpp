// ryl_getline over the fuzz bytes through fmemopen: the first byte chooses the
// buffer size; every line must end inside the buffer, hold no bytes 1..31, and
// the bytes past the buffer must stay untouched.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ground/text/tokenize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int n = data[0] % 64;  // small buffers reach the piece logic quickly
  std::vector<char> text(data + 1, data + size);
  FILE* fp = fmemopen(text.data(), text.size(), "r");
  if (!fp) return 0;
  constexpr int kGuard = 16;
  // Heap buffer of exactly n bytes so ASan sees any overrun; a guard copy
  // checks the same in a second buffer.
  char* line = static_cast<char*>(std::malloc(n > 0 ? n : 1));
  std::vector<char> guarded(n + kGuard, 'G');
  size_t lines = 0;
  while (char* l = ryl_getline(line, n, fp)) {
    if (l != line) std::abort();
    const void* nul = std::memchr(line, '\0', n);
    if (!nul) std::abort();
    for (const char* p = line; p < static_cast<const char*>(nul); ++p) {
      const unsigned char b = static_cast<unsigned char>(*p);
      if (b >= 1 && b <= 31) std::abort();
    }
    char* arg[kMaxParams];
    getparam(line, arg);
    if (++lines > text.size() + 1) std::abort();  // each line consumes a byte
  }
  std::rewind(fp);
  while (ryl_getline(guarded.data(), n, fp)) {
    for (int i = n; i < n + kGuard; ++i)
      if (guarded[i] != 'G') std::abort();
  }
  std::free(line);
  std::fclose(fp);
  return 0;
}
