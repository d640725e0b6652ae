// The importer over arbitrary bytes at full length (lines beyond the 9999
// characters of one read, files beyond 2048 rows): it must end, and what it
// makes must pass import_checks. The write and the second import are
// fuzz_import_round_trip's, at a smaller length, so that this target runs
// many inputs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "import_checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The transfer-matrix reader reports files it cannot open on stdout.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  import_checks::checked_import(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
