// Reading a whole file into memory.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// The file's bytes, at most max_bytes of them, into out; false (out as it
// was) when the file cannot be opened. A read error, or a directory, ends the
// text early.
bool read_text_file(const std::string& path, std::string& out, std::size_t max_bytes = kNoSizeLimit);
bool read_binary_file(const std::string& path, std::vector<unsigned char>& out,
                      std::size_t max_bytes = kNoSizeLimit);
