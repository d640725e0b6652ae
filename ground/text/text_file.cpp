/*
 * Files are checked by path, opened without blocking, checked again on the descriptor and only
 * then put back into blocking mode. Both whole-file readers share read_file_into(), which gets its
 * stream from open_regular_file() and differs only in the container it fills. Failures travel
 * through an optional file_status, holding either an errno value or the kind of file that was
 * refused.
 */
#include "ground/text/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Returns nullptr for a regular file. The other results are string literals, so file_status can
// keep the pointer without owning it.
const char* kind_of(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

// Writing waits only on these.
bool blocks_writing(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode); }

// Success is stored too, as error 0 without a kind, so a status used again does not keep an
// earlier failure.
void set(file_status* status, int error, const char* kind) {
  if (status) *status = file_status{error, kind};
}

// The descriptor back in blocking mode, for ordinary reads and writes.
void clear_nonblock(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Bytes of the machine's memory: a file larger than that cannot be read into
// it (a sparse or damaged file may claim any size).
std::uint64_t physical_memory() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page <= 0) return UINT64_MAX;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page);
}

template <class Bytes>
bool read_file_into(const std::string& path, Bytes& out, std::size_t max_bytes,
                    file_status* status) {
  std::FILE* fp = open_regular_file(path, status);
  if (!fp) return false;
  struct stat st;
  std::uint64_t expected = 0;
  // The size serves only the memory check and the reservation; the loop below reads to the end
  // even if the file reports 0 or has grown. It is capped first, so a huge file read with a small
  // max_bytes is not refused.
  if (fstat(fileno(fp), &st) == 0 && st.st_size > 0)
    expected = std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), max_bytes);
  if (expected > physical_memory()) {
    std::fclose(fp);
    set(status, EFBIG, nullptr);
    return false;
  }
  // Filled apart from out and swapped in at the end, so that a failure leaves out as it was.
  Bytes bytes;
  // Cleared so that a value left by an earlier call is not reported as the cause of a read error.
  errno = 0;
  try {
    // Room for the whole file at once: growing by doubling would need up to
    // twice its size.
    bytes.reserve(static_cast<std::size_t>(expected));
    char chunk[65536];
    while (bytes.size() < max_bytes) {
      // The last request shrinks to the limit: with max_bytes 70000 the first read asks for 65536
      // bytes and the second for 4464.
      const std::size_t want = std::min(sizeof chunk, max_bytes - bytes.size());
      const std::size_t got = std::fread(chunk, 1, want, fp);
      bytes.insert(bytes.end(), chunk, chunk + got);
      if (got < want) break;  // end of file or read error
    }
  } catch (const std::bad_alloc&) {
    std::fclose(fp);
    set(status, ENOMEM, nullptr);
    return false;
  }
  // A read that failed part way would pass a shortened text for the whole.
  if (std::ferror(fp)) {
    const int error = errno ? errno : EIO;
    std::fclose(fp);
    set(status, error, nullptr);
    return false;
  }
  std::fclose(fp);
  out.swap(bytes);
  return true;
}

}  // namespace

std::string file_status::reason() const {
  if (kind) return std::string(kind) + ", not a regular file";
  return std::strerror(error);
}

std::string with_refusal(const std::string& message, const file_status& s) {
  if (!s.refused()) return message;
  // A final line break is taken off and put back after the reason: "Cannot read\n" becomes "Cannot
  // read: a directory, not a regular file\n".
  const bool line_end = !message.empty() && message.back() == '\n';
  std::string m = line_end ? message.substr(0, message.size() - 1) : message;
  m += ": " + s.reason();
  if (line_end) m += '\n';
  return m;
}

const char* special_file_kind(const std::string& path) {
  struct stat st {};
  // stat() follows symbolic links, so a link is judged by its target. A failed stat() also gives
  // nullptr, which leaves it to the open to report the error.
  if (::stat(path.c_str(), &st) != 0) return nullptr;
  return kind_of(st.st_mode);
}

std::FILE* open_regular_file(const std::string& path, file_status* status) {
  // Refused before it is opened: opening a device can do something of its own.
  if (const char* kind = special_file_kind(path)) {
    set(status, 0, kind);
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    set(status, errno, nullptr);
    return nullptr;
  }
  struct stat st {};
  // In the failure branches errno is stored before close(), which may change it.
  if (::fstat(fd, &st) != 0) {
    set(status, errno, nullptr);
    ::close(fd);
    return nullptr;
  }
  if (const char* kind = kind_of(st.st_mode)) {
    set(status, 0, kind);
    ::close(fd);
    return nullptr;
  }
  clear_nonblock(fd);
  // On success the stream owns the descriptor and fclose() closes it; on failure it is still ours
  // to close.
  std::FILE* fp = ::fdopen(fd, "r");
  if (!fp) {
    set(status, errno, nullptr);
    ::close(fd);
    return nullptr;
  }
  set(status, 0, nullptr);
  return fp;
}

int open_for_writing(const std::string& path, file_status* status) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && blocks_writing(st.st_mode)) {
    set(status, 0, kind_of(st.st_mode));
    return -1;
  }
  // Opened without O_TRUNC: the file is emptied by ftruncate() below, once fstat() has shown that
  // it is a regular one.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    set(status, errno, nullptr);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)) {
    set(status, errno, nullptr);
    ::close(fd);
    return -1;
  }
  // Catches a pipe that took the path's place after the first check and already had a reader, so
  // that the open succeeded.
  if (blocks_writing(st.st_mode)) {
    set(status, 0, kind_of(st.st_mode));
    ::close(fd);
    return -1;
  }
  clear_nonblock(fd);
  set(status, 0, nullptr);
  return fd;
}

bool read_text_file(const std::string& path, std::string& out, std::size_t max_bytes,
                    file_status* status) {
  return read_file_into(path, out, max_bytes, status);
}

bool read_binary_file(const std::string& path, std::vector<unsigned char>& out,
                      std::size_t max_bytes, file_status* status) {
  return read_file_into(path, out, max_bytes, status);
}
