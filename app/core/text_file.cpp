/*
 * One chunked reader fills either a string or a byte vector, so both public functions share the
 * same limit and failure handling.
 */
#include "app/core/text_file.h"

#include <algorithm>
#include <cstdio>

namespace {

template <class Bytes>
bool read_file_into(const std::string& path, Bytes& out, std::size_t max_bytes) {
  std::FILE* fp = std::fopen(path.c_str(), "r");
  if (!fp) return false;
  out.clear();
  char chunk[65536];
  while (out.size() < max_bytes) {
    // The request shrinks to the room left: with max_bytes 100000 the reads ask for 65536 and then
    // 34464 bytes.
    const std::size_t want = std::min(sizeof chunk, max_bytes - out.size());
    const std::size_t got = std::fread(chunk, 1, want, fp);
    out.insert(out.end(), chunk, chunk + got);
    if (got < want) break;  // end of file or read error
  }
  std::fclose(fp);
  return true;
}

}  // namespace

bool read_text_file(const std::string& path, std::string& out, std::size_t max_bytes) {
  return read_file_into(path, out, max_bytes);
}

bool read_binary_file(const std::string& path, std::vector<unsigned char>& out, std::size_t max_bytes) {
  return read_file_into(path, out, max_bytes);
}
