#include "nucdata/sirema.h"

#include <cctype>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "ground/text/escaped_text.h"
#include "ground/text/text_file.h"
#include "ground/text/tokenize.h"

std::unique_ptr<s_matrix> p_matrix;
int sirema_fail_allocation = 0;

namespace {

// The files are read in pieces of at most this many characters; a longer
// line is continued as the next one.
constexpr std::size_t kPiece = 255;
// Characters of line 1 kept for the format test and the error message.
constexpr std::size_t kFirstLineCopy = 100;
// Matrix files are a few kilobytes; this only keeps a device or a runaway
// file from filling the memory.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// A line as the C string functions see it: up to its first NUL.
std::string c_text(const std::string& s) { return s.substr(0, s.find('\0')); }

void lower_ascii(std::string& s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads a real from byte offset of a line; false when there is none.
bool real_at(const std::string& line, std::size_t offset, double& value) {
  const std::string s = c_text(line);
  if (s.size() <= offset) return false;
  const char* start = s.c_str() + offset;
  char* end = nullptr;
  const double v = std::strtod(start, &end);
  // "nan" and "inf" (or a value beyond the range) name no length or
  // coefficient: read errors, as text that is no number.
  if (end == start || !std::isfinite(v)) return false;
  value = v;
  return true;
}

double word_value(const std::vector<std::string>& words, std::size_t k) {
  return k < words.size() ? std::strtod(words[k].c_str(), nullptr) : 0.0;
}

// Line reads and scanf-like number reads over one text, sharing one position.
struct text_cursor {
  const std::string& s;  // NUL-terminated by std::string
  std::size_t pos = 0;
  // The lines (from 1) that a read cut after kPiece characters, for the
  // diagnostics; none kept when null.
  std::vector<int>* cut_lines = nullptr;
  // Line breaks before `counted`, so that each is counted once.
  std::size_t counted = 0;
  int breaks = 0;

  // Next piece of at most kPiece characters, ending after a line break.
  bool get_line(std::string& out) {
    if (pos >= s.size()) return false;
    std::size_t end = pos;
    while (end < s.size() && end - pos < kPiece) {
      if (s[end++] == '\n') break;
    }
    if (cut_lines && end < s.size() && s[end - 1] != '\n') {
      breaks += static_cast<int>(std::count(s.begin() + static_cast<std::ptrdiff_t>(counted),
                                            s.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
      counted = pos;
      const int line = breaks + 1;
      if (cut_lines->empty() || cut_lines->back() != line) cut_lines->push_back(line);
    }
    out.assign(s, pos, end - pos);
    pos = end;
    return true;
  }
  // Drops the rest of the line up to and including its line break.
  void drop_line() {
    while (pos < s.size() && s[pos] != '\n') ++pos;
    if (pos < s.size()) ++pos;
  }
  void skip_space() {
    while (pos < s.size() && is_space(s[pos])) ++pos;
  }
  bool scan_word(std::string& out) {
    skip_space();
    const std::size_t start = pos;
    while (pos < s.size() && !is_space(s[pos])) ++pos;
    out.assign(s, start, pos - start);
    return pos > start;
  }
  bool scan_double(double& out) {
    skip_space();
    if (pos >= s.size()) return false;
    const char* start = s.c_str() + pos;
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    if (end == start || !std::isfinite(v)) return false;  // as in real_at
    pos += static_cast<std::size_t>(end - start);
    out = v;
    return true;
  }
  bool scan_int(long& out) {
    skip_space();
    if (pos >= s.size()) return false;
    const char* start = s.c_str() + pos;
    char* end = nullptr;
    const long v = std::strtol(start, &end, 10);
    if (end == start) return false;
    pos += static_cast<std::size_t>(end - start);
    out = v;
    return true;
  }
};

std::string printf_line(const char* fmt, long value) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, value);
  return buf;
}

// Order check and storage: on false, r holds the result and its message.
bool prepare(int i_order, const std::string& name, matrix_read& r, gios_blocks& blocks) {
  const int size = matrix_size(i_order);
  if (size == 0) {
    r.result = SIREMA_BAD_ORDER;
    r.diagnostics.push_back(printf_line("illeagal matrix order %ld for ", i_order) + name);
    return false;
  }
  int step = 0;
  auto fails = [&] { return ++step == sirema_fail_allocation; };
  try {
    for (int b = 0; b < 4; ++b) {
      if (fails()) throw std::bad_alloc();
      blocks[b].assign(size + 1, 0.0);
    }
  } catch (const std::bad_alloc&) {
    r.result = SIREMA_NO_STORAGE;
    r.diagnostics.push_back(printf_line("error*qelfre #1*allocation error d_gmatrix[%ld]", step - 1));
    return false;
  }
  try {
    if (fails()) throw std::bad_alloc();
    r.map = std::make_unique<s_matrix>();
  } catch (const std::bad_alloc&) {
    r.result = SIREMA_NO_RECORD;
    r.diagnostics.push_back("error*qelfre #2*allocation error p_matrix");
    return false;
  }
  r.map->order = i_order;
  try {
    for (std::vector<double>& row : r.map->d_simatrix) {
      if (fails()) throw std::bad_alloc();
      row.assign(size + 1, 0.0);
    }
  } catch (const std::bad_alloc&) {
    for (std::vector<double>& row : r.map->d_simatrix) std::vector<double>().swap(row);
    r.result = SIREMA_NO_ROW;
    r.diagnostics.push_back("error*qelfre #2*allocation error p_matrix");
    return false;
  }
  return true;
}

// Reads the formats' data from text into r.map; returns the result code.
// The lines that a line read cut go to cut_lines.
int parse_format(const std::string& text, const std::string& path, int size, gios_blocks& blocks,
                 matrix_read& r, std::vector<int>& cut_lines) {
  s_matrix& m = *r.map;
  matrix_rows& rows = m.d_simatrix;
  text_cursor cur{text, 0, &cut_lines};

  std::string line;
  if (!cur.get_line(line)) {
    r.diagnostics.push_back(" error on reading gma file: " + path);
    return SIREMA_EMPTY;
  }
  const std::string first_line = c_text(line);
  std::string copy = first_line.substr(0, kFirstLineCopy);
  lower_ascii(copy);

  int format_read = FORMAT_GIOS;
  if (copy.find("transform") != std::string::npos) format_read = FORMAT_TRANSPORT;
  if (copy.find("gico") != std::string::npos) format_read = FORMAT_GICO;
  if (first_line.find("ABBILDUNGSMATRIX") != std::string::npos) format_read = FORMAT_TESNA;

  auto read_error = [&] {
    r.diagnostics.push_back("  If there was an error reading the files,");
    r.diagnostics.push_back("  it must be close to the following line. ");
    r.diagnostics.push_back(copy);
    return SIREMA_READ_ERROR;
  };

  switch (format_read) {
    case FORMAT_GIOS: {
      text_cursor again{text};  // read again from the start, as words
      std::string name;
      double length_m = 0.0, unused_real = 0.0;
      long version = 0;
      if (!again.scan_word(name) || !again.scan_double(length_m) ||
          !again.scan_double(unused_real) || !again.scan_int(version))
        return read_error();
      for (int b = 1; b <= 3; ++b)
        for (int j = 1; j <= size; ++j)
          if (!again.scan_double(blocks[b][j])) return read_error();
      sigisi(blocks, rows, length_m);
      m.d_length = length_m * 100.0;
      m.icode = FORMAT_GIOS;
      siconv(rows, size);
      break;
    }

    case FORMAT_TRANSPORT: {
      // One (unused, code, value) triple stored in the given row.
      auto triple = [&](int row) -> bool {
        long unused = 0, code = 0;
        double value = 0.0;
        if (!cur.scan_int(unused) || !cur.scan_int(code) || !cur.scan_double(value))
          return false;
        const int entry = (code >= 1 && code <= 666) ? ar(static_cast<int>(code)) : 0;
        if (entry == 0) {
          // An unknown code in a user's file is a read error, never the end
          // of the program (the element list would be lost with it).
          r.diagnostics.push_back(printf_line("ar: i not in table.  i = %ld", code));
          return false;
        }
        rows[row][entry] = value;
        return true;
      };
      for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j)
          if (!cur.scan_double(rows[ar(i)][ar(j)])) return read_error();
        cur.drop_line();
      }
      if (!cur.get_line(line)) return read_error();
      if (c_text(line).find("LENGTH") == std::string::npos) {
        for (int k = 1; k <= 5; ++k) {
          for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= i; ++j)
              if (!triple(ar(k))) return read_error();
          cur.drop_line();
        }
        if (!cur.get_line(line)) return read_error();
        if (c_text(line).find("length") == std::string::npos) {
          for (int o = 1; o <= 4; ++o) {
            for (int k = 1; k <= 6; ++k)
              for (int mm = 1; mm <= k; ++mm) {
                for (int j = 1; j <= mm; ++j)
                  if (!triple(o)) return read_error();
                cur.drop_line();
              }
            if (o < 4) cur.drop_line();
          }
          if (!cur.get_line(line)) return read_error();
        }
      }
      double length_m = 0.0;  // a length line without a number leaves 0
      real_at(line, 20, length_m);
      m.d_length = length_m * 100.0;
      m.icode = FORMAT_TRANSPORT;
      break;
    }

    case FORMAT_GICO: {
      const std::string kLengthKey = "element length =";
      const std::string kHeader =
          "x             a             y             b             l";
      line = c_text(line);
      while (line.find(kLengthKey) == std::string::npos) {
        if (!cur.get_line(line)) return read_error();
        line = c_text(line);
        lower_ascii(line);
      }
      double length_m = 0.0;
      if (!real_at(line, 17, length_m)) return read_error();
      while (line.find(kHeader) == std::string::npos) {
        if (!cur.get_line(line)) return read_error();
        line = c_text(line);
        lower_ascii(line);
      }
      for (int n = 0; n < 3; ++n)
        if (!cur.get_line(line)) return read_error();
      for (int i = 1; i <= size; ++i) {
        if (!cur.get_line(line)) return read_error();
        const int k = gicoar(i);
        const std::string full = c_text(line);
        const std::string from10 = full.size() > 10 ? full.substr(10) : std::string();
        const std::vector<std::string> words = getparam(std::string_view(from10));
        for (int c = 1; c <= 5; ++c) rows[ar(c)][k] = word_value(words, c - 1);
      }
      m.d_length = length_m * 100.0;
      m.icode = FORMAT_GICO;
      siconv(rows, size);
      break;
    }

    case FORMAT_TESNA: {
      double length_mm = 0.0;
      if (!real_at(first_line, 40, length_mm)) return read_error();
      m.d_length = length_mm / 10.0;
      m.icode = FORMAT_TESNA;
      if (!cur.get_line(line)) return read_error();
      for (int rline = 1; rline <= 6; ++rline) {
        if (!cur.get_line(line)) return read_error();
        const int k = gicoar(rline);
        const std::vector<std::string> words = getparam(std::string_view(line));
        for (int c = 1; c <= 6; ++c) {
          double v = word_value(words, c - 1);
          // Angles in the file are in other units than positions.
          if (rline % 2 == 1 && c % 2 == 0) v /= 1000.0;
          if (rline % 2 == 0 && c % 2 == 1) v *= 1000.0;
          rows[k][ar(c)] = v;
        }
      }
      siconv(rows, size);
      break;
    }
  }
  r.length_cm = m.d_length;
  return SIREMA_OK;
}

// parse_format, and a diagnostic for each line read in pieces: the rest of
// such a line is taken as the next line, which can shift what follows.
int parse(const std::string& text, const std::string& path, int size, gios_blocks& blocks,
          matrix_read& r) {
  std::vector<int> cut_lines;
  const int result = parse_format(text, path, size, blocks, r, cut_lines);
  for (const int line : cut_lines)
    r.notes.push_back(path + ": line " + std::to_string(line) + " longer than " +
                            std::to_string(kPiece) +
                            " characters, read in pieces, each taken as a line of its own");
  return result;
}

}  // namespace

int matrix_size(int order) {
  if (order >= 1 && order <= 3) return 83;
  if (order == 4) return 209;
  if (order == 5) return 461;
  return 0;
}

matrix_read read_matrix_text(std::string_view text, int i_order, const std::string& path) {
  matrix_read r;
  gios_blocks blocks;
  if (!prepare(i_order, path, r, blocks)) return r;
  r.result = parse(std::string(text), path, matrix_size(i_order), blocks, r);
  return r;
}

matrix_read read_matrix_file(const std::string& c_mem, const std::string& c_mafile,
                             int i_order) {
  matrix_read r;
  gios_blocks blocks;
  if (!prepare(i_order, c_mem, r, blocks)) return r;

  std::string path = c_mafile + c_mem;
  std::string text;
  if (!read_text_file(path, text, kMaxFileBytes)) {
    path += ".";
    if (!read_text_file(path, text, kMaxFileBytes)) {
      r.result = SIREMA_NOT_FOUND;
      r.diagnostics.push_back(" error while allocating " + path);
      return r;
    }
  }
  r.result = parse(text, path, matrix_size(i_order), blocks, r);
  return r;
}

int sirema(std::unique_ptr<s_matrix>& p_matrix, const std::string& c_mem, double& d_l,
           const std::string& c_mafile, int i_order) {
  matrix_read r = read_matrix_file(c_mem, c_mafile, i_order);
  for (const auto* lines : {&r.diagnostics, &r.notes})
    for (const std::string& line : *lines) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
    }
  std::fflush(stdout);
  if (r.map) p_matrix = std::move(r.map);
  if (r.result == SIREMA_OK) d_l = r.length_cm;
  return r.result;
}

namespace {

// Diagnostics as the reader printed them, with line breaks named.
std::string escape(const std::string& s) { return escaped_text(s, {.named = "\n", .quote = false}); }

}  // namespace

std::string dump_matrix_read(const matrix_read& r) {
  static constexpr const char* kRowNames[7] = {"-", "x", "a", "y", "b", "p", "t"};
  std::string out;
  char buf[256];
  std::snprintf(buf, sizeof buf, "result %d\n", r.result);
  out += buf;
  if (r.result == SIREMA_OK) {
    std::snprintf(buf, sizeof buf, "length_cm %.6f\n", r.length_cm);
    out += buf;
  }
  for (const auto* lines : {&r.diagnostics, &r.notes})
    for (const std::string& line : *lines) out += "stdout> " + escape(line) + "\n";
  if (!r.map) {
    out += "map none\n";
    return out;
  }
  const s_matrix& m = *r.map;
  std::snprintf(buf, sizeof buf, "map icode %d order %d entries %zu d_length %.6f\n", m.icode,
                m.order, m.d_simatrix[1].size(), m.d_length);
  out += buf;
  for (int i = 0; i <= 6; ++i) {
    const std::vector<double>& row = m.d_simatrix[i];
    for (std::size_t j = 0; j < row.size(); ++j) {
      if (row[j] == 0.0) continue;
      std::snprintf(buf, sizeof buf, "%s|%s %.10g\n", kRowNames[i],
                    monomial_name(static_cast<int>(j)).c_str(), row[j]);
      out += buf;
    }
  }
  return out;
}
