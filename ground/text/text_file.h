// Opening the files the program reads and writes, and reading a whole file
// into memory.
//
// Only regular files are read. Anything else is refused before it is read,
// and without waiting: a named pipe blocks an open for reading until some
// other process opens it for writing (and then every read until that process
// writes), a device may never end (/dev/zero), a directory holds no text. A
// named pipe is refused for writing too, since an open for writing waits for
// a reader; devices are written as they are (/dev/null). Every open is made
// non-blocking and the kind of file is checked on the opened file, so a file
// swapped in between cannot make the program wait either.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// Why a file was not opened.
struct file_status {
  int error = 0;               // errno of a failed open or read
  const char* kind = nullptr;  // a refused file: "a directory", "a named pipe", ...
  bool ok() const { return error == 0 && kind == nullptr; }
  // A file that is there but is not read: no regular file, or one that does
  // not fit into memory (EFBIG: larger than the machine's memory; ENOMEM).
  bool refused() const { return kind != nullptr || error == EFBIG || error == ENOMEM; }
  // "a named pipe, not a regular file", or the system's text for the error.
  std::string reason() const;
};

// The message with ": " and the reason of a refusal put before its line end
// (if it has one); the message as it is when the file was not refused.
std::string with_refusal(const std::string& message, const file_status& s);

// What the file at path is when it exists and is not a regular file ("a
// named pipe"); nullptr for a regular file or no file at all. Opens nothing.
const char* special_file_kind(const std::string& path);

// Opens a regular file for reading; nullptr and the status otherwise.
std::FILE* open_regular_file(const std::string& path, file_status* status = nullptr);

// Opens path for writing (a file descriptor, close-on-exec), creating a
// missing file with the mode 0666 less the umask and emptying a regular one.
// A named pipe or a socket is refused; a device is opened as it is. -1 and
// the status on failure.
int open_for_writing(const std::string& path, file_status* status = nullptr);

// The file's bytes, at most max_bytes of them, into out; false (out as it
// was) when the file cannot be opened, is no regular file, does not fit into
// memory or fails to be read (the status says which).
bool read_text_file(const std::string& path, std::string& out, std::size_t max_bytes = kNoSizeLimit,
                    file_status* status = nullptr);
bool read_binary_file(const std::string& path, std::vector<unsigned char>& out,
                      std::size_t max_bytes = kNoSizeLimit, file_status* status = nullptr);
