// Import -> write -> import -> write over arbitrary bytes: wherever the file
// format lets rows come back the same (tests/engine/import/round_trip.h),
// the second text equals the first after the title line, and both imports
// pass import_checks. A write walks at most kMaxRows rows and reports the
// rows it leaves out. When the second import gives more rows than that (a
// row that the first write wrote as several comment lines comes back as
// several rows), the second text is the first one cut after the lines of its
// first kMaxRows rows. The importer alone at full length is fuzz_import's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "import_checks.h"
#include "tests/engine/import/round_trip.h"

namespace {

// Rows beyond the walk's limit in a list of n rows.
int beyond_limit(std::size_t n) {
  return n > static_cast<std::size_t>(kMaxRows) ? static_cast<int>(n) - kMaxRows : 0;
}

// The count a write of n rows reports as left out: the rows beyond the
// limit, or none when its text has an "END" before them, where the engine
// stops reading.
bool reports_left_out(int left_out, std::size_t n, const std::string& text) {
  if (left_out == beyond_limit(n)) return true;
  return left_out == 0 && (text.rfind("END\n", 0) == 0 || text.find("\nEND\n") != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The transfer-matrix reader reports files it cannot open on stdout.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const import_result r1 = import_checks::checked_import(text);

  // Matrix rows make the writer read transfer-matrix files: keep them in a
  // directory that does not exist.
  const std::vector<row_cells> rows = round_trip::without_matrix_directories(r1.rows);
  const section_array sections{};
  bool ok = false;
  int left_out = -1;
  const std::string t1 = round_trip::write_rows(rows, sections, &ok, &left_out);
  // Imported matrix rows name no section, fragments no list file.
  if (!ok || !reports_left_out(left_out, rows.size(), t1)) std::abort();
  const import_result r2 = import_checks::checked_import(t1);
  if (!round_trip::round_trip_unstable(rows).empty()) return 0;
  const std::string t2 = round_trip::write_rows(r2.rows, sections, &ok, &left_out);
  if (!ok || !reports_left_out(left_out, r2.rows.size(), t2)) std::abort();
  const std::string body1 = round_trip::after_title(t1);
  const std::string body2 = round_trip::after_title(t2);
  if (beyond_limit(r2.rows.size()) == 0) {
    if (body1 != body2) std::abort();
  } else {
    if (body1.compare(0, body2.size(), body2) != 0) std::abort();
    if (import_engine_text(t2).rows.size() != static_cast<std::size_t>(kMaxRows)) std::abort();
  }
  return 0;
}
