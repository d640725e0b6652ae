// The fill of a plain list-mode file on all cores. The file is cut at line
// boundaries into chunks by its size alone (never by the number of threads);
// each chunk is filled into sums of its own, and the sums are added up in
// chunk order, so the histograms do not depend on how many threads ran. A
// record whose meaning depends on the one before (the 2D pairing across save
// points) comes out as in one pass whatever a chunk edge cuts: a chunk starts
// at the first record that starts a new pair anyway, and the chunk before it
// runs on up to there.
//
// Counts (events) come out exactly as the one-pass fill gives them; weights
// (yields) are summed in double precision, so they may differ from the
// one-pass float sums in their last bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>
#include <sys/types.h>

#include "plots/histo/listmode.h"

// Where the bytes come from: a file (pread) or memory.
struct listmode_source {
  virtual ~listmode_source() = default;
  // Bytes of the file when the fill starts; reading may find more.
  virtual std::uint64_t size() const = 0;
  // Up to n bytes from offset: their number, 0 at the end, -1 on an error.
  virtual ssize_t read_at(char* to, std::size_t n, std::uint64_t offset) const = 0;
};

struct listmode_file_source : listmode_source {
  explicit listmode_file_source(int fd);
  std::uint64_t size() const override { return size_; }
  ssize_t read_at(char* to, std::size_t n, std::uint64_t offset) const override;
  int fd;
  std::uint64_t size_ = 0;
};

// A stream read once from its start, such as zcat's output: its size is not
// known, so it is filled as one chunk. The fill reads the bytes after the
// header lines a second time; they lie in the block read last, which is kept
// until then.
struct listmode_stream_source : listmode_source {
  explicit listmode_stream_source(int f) : fd(f) {}
  std::uint64_t size() const override { return 0; }
  ssize_t read_at(char* to, std::size_t n, std::uint64_t offset) const override;
  int fd;

 private:
  mutable std::vector<char> kept_;    // the block read last, while it may be asked again
  mutable std::uint64_t kept_at_ = 0;  // its offset
  mutable std::uint64_t next_ = 0;     // the stream's offset
  mutable bool went_back_ = false;
};

struct listmode_memory_source : listmode_source {
  explicit listmode_memory_source(std::string_view b) : bytes(b) {}
  std::uint64_t size() const override { return bytes.size(); }
  ssize_t read_at(char* to, std::size_t n, std::uint64_t offset) const override;
  std::string_view bytes;
};

struct listmode_fill_options {
  // 0: as many as the process may run on at once.
  unsigned threads = 0;
  // Chunks are at least this long, and there are at most max_chunks of them.
  std::uint64_t min_chunk = std::uint64_t{2} << 20;
  std::uint64_t max_chunks = 64;
  // Fewer chunks for large histograms, so that clearing and adding up the
  // chunks' sums costs little beside reading the file.
  bool bound_by_histograms = true;
  // Bytes a thread reads at once.
  std::size_t block = std::size_t{256} << 10;
  // The scan without AVX2 even where the processor has it (tests).
  bool no_avx2 = false;
};

struct listmode_fill_result {
  long records = 0;      // records in the histograms
  bool complete = true;  // false: a read failed; what was read before is in
  int chunks = 0;        // how the data were cut
};

// Skips the header lines and fills every record into the booked histograms
// (book_listmode_histograms first).
listmode_fill_result fill_listmode_source(const listmode_source& src, const listmode_request& q,
                                          const listmode_fill_options& options = {});

// The list-mode window's fill of an open input through fill_listmode_source:
// a plain file on all cores, zcat's output as a stream. A failed read of the
// plain file is kept in in for close_listmode_input (zcat's own status tells
// how the stream ended). Returns the number of records.
long fill_listmode_input(listmode_input& in, const listmode_request& q,
                         const listmode_fill_options& options = {});

// Threads the process may run at once (its CPU affinity).
unsigned listmode_available_threads();
