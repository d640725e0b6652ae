// getparam over arbitrary bytes: the tokens must lie inside the buffer, be
// terminated there, and never exceed the 80-pointer array.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ground/text/tokenize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> buf(data, data + size);
  buf.push_back('\0');
  char* arg[kMaxParams];
  const int n = getparam(buf.data(), arg);
  if (n < 0 || n > kMaxParams) std::abort();
  const char* end = buf.data() + buf.size();
  for (int i = 0; i < n; ++i) {
    if (arg[i] < buf.data() || arg[i] >= end) std::abort();
    if (std::memchr(arg[i], '\0', end - arg[i]) == nullptr) std::abort();
  }
  tolowers(buf.data());
  return 0;
}
