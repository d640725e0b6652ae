// The AME2003 atomic-mass store: reader of the fixed-column file, lookup and
// the cache of formula masses.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

#include "ground/text/text_file.h"
#include "nucdata/ame_table.h"

audi_table mass_audi;
int i_read_audi_table = 0;

namespace {

// Byte offsets of the fields that are used.
constexpr std::size_t kOffN = 4;
constexpr std::size_t kOffZ = 9;
constexpr std::size_t kOffA = 14;
constexpr std::size_t kOffWhole = 95;
constexpr std::size_t kOffMicro = 99;
// A line is read 255 bytes at a time; the rest is read as the next line.
constexpr std::size_t kLineChunk = 255;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_space(std::string_view s, std::size_t i) {
  while (i < s.size() && is_space(s[i])) ++i;
  return i;
}

// Decimal integer after optional white space; nothing when there is none or
// it does not fit an int.
std::optional<int> int_field(std::string_view line, std::size_t off) {
  if (off >= line.size()) return std::nullopt;
  std::size_t i = skip_space(line, off);
  bool neg = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) neg = line[i++] == '-';
  const std::size_t first = i;
  long long v = 0;
  bool overflow = false;
  for (; i < line.size() && is_digit(line[i]); ++i) {
    if (v <= 10000000000LL) v = v * 10 + (line[i] - '0');
    else overflow = true;
  }
  if (i == first) return std::nullopt;
  if (neg) v = -v;
  if (overflow || v > INT_MAX || v < INT_MIN) return std::nullopt;
  return static_cast<int>(v);
}

// Decimal real (sign, digits, point, exponent) after optional white space;
// nothing when there is none or its value is not a finite double.
std::optional<double> real_field(std::string_view line, std::size_t off) {
  if (off >= line.size()) return std::nullopt;
  std::size_t i = skip_space(line, off);
  bool neg = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) neg = line[i++] == '-';
  const std::size_t first = i;
  std::size_t digits = 0;
  while (i < line.size() && is_digit(line[i])) ++i, ++digits;
  if (i < line.size() && line[i] == '.') {
    ++i;
    while (i < line.size() && is_digit(line[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) ++j;
    if (j < line.size() && is_digit(line[j])) {
      while (j < line.size() && is_digit(line[j])) ++j;
      i = j;
    }
  }
  double v = 0.0;
  const auto r = std::from_chars(line.data() + first, line.data() + i, v, std::chars_format::general);
  if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  return neg ? -v : v;
}

// Stores the nuclide of one line, if it holds one.
void read_line(std::string_view line, int line_no, audi_table& t, diagnostics& diag) {
  // Text after a NUL byte is not seen, as with any C string.
  if (const auto nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
  const auto n = int_field(line, kOffN);
  const auto z = int_field(line, kOffZ);
  (void)int_field(line, kOffA);  // the mass number follows from N and Z
  if (!n || !z) return;
  const auto whole = int_field(line, kOffWhole);
  const auto micro = real_field(line, kOffMicro);
  if (!whole || !micro) {
    // Header lines rarely hold two numbers at these offsets; a table line
    // whose mass is missing or unreadable does.
    diag.push_back("line " + std::to_string(line_no) + ": N=" + std::to_string(*n) + " Z=" +
                   std::to_string(*z) + " has no readable atomic mass, skipped");
    return;
  }
  if (*n < 0 || *n >= kAudiN || *z < 0 || *z >= kAudiZ) {
    diag.push_back("line " + std::to_string(line_no) + ": N=" + std::to_string(*n) + " Z=" +
                   std::to_string(*z) + " outside the table, ignored");
    return;
  }
  t.mass[static_cast<std::size_t>(*z) * kAudiN + *n] = *whole + *micro / 1.0e6;
  ++t.nuclides;
}

}  // namespace

double audi_entry(const audi_table& t, int z, int n) {
  if (z < 0 || z >= kAudiZ || n < 0 || n >= kAudiN) return kAudiAbsent;
  const std::size_t k = static_cast<std::size_t>(z) * kAudiN + n;
  return k < t.mass.size() ? t.mass[k] : kAudiAbsent;
}

audi_table read_audi_text(std::string_view text, diagnostics& diag) {
  audi_table t;
  int line_no = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++line_no;
    std::string_view line = text.substr(pos, end - pos);
    do {
      read_line(line.substr(0, kLineChunk), line_no, t, diag);
      line.remove_prefix(std::min(line.size(), kLineChunk));
    } while (!line.empty());
    pos = end + 1;
  }
  return t;
}

int read_audi_table(const std::string& filename) {
  mass_audi = audi_table{};
  std::string text;
  if (!read_text_file(filename, text)) return -1;
  diagnostics diag;  // skipped lines are no error
  mass_audi = read_audi_text(text, diag);
  i_read_audi_table = 1;
  return 0;
}

double audi_mass(int z, int a) {
  if (i_read_audi_table == 0) return kAudiAbsent;
  const long long n = static_cast<long long>(a) - z;
  if (n < 0 || n >= kAudiN) return kAudiAbsent;
  const double m = audi_entry(mass_audi, z, static_cast<int>(n));
  return m > 0.0 ? m : kAudiAbsent;
}

void setmymass(int z, int a, double mass) {
  const long long n = static_cast<long long>(a) - z;
  if (n < 0 || n >= kAudiN || z < 0 || z >= kAudiZ) {
    std::printf("setmymass: z(%d) and a(%d) should be smaller than %d and %d, respectively.", z, a, 150, 400);
    return;
  }
  mass_audi.mass[static_cast<std::size_t>(z) * kAudiN + n] = mass;
}
