// The engine's ASCII list-mode file: one text record per particle and save
// point, read and histogrammed through the histogram library (HBOOK1/HBOOK2,
// HF1/HF2, HPLOT). Toolkit-free; the list-mode window reads its inputs into a
// listmode_request and calls these.
//
// A record is split as getparam splits it: token 1 the save point, token 2
// the fragment ID (integers, as atoi reads them), tokens 3 to 15 quantities 1
// to 13 and token 16 the record's weight, quantity 14 (reals, as strtod reads
// them). The reader keeps up with the file: lines are cut in place in one
// large buffer, a record is split only as far as the fill needs, and only
// the tokens it uses are converted.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ground/text/shell_quote.h"
#include "ground/text/text_file.h"
#include "ground/text/tokenize.h"

struct histogram;

// Stands for a value the record does not have.
inline constexpr double kListmodeMissing = -10000.0;
inline constexpr int kListmodeHeaderLines = 4;
inline constexpr int kListmodeQuantities = 14;
// 10000 holds every selected record; 10001 + f the records of fragment f
// (0 to 6) when all fragments are selected.
inline constexpr int kListmodeHistogram = 10000;
inline constexpr int kListmodeFragments = 7;

// Quantity k (1 to 14) is quantity_table[k - 1]. The weight (14) has no combo
// item; it can only be typed.
struct listmode_quantity {
  const char* item;   // combo item, "" for none
  const char* title;  // name in histogram titles
};
extern const std::array<listmode_quantity, kListmodeQuantities> listmode_quantity_table;

// Leading integer of a token exactly as atoi, and leading real exactly as
// strtod, reads it (0 for text that is no number). Plain decimal text takes a
// fast path; everything else (blanks, "+", hexadecimal, inf, nan, numbers out
// of range) goes to atoi and strtod themselves. The real fast path is used only
// while the C locale's decimal point is ".".
int listmode_atoi(const char* s);
double listmode_atof(const char* s);
// Whether listmode_atof may take its fast path in the current locale (checked
// by the reader once per file).
bool listmode_fast_reals();
double listmode_atof(const char* s, bool fast);
// The same for a token that is not NUL-terminated: it is the text from s to
// end, and nothing from end on is read (atoi and strtod would skip blanks
// there and read the next token).
int listmode_atoi(const char* s, const char* end);
double listmode_atof(const char* s, const char* end, bool fast);

namespace listmode_detail {

inline bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Powers of ten that a double holds exactly.
inline constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The usual decimal text after an optional minus,
// digits[.digits][(e|E)[+|-]digits], that has at most 15 or so significant
// digits and a small exponent: the mantissa and the power of ten are both
// exact doubles, so one multiplication or division gives the correctly
// rounded value, which is what strtod returns. False for anything else. p
// must start with a digit, or a point and a digit; reading stops at the first
// character that cannot continue the number.
inline bool exact_decimal(const char* p, bool negative, double& out) {
  // Up to 19 digits cannot overflow the mantissa, leading zeros or not;
  // longer digit strings count only their significant digits.
  const char* const first = p;
  std::uint64_t m = 0;
  for (; is_digit(*p); ++p) m = m * 10 + static_cast<unsigned>(*p - '0');
  long digits = p - first;
  int e10 = 0;
  if (*p == '.') {
    const char* const point = p;
    for (++p; is_digit(*p); ++p) m = m * 10 + static_cast<unsigned>(*p - '0');
    e10 = -static_cast<int>(p - point - 1);
    digits += p - point - 1;
  }
  if (digits > 19) {
    // Again, skipping leading zeros.
    m = 0;
    int significant = 0;
    e10 = 0;
    const char* q = first;
    for (; is_digit(*q); ++q) {
      if (m == 0 && *q == '0') continue;
      if (++significant > 19) return false;
      m = m * 10 + static_cast<unsigned>(*q - '0');
    }
    if (*q == '.') {
      for (++q; is_digit(*q); ++q) {
        --e10;
        if (m == 0 && *q == '0') continue;
        if (++significant > 19) return false;
        m = m * 10 + static_cast<unsigned>(*q - '0');
      }
    }
  }
  if (*p == 'e' || *p == 'E') {
    const char* r = p + 1;
    const bool minus = *r == '-';
    if (*r == '-' || *r == '+') ++r;
    if (is_digit(*r)) {
      int e = 0;
      for (; is_digit(*r); ++r) {
        if (e > 100000) return false;
        e = e * 10 + (*r - '0');
      }
      e10 += minus ? -e : e;
    }
  }
  if (m == 0) {
    out = negative ? -0.0 : 0.0;
    return true;
  }
  if (m > (std::uint64_t{1} << 53) || e10 < -22 || e10 > 22) return false;
  double d = static_cast<double>(m);
  d = e10 < 0 ? d / kExactPowers[-e10] : d * kExactPowers[e10];
  out = negative ? -d : d;
  return true;
}

// The shape the engine prints its reals in, "%.6e": d.dddddde+dd, read at
// fixed places. The same mantissa and power of ten as exact_decimal finds,
// so the same value, without its loops. p starts with a digit; each byte is
// looked at only while the ones before fit, so p may be a short NUL-ended
// text.
inline bool engine_real(const char* p, bool negative, double& out) {
  if (p[1] != '.') return false;
  for (int i = 2; i < 8; ++i)
    if (!is_digit(p[i])) return false;
  if ((p[8] != 'e' && p[8] != 'E') || (p[9] != '+' && p[9] != '-') || !is_digit(p[10]) ||
      !is_digit(p[11]) || is_digit(p[12]))
    return false;
  auto d = [p](int i) { return static_cast<std::uint32_t>(p[i] - '0'); };
  const std::uint32_t m = d(0) * 1000000u + d(2) * 100000u + d(3) * 10000u + d(4) * 1000u +
                          d(5) * 100u + d(6) * 10u + d(7);
  const int e = static_cast<int>(d(10) * 10u + d(11));
  const int e10 = (p[9] == '-' ? -e : e) - 6;
  if (e10 < -22 || e10 > 22) return false;
  if (m == 0) {
    out = negative ? -0.0 : 0.0;
    return true;
  }
  double v = static_cast<double>(m);
  v = e10 < 0 ? v / kExactPowers[-e10] : v * kExactPowers[e10];
  out = negative ? -v : v;
  return true;
}

// The mantissa times 10^e10 (-22 to 22) as one multiplication by 10^e10, or
// one division by 10^-e10, with the other operand 1: one rounding, as
// strtod's. Index 22 + e10.
inline constexpr double kTimesPower[] = {
    1,   1,   1,   1,   1,   1,   1,   1,    1,    1,    1,    1,    1,    1,    1,
    1,   1,   1,   1,   1,   1,   1,   1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr double kOverPower[] = {
    1e22, 1e21, 1e20, 1e19, 1e18, 1e17, 1e16, 1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9, 1e8,
    1e7,  1e6,  1e5,  1e4,  1e3,  1e2,  1e1,  1,    1,    1,    1,    1,    1,    1,   1,
    1,    1,    1,    1,    1,    1,    1,    1,    1,    1,    1,    1,    1,    1,   1};

// engine_real for text with at least 16 readable bytes from p on (a line in a
// padded buffer): the bytes are looked at all at once, and neither the signs
// nor the size of the exponent take a branch. The mantissa times 10^e is one
// multiplication by 10^e, or one division by 10^-e, with the other operand 1:
// the same single rounding as engine_real's.
inline bool engine_real_padded(const char* p, bool negative, double& out) {
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u, kZeros = 0x3030303030303030u;
  auto digits = [](std::uint64_t x) {  // every byte of x a digit
    return ((x & kHigh) == kZeros) & (((x + 0x0606060606060606u) & kHigh) == kZeros);
  };
  std::uint64_t a, b;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 8, 8);
  // a: the mantissa, its point made a '0'; b: 'e', the sign, two digits.
  const std::uint64_t a0 = a ^ (std::uint64_t{'.' ^ '0'} << 8);
  const unsigned e_char = static_cast<unsigned>(b & 0xFF) | 0x20u;
  const unsigned sign = static_cast<unsigned>(b >> 8 & 0xFF);
  const std::uint64_t exponent = (b >> 16 & 0xFFFF) | (kZeros & ~std::uint64_t{0xFFFF});
  const char after = static_cast<char>(b >> 32 & 0xFF);
  if (!(digits(a0) & (static_cast<unsigned>(a >> 8 & 0xFF) == '.') & (e_char == 'e') &
        ((sign == '+') | (sign == '-')) & digits(exponent) & !is_digit(after)))
    return false;
  // "d0 d1..d6" as one number: the point's byte dropped, a 0 put in front,
  // then eight digits at once.
  std::uint64_t v = a0 - kZeros;
  v = (v & 0xFF) << 8 | (v & ~std::uint64_t{0xFFFF});
  v = v * 10 + (v >> 8);
  v = ((v & 0x000000FF000000FFu) * (100 + (std::uint64_t{1000000} << 32)) +
       ((v >> 16) & 0x000000FF000000FFu) * (1 + (std::uint64_t{10000} << 32))) >>
      32;
  const int e = static_cast<int>((b >> 16 & 0xFF) - '0') * 10 + static_cast<int>((b >> 24 & 0xFF) - '0');
  const int minus = sign == '-';
  const int e10 = ((e ^ -minus) + minus) - 6;
  if (static_cast<unsigned>(e10 + 22) > 44u) return false;
  const double x = static_cast<double>(static_cast<std::uint32_t>(v)) * kTimesPower[22 + e10] /
                   kOverPower[22 + e10];
  out = negative ? -x : x;
  return true;
}

// The fast path of listmode_atof: true, with the value strtod gives, for
// plain decimal text; false for text that strtod must read.
inline bool fast_real(const char* s, double& out) {
  const char* p = s;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return false;
  if (!is_digit(*p) && !(*p == '.' && is_digit(p[1]))) return false;
  if (is_digit(*p) && engine_real(p, negative, out)) return true;
  return exact_decimal(p, negative, out);
}

// The fast path of listmode_atoi: [-]digits of at most nine digits.
inline bool fast_int(const char* s, int& out) {
  const char* p = s;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (!is_digit(*p)) return false;
  int v = 0;
  for (int digits = 0; is_digit(*p); ++p) {
    if (++digits > 9) return false;
    v = v * 10 + (*p - '0');
  }
  out = negative ? -v : v;
  return true;
}

}  // namespace listmode_detail

// Splits line in place into at most limit tokens as getparam splits it, and
// stops there: a record needs at most its first sixteen, a fill often only
// three.
inline constexpr int kListmodeTokens = 16;
inline int listmode_split(char* line, char** arg, int limit) { return getparam(line, arg, limit); }

// The tokens of one record, split in place; values are converted on demand.
// Only the first limit tokens are split, so value() and the others may be
// asked only for tokens below it.
struct listmode_tokens {
  int n = 0;
  int limit = kListmodeTokens;
  char* arg[kListmodeTokens];
  bool fast_reals = true;

  void split(char* line) { n = listmode_split(line, arg, limit); }
  int save_point() const { return n > 0 ? listmode_atoi(arg[0]) : -1; }
  int fragment_id() const { return n > 1 ? listmode_atoi(arg[1]) : -1; }
  // Quantity k, 1 to 14: token k + 2; a missing one is kListmodeMissing, a
  // missing weight 1.0.
  double value(int k) const {
    if (n > k + 1) return listmode_atof(arg[k + 1], fast_reals);
    return k == kListmodeQuantities ? 1.0 : kListmodeMissing;
  }
};

// One record with every value read (tests and tools; the fill reads lazily).
struct listmode_record {
  int save_point = -1;
  int fragment_id = -1;
  std::array<double, kListmodeQuantities + 1> value{};  // [1..14]; [0] unused
};
listmode_record parse_listmode_record(char* line);
listmode_record parse_listmode_record(std::string_view line);

// What the list-mode window asks for.
struct listmode_request {
  int dimension = 1;     // 1 or 2
  int fragment_id = -1;  // -1: all fragments
  int x_save_point = 1;
  int x_quantity = 1;
  int xbin = 100;
  double xmin = -10.0, xmax = 10.0;
  int y_save_point = 1;
  int y_quantity = 3;
  int ybin = 100;
  double ymin = -10.0, ymax = 10.0;
  int count_mode = 1;  // 1 events (weight 1), otherwise yields (the weight token)
};

// Dimension 1 needs X in 1 to 14, dimension 2 both X and Y.
bool listmode_quantities_valid(const listmode_request& q);
// "%d:[%d]%s" or "%d:[%d]%s vs [%d]%s". Needs valid quantities.
std::string listmode_title(const listmode_request& q);
// HDELET(0), then books 10000 and, for all fragments, 10001 to 10007.
void book_listmode_histograms(const listmode_request& q);

// Lines of list-mode text held in memory (the one-pass fill of the dump tool
// and the tests), each handed out NUL-terminated in place without its line
// end; a last line without a line end still counts. Files are filled through
// listmode_fill.h.
struct listmode_reader {
  explicit listmode_reader(std::string_view bytes);
  char* next_line();
  void skip_lines(int n);

 private:
  std::vector<char> buf_;  // one byte beyond the data for a terminator
  std::size_t begin_ = 0, end_ = 0;
};

// What a 2D fill carries from one record to the next: the save point of the
// record before (of any record, also one the fragment filter leaves out) and
// the values of the pair gathered so far.
struct listmode_pairing {
  int previous_save_point = 0;
  double x = kListmodeMissing, y = kListmodeMissing;
};

// Takes one record (save_point(), fragment_id() and value(k) of t) as HF1/HF2
// would: sink.fill1(fragment, x, w) and sink.fill2(fragment, x, y, w), where
// fragment is the record's fragment ID when all fragments are selected and -1
// otherwise. Every fill's path shares this, so they all read records alike.
template <class Tokens, class Sink>
__attribute__((always_inline)) inline void listmode_take(const listmode_request& q,
                                                         listmode_pairing& p, Tokens& t,
                                                         Sink& sink) {
  const int save_point = t.save_point();
  const bool all = q.fragment_id == -1;
  // The fragment ID is read only where it decides something.
  if (!all && t.fragment_id() != q.fragment_id) {
    p.previous_save_point = save_point;
    return;
  }
  // Inlined: a lambda does not take on the vector target of the fill it is in.
  auto weight = [&]() __attribute__((always_inline)) {
    return q.count_mode == 1 ? 1.0 : t.value(kListmodeQuantities);
  };
  if (q.dimension == 1) {
    if (save_point == q.x_save_point) {
      const float v = static_cast<float>(t.value(q.x_quantity));
      const float w = static_cast<float>(weight());
      sink.fill1(all ? t.fragment_id() : -1, v, w);
    }
  } else {
    if (save_point <= p.previous_save_point) p.x = p.y = kListmodeMissing;
    if (save_point == q.x_save_point) p.x = t.value(q.x_quantity);
    if (save_point == q.y_save_point) p.y = t.value(q.y_quantity);
    if (p.x > kListmodeMissing && p.y > kListmodeMissing) {
      const float fx = static_cast<float>(p.x), fy = static_cast<float>(p.y);
      const float w = static_cast<float>(weight());
      sink.fill2(all ? t.fragment_id() : -1, fx, fy, w);
      p.x = p.y = kListmodeMissing;
    }
  }
  p.previous_save_point = save_point;
}

// The fill of every record into the booked histograms, as HF1/HF2 would do it
// (a histogram that could not be booked is left out).
struct listmode_filler {
  explicit listmode_filler(const listmode_request& q);
  void take(const listmode_tokens& t);
  // Tokens a record must be split into for this request.
  int tokens_needed() const;
  void fill1(int fragment_id, float x, float w);
  void fill2(int fragment_id, float x, float y, float w);

  listmode_request q;
  histogram* total = nullptr;
  std::array<histogram*, kListmodeFragments> fragment{};
  listmode_pairing pairing;
};

// Tokens a record must be split into for request q.
int listmode_tokens_needed(const listmode_request& q);

// Reads every remaining record of r and fills the booked histograms; returns
// the number of records.
long fill_listmode_histograms(listmode_reader& r, const listmode_request& q);

// HPLOPT by stat, then HPLOT of 10000 in colour 1 and, for all fragments, the
// fragments' histograms over it, fragment k in colour k (1 to 7). Needs
// HPLINT first.
void draw_listmode_histograms(const listmode_request& q, int stat);

// The input: 1 plain "%s.asc", 2 compressed "%s.asc.gz" read through zcat.
std::string listmode_file_name(const std::string& base, int type);
struct listmode_input {
  std::FILE* fp = nullptr;
  bool pipe = false;
  std::string name;
  file_status status;    // why the file was not opened
  std::string messages;  // where zcat's standard error goes
  bool read_failed = false;  // a read of the plain file failed
};
// False when the file cannot be opened, is no regular file (status says
// which: zcat would wait on a named pipe, and so would the reader of its
// output) or zcat cannot be started.
bool open_listmode_input(const std::string& base, int type, listmode_input& in);

// How the reading of the input ended.
struct listmode_end {
  bool complete = true;  // the whole input was read
  // What zcat wrote on its standard error (without blank lines), or why the
  // plain file was not read to its end; may be set when complete (a warning
  // of zcat's).
  std::string messages;
};
// Closes the file or the pipe (waiting for zcat). zcat failed, or the file
// was cut short, when it exits with a status other than 0 or 2 (2: a
// warning, such as trailing bytes after the compressed data).
listmode_end close_listmode_input(listmode_input& in);

// "%s %s" of the print command and the print file (quoted for the shell).
std::string listmode_print_command(const std::string& lprcmd, const std::string& psfile);
