// Named pipes (and sockets) in tests, and a watchdog for code that must not
// wait on them.
//
// A program that opens a named pipe nobody writes to waits in open() (or in
// read()) for good. The watchdog lets such a test fail instead of hang: from
// a thread of its own it looks at the pipe once per period, and when someone
// waits on it, it releases them by opening the pipe from the other side and
// closing it again (also a child process such as zcat). fired() tells the
// test that someone was waiting. It looks for the waiting party itself, not
// at the clock, so a slow test does not make it fire.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Makes a named pipe; false when that fails.
inline bool make_fifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

// Leaves a socket in the file system at path (a local socket bound there and
// closed again: its name stays, and an open of it fails with ENXIO); false
// when that fails.
inline bool make_socket_file(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  if (path.size() >= sizeof a.sun_path) return false;
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return bound;
}

class fifo_watchdog {
 public:
  explicit fifo_watchdog(std::string path,
                         std::chrono::milliseconds period = std::chrono::milliseconds(1000))
      : path_(std::move(path)), period_(period) {
    // A released writer whose reader is gone must not end the test program.
    old_pipe_ = signal(SIGPIPE, SIG_IGN);
    thread_ = std::thread([this] { run(); });
  }
  ~fifo_watchdog() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
    signal(SIGPIPE, old_pipe_);
  }
  fifo_watchdog(const fifo_watchdog&) = delete;
  fifo_watchdog& operator=(const fifo_watchdog&) = delete;

  // Whether the pipe had to be opened to release a waiting program.
  bool fired() const { return fired_; }

 private:
  void run() {
    std::unique_lock<std::mutex> l(m_);
    while (!cv_.wait_for(l, period_, [this] { return stop_; })) release_waiting();
  }

  // The pipe counts a reader or a writer that waits in open() already.
  // Close-on-exec throughout: a child started meanwhile (zcat) must not keep
  // the pipe open, or its reads would never end.
  void release_waiting() {
    // A waiting reader lets an open for writing succeed.
    int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      fired_ = true;
      // Long enough for the reader to get going, then the end of the data.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      close(fd);
      return;
    }
    // A pipe without writers reads as its end; a waiting writer makes the
    // read find data, or none yet.
    fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    char buf[4096];
    if (read(fd, buf, sizeof buf) != 0) {
      fired_ = true;
      for (int i = 0; i < 20 && read(fd, buf, sizeof buf) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(fd);
  }

  std::string path_;
  std::chrono::milliseconds period_;
  void (*old_pipe_)(int) = SIG_DFL;
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};
