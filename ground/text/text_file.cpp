#include "ground/text/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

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

void set(file_status* status, int error, const char* kind) {
  if (status) *status = file_status{error, kind};
}

// The descriptor back in blocking mode, for ordinary reads and writes.
void clear_nonblock(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

template <class Bytes>
bool read_file_into(const std::string& path, Bytes& out, std::size_t max_bytes,
                    file_status* status) {
  std::FILE* fp = open_regular_file(path, status);
  if (!fp) return false;
  out.clear();
  char chunk[65536];
  while (out.size() < max_bytes) {
    const std::size_t want = std::min(sizeof chunk, max_bytes - out.size());
    const std::size_t got = std::fread(chunk, 1, want, fp);
    out.insert(out.end(), chunk, chunk + got);
    if (got < want) break;  // end of file or read error
  }
  std::fclose(fp);
  return true;
}

}  // namespace

std::string file_status::reason() const {
  if (kind) return std::string(kind) + ", not a regular file";
  return std::strerror(error);
}

std::string with_refusal(const std::string& message, const file_status& s) {
  if (!s.refused()) return message;
  const bool line_end = !message.empty() && message.back() == '\n';
  std::string m = line_end ? message.substr(0, message.size() - 1) : message;
  m += ": " + s.reason();
  if (line_end) m += '\n';
  return m;
}

const char* special_file_kind(const std::string& path) {
  struct stat st {};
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
