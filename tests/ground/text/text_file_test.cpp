// Reading a whole file: every byte, the size limit, and files that cannot be
// opened or read or are no regular files; opening for writing.
#include "ground/text/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/fifo.h"
#include "support/files.h"

TEST(TextFile, ReadsEveryByte) {
  const temp_dir d;
  std::string big(200000, 'x');
  for (std::size_t i = 0; i < big.size(); i += 97) big[i] = static_cast<char>(i % 256);
  write_file(d.file("big"), big);
  std::string text = "old";
  ASSERT_TRUE(read_text_file(d.file("big"), text));
  EXPECT_EQ(text, big);
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(read_binary_file(d.file("big"), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);

  write_file(d.file("empty"), "");
  ASSERT_TRUE(read_text_file(d.file("empty"), text));
  EXPECT_EQ(text, "");
}

TEST(TextFile, StopsAtTheLimit) {
  const temp_dir d;
  const std::string big(70000, 'y');
  write_file(d.file("big"), big);
  std::string text;
  for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{69999},
                            std::size_t{70000}, std::size_t{70001}}) {
    ASSERT_TRUE(read_text_file(d.file("big"), text, limit));
    EXPECT_EQ(text.size(), std::min(limit, big.size())) << limit;
  }
}

TEST(TextFile, MissingFileLeavesTheTextAsItWas) {
  const temp_dir d;
  std::string text = "kept";
  EXPECT_FALSE(read_text_file(d.file("missing"), text));
  EXPECT_EQ(text, "kept");
  std::vector<unsigned char> bytes = {1, 2};
  EXPECT_FALSE(read_binary_file(d.file("missing"), bytes));
  EXPECT_EQ(bytes.size(), 2u);
}

// A file larger than the machine's memory (here a sparse one, as a damaged
// file may claim any size) is refused at once with the reason, instead of
// failing the allocation part way through reading it.
TEST(TextFile, AFileLargerThanMemoryIsRefused) {
  const temp_dir d;
  const std::string f = d.file("huge");
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  ASSERT_GT(pages, 0);
  const int fd = open(f.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(0, ftruncate(fd, static_cast<off_t>(pages) * page + (off_t{1} << 30)));
  close(fd);
  std::string text = "kept";
  file_status why;
  EXPECT_FALSE(read_text_file(f, text, kNoSizeLimit, &why));
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(why.refused());
  EXPECT_EQ(with_refusal("cannot open file: huge\n", why), "cannot open file: huge: File too large\n");
  std::vector<unsigned char> bytes = {1};
  EXPECT_FALSE(read_binary_file(f, bytes, kNoSizeLimit, &why));
  EXPECT_EQ(bytes.size(), 1u);
  // Read up to a limit, it is read.
  ASSERT_TRUE(read_text_file(f, text, 100, &why));
  EXPECT_EQ(text, std::string(100, '\0'));
}

// A file whose read fails (here /proc/self/mem, a regular file that gives an
// I/O error at its start) is not read as an empty or shortened text.
TEST(TextFile, AFailedReadIsNoText) {
  std::string text = "kept";
  file_status why;
  EXPECT_FALSE(read_text_file("/proc/self/mem", text, kNoSizeLimit, &why));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(why.error, EIO);
  EXPECT_FALSE(why.refused());
}

// Only regular files are read, and nothing waits: a named pipe that nobody
// writes to, a directory and the devices are refused with the reason (an
// endless device would otherwise be read up to the limit, and a pipe would
// block the open until the watchdog releases it).
TEST(TextFile, OnlyRegularFilesAreRead) {
  const temp_dir d;
  write_file(d.file("regular"), "text");
  ASSERT_TRUE(make_fifo(d.file("pipe")));
  ASSERT_TRUE(make_socket_file(d.file("socket")));
  struct refused_case {
    std::string path;
    const char* reason;
  };
  const refused_case cases[] = {
      {d.file("pipe"), "a named pipe, not a regular file"},
      {d.file("socket"), "a socket, not a regular file"},
      {d.path.string(), "a directory, not a regular file"},
      {"/dev/null", "a device, not a regular file"},
      {"/dev/zero", "a device, not a regular file"},
  };
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.path);
    const fifo_watchdog w(d.file("pipe"));
    std::string text = "kept";
    file_status s;
    EXPECT_FALSE(read_text_file(c.path, text, 1 << 20, &s));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(s.refused());
    EXPECT_EQ(s.reason(), c.reason);
    std::vector<unsigned char> bytes = {1};
    EXPECT_FALSE(read_binary_file(c.path, bytes, 1 << 20, &s));
    EXPECT_EQ(bytes.size(), 1u);
    EXPECT_EQ(open_regular_file(c.path, &s), nullptr);
    EXPECT_EQ(s.reason(), c.reason);
    EXPECT_FALSE(w.fired()) << "the read waited on the pipe";
  }

  file_status s;
  std::string text;
  EXPECT_TRUE(read_text_file(d.file("regular"), text, kNoSizeLimit, &s));
  EXPECT_TRUE(s.ok());
  EXPECT_EQ(text, "text");
  EXPECT_FALSE(read_text_file(d.file("missing"), text, kNoSizeLimit, &s));
  EXPECT_FALSE(s.refused());
  EXPECT_EQ(s.error, ENOENT);
  EXPECT_EQ(s.reason(), std::strerror(ENOENT));
}

TEST(TextFile, WritingRefusesOnlyWhatWouldWait) {
  const temp_dir d;
  ASSERT_TRUE(make_fifo(d.file("pipe")));
  {
    const fifo_watchdog w(d.file("pipe"));
    file_status s;
    EXPECT_EQ(open_for_writing(d.file("pipe"), &s), -1);
    EXPECT_EQ(s.reason(), "a named pipe, not a regular file");
    EXPECT_FALSE(w.fired()) << "the open waited for a reader";
  }
  // A socket cannot be opened at all; it is refused as what it is, not with
  // the open's "No such device or address".
  ASSERT_TRUE(make_socket_file(d.file("socket")));
  {
    file_status s;
    EXPECT_EQ(open_for_writing(d.file("socket"), &s), -1);
    EXPECT_TRUE(s.refused());
    EXPECT_EQ(s.reason(), "a socket, not a regular file");
  }
  // A regular file is created or emptied; a device is written as it is.
  write_file(d.file("old"), "old text");
  for (const std::string& path : {d.file("old"), d.file("new"), std::string("/dev/null")}) {
    file_status s;
    const int fd = open_for_writing(path, &s);
    ASSERT_GE(fd, 0) << path;
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(write(fd, "x", 1), 1);
    close(fd);
  }
  EXPECT_EQ(read_file(d.file("old")), "x");
  EXPECT_EQ(read_file(d.file("new")), "x");
  file_status s;
  EXPECT_EQ(open_for_writing(d.path.string(), &s), -1);
  EXPECT_EQ(s.error, EISDIR);
}

TEST(TextFile, RefusalMessages) {
  const file_status pipe{0, "a named pipe"};
  EXPECT_EQ(with_refusal("cannot open file: p\n", pipe),
            "cannot open file: p: a named pipe, not a regular file\n");
  EXPECT_EQ(with_refusal("file:p not found", pipe), "file:p not found: a named pipe, not a regular file");
  EXPECT_EQ(with_refusal("cannot open file: p\n", file_status{ENOENT, nullptr}), "cannot open file: p\n");
  const temp_dir d;
  ASSERT_TRUE(make_fifo(d.file("pipe")));
  EXPECT_STREQ(special_file_kind(d.file("pipe")), "a named pipe");
  ASSERT_TRUE(make_socket_file(d.file("socket")));
  EXPECT_STREQ(special_file_kind(d.file("socket")), "a socket");
  EXPECT_STREQ(special_file_kind(d.path.string()), "a directory");
  EXPECT_EQ(special_file_kind(d.file("missing")), nullptr);
}
