// The fatal paths of the mass tables: the process ends with a fixed status
// after its message on standard output. Memory exhaustion is simulated by
// this program's own operator new, which fails one allocation size on demand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#include "mass_support.h"

namespace {
// When not 0, allocations of exactly this many bytes fail.
std::size_t g_fail_size = 0;
}  // namespace

// The replacement pair allocates with malloc and frees with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_fail_size != 0 && n == g_fail_size) throw std::bad_alloc();
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Death tests match standard error; the messages go to standard output.
void stdout_to_stderr() {
  std::fflush(stdout);
  dup2(2, 1);
}

// Status as the parent sees it.
testing::ExitedWithCode status(int s) { return testing::ExitedWithCode(s & 0xff); }

class MassFatal : public testing::Test {
 protected:
  void SetUp() override {
    reset_mass_tables();
  }
  void TearDown() override { reset_mass_tables(); }
};

TEST_F(MassFatal, MissingOlderTableEndsWith51) {
  const std::string path = "/nonexistent/dir/masswbn";
  EXPECT_EXIT((stdout_to_stderr(), bldlist(path, &p_mass)), status(-51),
              "^" + regex_quote("file " + path + " not found at BLDLIST\n") + "$");
}

TEST_F(MassFatal, StartUpWithoutAnyTableEndsWith51) {
  scratch_dir d;
  EXPECT_EXIT((stdout_to_stderr(), load_mass_tables(d.dir())), status(-51),
              "^" + regex_quote("file " + d.dir() + "masswbn not found at BLDLIST\n") + "$");
}

TEST_F(MassFatal, LookupWithoutOlderTableEndsWith57) {
  const std::string message =
      "mass  ===>  incorrect  calling sequence probably module ''bldlist'' was not called before\n";
  EXPECT_EXIT((stdout_to_stderr(), masdef(1, 1)), status(-57), "^" + regex_quote(message) + "$");

  // An empty "masswbn" loads, and the first lookup ends the process.
  scratch_dir d;
  d.file("masswbn", "");
  testing::internal::CaptureStdout();
  load_mass_tables(d.dir());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Reading old mass table masswbn.\n");
  EXPECT_EXIT((stdout_to_stderr(), simass(1, 2)), status(-57), "^" + regex_quote(message) + "$");
}

TEST_F(MassFatal, StatusSeenByTheParent) {
  EXPECT_EXIT(kolvar_abort(-72), testing::ExitedWithCode(184), "");
  EXPECT_EXIT(kolvar_abort(-51), testing::ExitedWithCode(205), "");
}

TEST_F(MassFatal, AbortFlushesStandardOutput) {
  EXPECT_EXIT((stdout_to_stderr(), std::printf("no line end"), kolvar_abort(-52)), status(-52), "^no line end$");
}

TEST_F(MassFatal, NoMemoryForABlockRecordEndsWith52) {
  scratch_dir d;
  const std::string path = d.file("masswbn", "1 1 3\n7.0 13.0 14.9\n");
  EXPECT_EXIT((stdout_to_stderr(), g_fail_size = sizeof(s_elmnt), bldlist(path, &p_mass)), status(-52),
              "^allocation error p_elmnt at BLDLIST\n$");
}

TEST_F(MassFatal, NoMemoryForBlockValuesEndsWith52) {
  scratch_dir d;
  // The values of the block need room for four doubles (entry 0 unused).
  const std::string path = d.file("masswbn", "1 1 3\n7.0 13.0 14.9\n");
  EXPECT_EXIT((stdout_to_stderr(), g_fail_size = 4 * sizeof(double), bldlist(path, &p_mass)), status(-52),
              "^allocation error p_elmnt->ncldata at BLDLIST \n$");
}

TEST_F(MassFatal, ReaderReportsMemoryExhaustionWithoutEnding) {
  diagnostics diag;
  g_fail_size = 4 * sizeof(double);
  const masswbn_table t = read_masswbn_text("1 1 3\n7.0 13.0 14.9\n", "masswbn", diag);
  g_fail_size = 0;
  EXPECT_EQ(t.alloc_error, masswbn_alloc_error::values);
}

}  // namespace
