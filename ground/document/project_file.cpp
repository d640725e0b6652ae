#include "ground/document/project_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ground/text/escaped_text.h"
#include "ground/text/text_file.h"
#include "ground/text/tokenize.h"

namespace {

// Fields of one line: runs of tabs separate, leading tabs are skipped.
struct field_splitter {
  std::string_view s;
  std::size_t pos = 0;
  std::optional<std::string_view> next() {
    while (pos < s.size() && s[pos] == '\t') ++pos;
    if (pos >= s.size()) return std::nullopt;
    const std::size_t start = pos;
    while (pos < s.size() && s[pos] != '\t') ++pos;
    return s.substr(start, pos - start);
  }
};

// End of the piece that starts at pos: after its line break, after
// kProjectPieceLimit bytes, or at the end of the text.
std::size_t piece_end(std::string_view text, std::size_t pos) {
  const std::size_t limit = std::min(text.size(), pos + kProjectPieceLimit);
  const std::size_t nl = text.find('\n', pos);
  return (nl != std::string_view::npos && nl < limit) ? nl + 1 : limit;
}

double field_decimal(std::string_view f) { return leading_real(f, real_syntax::c_library); }

void read_section_line(field_splitter& f, section_array& sec) {
  for (auto& s : sec) {
    auto v = f.next();
    if (!v) return;
    s.a = field_decimal(*v);
    if (!(v = f.next())) return;
    s.q = truncate_to_int(field_decimal(*v));
    if (!(v = f.next())) return;
    s.e = field_decimal(*v);
    if (!(v = f.next())) return;
    s.brho = field_decimal(*v);
  }
}

// "empty:3,17": the sections whose names are empty.
void read_empty_names(std::string_view list, section_array& sec) {
  std::size_t pos = 0;
  while (pos <= list.size()) {
    std::size_t comma = list.find(',', pos);
    if (comma == std::string_view::npos) comma = list.size();
    const std::string_view num = list.substr(pos, comma - pos);
    int k = 0;
    bool digits = !num.empty() && num.size() <= 2;  // a section number: at most two digits
    for (std::size_t i = 0; digits && i < num.size(); ++i) {
      if (num[i] < '0' || num[i] > '9') digits = false;
      else k = k * 10 + (num[i] - '0');
    }
    if (digits && k < kSections) sec[k].name.clear();
    pos = comma + 1;
  }
}

// What a line of the file gave cut to kTextLimit characters, for the
// diagnostics: "line 7: section name longer than 254 characters, cut to 254\n".
std::string cut_note(int line, const char* what) {
  const std::string limit = std::to_string(kTextLimit);
  return "line " + std::to_string(line) + ": " + what + " longer than " + limit +
         " characters, cut to " + limit + "\n";
}

void read_name_line(field_splitter& f, section_array& sec, int line, project_data& p) {
  bool cut = false;
  for (auto& s : sec) {
    const auto v = f.next();
    if (!v) break;  // no field left, nor a list of empty names
    // The line's own break (after the last tab) names nothing.
    if ((*v)[0] == '\r' || (*v)[0] == '\n') continue;
    cut = cut || v->size() > kTextLimit;
    s.name = clip_text(std::string(*v));
  }
  if (cut) p.diagnostics.push_back(cut_note(line, "section name"));
  const auto extra = f.next();
  if (extra && extra->substr(0, kEmptyNamesTag.size()) == kEmptyNamesTag) {
    std::string_view list = extra->substr(kEmptyNamesTag.size());
    while (!list.empty() && (list.back() == '\n' || list.back() == '\r')) list.remove_suffix(1);
    read_empty_names(list, sec);
  }
}

void read_element_line(std::string_view first, field_splitter& f, int line, project_data& p) {
  row_cells cells;
  cells[0] = std::string(first);
  for (int c = 1; c < kColumns; ++c) {
    const auto v = f.next();
    if (!v) break;
    cells[c] = std::string(*v);
  }
  p.rows.push_back(std::move(cells));
  row_cells& r = p.rows.back();
  r[COL_ID] = std::to_string(p.rows.size());
  if (*r[COL_KEYWORD] == "matrixfile" && r[COL_RES1]) {
    if (auto dir = matrix_directory_in(*r[COL_RES1])) p.matrix_dirname = std::move(dir);
    if (first_word(*r[COL_RES1]).size() > kTextLimit) p.diagnostics.push_back(cut_note(line, "matrix directory"));
  }
}

// A field as the file can hold it.
void append_field(std::string& out, std::string_view s) {
  if (s.empty()) {
    out += " \t";
    return;
  }
  const std::size_t at = out.size();
  out.append(s);
  for (std::size_t i = at; i < out.size(); ++i)
    if (out[i] == '\t' || out[i] == '\n') out[i] = ' ';
  out += '\t';
}

void escape_to(std::string& out, std::string_view s) {
  out += '"';
  append_escaped(out, s);
  out += '"';
}

}  // namespace

project_data read_project_text(std::string_view text, const section_array& current) {
  project_data p;
  p.sections = current;
  for (int i = 0; i < kSections; ++i) p.sections[i].name = default_section_name(i);
  std::size_t pos = 0;
  int file_line = 1;  // the file's line that the next piece belongs to
  int pieces = 0;     // pieces of it read so far
  // A line read in pieces is told once its last piece is read (or the
  // reading stops inside it).
  auto line_done = [&] {
    if (pieces > 1) {
      p.split_lines.push_back(file_line);
      p.diagnostics.push_back("line " + std::to_string(file_line) + " is longer than " +
                              std::to_string(kProjectPieceLimit) +
                              " characters: it was read in pieces, as " + std::to_string(pieces) +
                              " lines\n");
    }
    ++file_line;
    pieces = 0;
  };
  while (pos < text.size()) {
    if (p.lines == kProjectLineLimit) {
      if (pieces > 0) line_done();
      p.rest_not_read = true;
      p.diagnostics.push_back("more than " + std::to_string(kProjectLineLimit) +
                              " lines, the rest of the file was not read\n");
      break;
    }
    const std::size_t end = piece_end(text, pos);
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    ++p.lines;
    ++pieces;
    const int this_line = file_line;
    if (line.back() == '\n' || pos == text.size()) line_done();
    // A line is text: it ends at a NUL byte.
    line = line.substr(0, line.find('\0'));
    field_splitter f{line};
    const auto first = f.next();
    if (!first) continue;  // only tabs: no field to decide by
    if (*first == "section")
      read_section_line(f, p.sections);
    else if (*first == "section-name")
      read_name_line(f, p.sections, this_line, p);
    else
      read_element_line(*first, f, this_line, p);
  }
  return p;
}

std::string project_text(const section_array& sections, const row_table& rows) {
  const int n = element_row_count(rows);
  std::string out;
  out.reserve(4096 + static_cast<std::size_t>(n) * 400);
  out += "section\t";
  char b[64];
  for (const auto& s : sections) {
    std::snprintf(b, sizeof b, "%#.8g\t%d\t%#.8g\t%#.8g\t", s.a, s.q, s.e, s.brho);
    out += b;
  }
  out += "\nsection-name\t";
  std::string empty;
  for (int i = 0; i < kSections; ++i) {
    const std::string& name = sections[i].name;
    if (name.empty()) {
      empty += (empty.empty() ? "" : ",") + std::to_string(i);
      out += " \t";
      continue;
    }
    const std::size_t at = out.size();
    append_field(out, name);
    // A name beginning with a carriage return would read as no name.
    if (out[at] == '\r') out[at] = ' ';
  }
  if (!empty.empty()) {
    out += kEmptyNamesTag;
    out += empty;
    out += '\t';
  }
  out += '\n';
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const char* cell = rows.text(r, c);
      append_field(out, cell ? std::string_view(cell) : std::string_view());
    }
    out += '\n';
  }
  return out;
}

bool read_project_file(const std::string& path, std::string& text, bool& read_error,
                       file_status* status) {
  text.clear();
  read_error = false;
  FILE* fp = open_regular_file(path, status);
  if (!fp) return false;
  int lines = 0;
  int c = 0;
  while (lines < kProjectLineLimit && (c = getc_unlocked(fp)) != EOF) {
    std::size_t len = 1;
    text.push_back(static_cast<char>(c));
    while (c != '\n' && len < kProjectPieceLimit && (c = getc_unlocked(fp)) != EOF) {
      text.push_back(static_cast<char>(c));
      ++len;
    }
    ++lines;
  }
  if (lines == kProjectLineLimit && (c = getc_unlocked(fp)) != EOF) text.push_back(static_cast<char>(c));
  read_error = std::ferror(fp) != 0;
  std::fclose(fp);
  return true;
}

ssize_t (*project_file_write)(int fd, const void* bytes, std::size_t n) = ::write;

namespace {

bool write_all(int fd, std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = project_file_write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Devices are written in place; there is nothing to keep intact. A named
// pipe is refused: its open would wait for a reader.
save_result save_in_place(const std::string& path, std::string_view text) {
  file_status opened;
  const int fd = open_for_writing(path, &opened);
  if (fd < 0) {
    save_result r{save_status::cannot_open, opened.error};
    r.refused = opened.kind;
    return r;
  }
  if (!write_all(fd, text)) {
    const int err = errno;
    ::close(fd);
    return {save_status::cannot_write, err};
  }
  if (::close(fd) != 0) return {save_status::cannot_write, errno};
  return {};
}

bool read_all(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

// The file's whole text from its first byte, its end cut there, on disk.
bool put_text(int fd, std::string_view text) {
  return ::lseek(fd, 0, SEEK_SET) == 0 && write_all(fd, text) &&
         ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
}

// Writes text over the bytes of an existing regular file, which keeps its
// names, owner and permissions.
save_result overwrite_in_place(const std::string& path, std::string_view text, in_place_reason why) {
  save_result r;
  r.in_place = why;
  auto failed = [&](save_status s, int err) {
    r.status = s;
    r.error = err;
    return r;
  };
  // Read access lets a failed write put the old text back.
  bool can_restore = true;
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) {
    can_restore = false;
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  }
  if (fd < 0) return failed(save_status::cannot_open, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return failed(save_status::cannot_write, err);
  }
  std::string old;
  if (can_restore) can_restore = read_all(fd, old) && old.size() == static_cast<std::size_t>(st.st_size);
  // The space is claimed before a byte changes: a full disk or a size limit
  // fails here and leaves the file as it was.
  if (text.size() > static_cast<std::size_t>(st.st_size)) {
    const int err = ::posix_fallocate(fd, 0, static_cast<off_t>(text.size()));
    if (err != 0) {
      // A claim cut short may have lengthened the file.
      if (::ftruncate(fd, st.st_size) != 0) r.damaged = true;
      ::close(fd);
      return failed(save_status::cannot_write, err);
    }
  }
  if (!put_text(fd, text)) {
    const int err = errno;
    r.damaged = !(can_restore && put_text(fd, old));
    ::close(fd);
    return failed(save_status::cannot_write, err);
  }
  if (::close(fd) != 0) {
    r.damaged = true;
    return failed(save_status::cannot_write, errno);
  }
  return r;
}

}  // namespace

save_result save_project_file(const std::string& path, std::string_view text) {
  std::string target = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return save_in_place(target, text);
    // A file that may not be written is not replaced either.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {save_status::cannot_open, errno};
    ::close(fd);
    // A new file renamed over this name would leave the other names
    // holding the old text.
    if (st.st_nlink > 1) return overwrite_in_place(target, text, in_place_reason::links);
  }

  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  std::string tmp = dir + "/.kolvar-save-XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    // A shared folder that the user may not write can hold a file they may.
    if (exists && (errno == EACCES || errno == EPERM))
      return overwrite_in_place(target, text, in_place_reason::directory);
    return {save_status::cannot_open, errno};
  }

  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
    // Another user's file stays theirs: written in place, not replaced by
    // one of ours.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return overwrite_in_place(target, text, in_place_reason::owner);
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);

  auto fail = [&](int err) {
    ::unlink(tmp.c_str());
    return save_result{save_status::cannot_write, err};
  };
  if (!write_all(fd, text) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(err);
  }
  if (::close(fd) != 0) return fail(errno);
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    // A sticky folder lets only a file's owner replace it.
    if (exists && (err == EACCES || err == EPERM)) {
      ::unlink(tmp.c_str());
      return overwrite_in_place(target, text, in_place_reason::directory);
    }
    return fail(err);
  }
  // The new name itself reaches the disk with the directory.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

std::string dump_project(const project_data& p) {
  std::string out;
  char b[512];
  std::snprintf(b, sizeof b, "lines %d\nrest_not_read %s\n", p.lines,
                p.rest_not_read ? "yes" : "no");
  out += b;
  out += "matrix_dirname ";
  if (p.matrix_dirname)
    escape_to(out, *p.matrix_dirname);
  else
    out += "-";
  out += '\n';
  for (int i = 0; i < kSections; ++i) {
    const section_data& s = p.sections[i];
    std::snprintf(b, sizeof b, "section %02d a %.17g q %d e %.17g brho %.17g name ", i, s.a,
                  s.q, s.e, s.brho);
    out += b;
    escape_to(out, s.name);
    out += '\n';
  }
  out += "rows " + std::to_string(p.rows.size()) + "\n";
  for (std::size_t r = 0; r < p.rows.size(); ++r) {
    out += "row " + std::to_string(r) + ":";
    // Trailing cells without text are left out.
    int last = kColumns - 1;
    while (last >= 0 && !p.rows[r][last]) --last;
    for (int c = 0; c <= last; ++c) {
      out += ' ';
      if (p.rows[r][c])
        escape_to(out, *p.rows[r][c]);
      else
        out += '-';
    }
    out += '\n';
  }
  for (const auto& d : p.diagnostics) {
    out += "diagnostic ";
    escape_to(out, d);
    out += '\n';
  }
  return out;
}
