// A record's tokens found where they stand, without cutting the line: the
// chunked fill reads a block of lines and wants only the few tokens a request
// uses. Tokens are what getparam makes of the line; a line that holds a
// comma, a quote or a NUL before the last token wanted is handed to getparam
// itself, which cuts it up in place.
//
// The scan looks at 32 or 64 bytes at a time: which are line breaks, blanks and
// the characters only getparam may handle. It finds the line's end on the
// way, and once the tokens wanted are found, the rest of the line by its line
// break alone. Tokens that only some records need (the weight) are looked
// for when a value asks for them.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "ground/text/tokenize.h"
#include "plots/histo/listmode.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KOLVAR_LISTMODE_X86 1
#endif

// Bytes the scan may read after a line's end.
inline constexpr std::size_t kListmodeScanPadding = 64;

// Masks of a block's bytes: line breaks, blanks (space, tab), and commas,
// quotes and NULs.
template <class Mask>
struct listmode_masks {
  Mask newline, blank, special;
};
using listmode_block_masks = listmode_masks<std::uint32_t>;
using listmode_wide_masks = listmode_masks<std::uint64_t>;

namespace listmode_detail {
inline int lowest_bit(std::uint32_t m) { return __builtin_ctz(m); }
inline int lowest_bit(std::uint64_t m) { return __builtin_ctzll(m); }
inline int bit_count(std::uint32_t m) { return __builtin_popcount(m); }
inline int bit_count(std::uint64_t m) { return __builtin_popcountll(m); }
}  // namespace listmode_detail

// A token in the engine's "%.6e" shape, sign included, read where it lies in
// a padded buffer (16 readable bytes): strtod's value, or false.
inline bool listmode_engine_real(const char* token, double& out) {
  const bool negative = *token == '-';
  return listmode_detail::engine_real_padded(token + negative, negative, out);
}

struct listmode_scalar_blocks {
  static constexpr bool kPopcount = false;
  static bool engine_real(const char* token, double& out) {
    return listmode_engine_real(token, out);
  }
  static listmode_block_masks classify(const char* b) {
    listmode_block_masks m{0, 0, 0};
    for (int i = 0; i < 32; ++i) {
      const char c = b[i];
      const std::uint32_t bit = std::uint32_t{1} << i;
      if (c == '\n') m.newline |= bit;
      else if (c == ' ' || c == '\t') m.blank |= bit;
      else if (c == ',' || c == '\'' || c == '"' || c == '\0') m.special |= bit;
    }
    return m;
  }
};

#if defined(KOLVAR_LISTMODE_X86)
struct listmode_sse2_blocks {
  static constexpr bool kPopcount = false;
  static bool engine_real(const char* token, double& out) {
    return listmode_engine_real(token, out);
  }
  static std::uint32_t half(__m128i v, char c) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
  }
  static listmode_block_masks classify(const char* b) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16));
    auto both = [&](char c) { return half(lo, c) | half(hi, c) << 16; };
    return {both('\n'), both(' ') | both('\t'),
            both(',') | both('\'') | both('"') | both('\0')};
  }
};

// For code compiled with KOLVAR_LISTMODE_AVX2 as its target only.
#define KOLVAR_LISTMODE_AVX2 "avx2,popcnt,bmi,bmi2"
struct listmode_avx2_blocks {
  static constexpr bool kPopcount = true;
  __attribute__((target(KOLVAR_LISTMODE_AVX2))) static inline listmode_block_masks
  classify(const char* b) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    const __m256i newline = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'));
    const __m256i blank = _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')),
                                          _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\t')));
    const __m256i special =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(',')),
                                        _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\''))),
                        _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('"')),
                                        _mm256_cmpeq_epi8(v, _mm256_setzero_si256())));
    return {static_cast<std::uint32_t>(_mm256_movemask_epi8(newline)),
            static_cast<std::uint32_t>(_mm256_movemask_epi8(blank)),
            static_cast<std::uint32_t>(_mm256_movemask_epi8(special))};
  }
  // listmode_engine_real with the vector unit: the shape checked and the
  // seven mantissa digits and two exponent digits put together at once. The
  // same mantissa and power of ten, so the same value.
  __attribute__((target(KOLVAR_LISTMODE_AVX2))) static inline bool engine_real(
      const char* token, double& out) {
    const bool negative = *token == '-';
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(token + negative));
    const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const auto bits = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
    const unsigned digit = bits(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d));
    // '.' at 1, 'e' or 'E' at 8, '+' at 9; '-' anywhere.
    const __m128i lowered = _mm_or_si128(v, _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0,
                                                          0, 0, 0, 0, 0));
    const unsigned marks = bits(_mm_cmpeq_epi8(
        lowered, _mm_setr_epi8(0, '.', 0, 0, 0, 0, 0, 0, 'e', '+', 0, 0, 0, 0, 0, 0)));
    const unsigned minus = bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')));
    // Digits at 0, 2 to 7, 10 and 11, none at 12.
    if (((digit & 0x1CFDu) != 0x0CFDu) | ((marks & 0x102u) != 0x102u) |
        (((marks | minus) & 0x200u) == 0))
      return false;
    // 0 d0 d2..d7 d10 d11 as pairs, then as d0d2d3, d4d5d6d7 and the exponent.
    const __m128i s =
        _mm_shuffle_epi8(d, _mm_setr_epi8(-1, 0, 2, 3, 4, 5, 6, 7, 10, 11, -1, -1, -1, -1, -1, -1));
    const __m128i pairs =
        _mm_maddubs_epi16(s, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 0, 0, 0, 0, 0, 0));
    const __m128i parts = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 1, 0, 0, 0));
    const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(parts));
    const std::uint32_t m =
        static_cast<std::uint32_t>(low) * 10000u + static_cast<std::uint32_t>(low >> 32);
    const int e = _mm_extract_epi32(parts, 2);
    const int e_minus = static_cast<int>(minus >> 9 & 1u);
    const int e10 = ((e ^ -e_minus) + e_minus) - 6;
    if (static_cast<unsigned>(e10 + 22) > 44u) return false;
    const double x = static_cast<double>(m) * listmode_detail::kTimesPower[22 + e10] /
                     listmode_detail::kOverPower[22 + e10];
    // The sign put in without a branch: it is as likely one way as the other.
    out = std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) |
                                std::uint64_t{negative} << 63);
    return true;
  }
  // Line breaks only: the rest of a line after the tokens wanted.
  __attribute__((target(KOLVAR_LISTMODE_AVX2))) static inline std::uint32_t newlines(
      const char* b) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
  }
};

// 64 bytes at a time: a record of the usual length takes three steps of the
// scan instead of five, and the bookkeeping per step is the same.
struct listmode_avx2_wide_blocks {
  static constexpr bool kPopcount = true;
  __attribute__((target(KOLVAR_LISTMODE_AVX2))) static inline listmode_wide_masks
  classify(const char* b) {
    const listmode_block_masks lo = listmode_avx2_blocks::classify(b);
    const listmode_block_masks hi = listmode_avx2_blocks::classify(b + 32);
    auto join = [](std::uint32_t l, std::uint32_t h) {
      return std::uint64_t{l} | std::uint64_t{h} << 32;
    };
    return {join(lo.newline, hi.newline), join(lo.blank, hi.blank),
            join(lo.special, hi.special)};
  }
  __attribute__((target(KOLVAR_LISTMODE_AVX2))) static inline bool engine_real(
      const char* token, double& out) {
    return listmode_avx2_blocks::engine_real(token, out);
  }
  __attribute__((target(KOLVAR_LISTMODE_AVX2))) static inline std::uint64_t newlines(
      const char* b) {
    return std::uint64_t{listmode_avx2_blocks::newlines(b)} |
           std::uint64_t{listmode_avx2_blocks::newlines(b + 32)} << 32;
  }
};
#endif

// The blocks of the scan every processor runs.
#if defined(KOLVAR_LISTMODE_X86)
using listmode_portable_blocks = listmode_sse2_blocks;
#else
using listmode_portable_blocks = listmode_scalar_blocks;
#endif

struct listmode_line_tokens {
  int n = 0;
  // Tokens the scan finds.
  int limit = kListmodeTokens;
  // Tokens from limit up to this one (0: none) are found only when a value
  // asks for them: the weight, last on the line, is wanted on few lines.
  int lazy_limit = 0;
  // Tokens whose start is kept (bit j: token j); the others are only counted.
  std::uint32_t wanted = 0xFFFFu;
  bool fast_reals = true;
  // Split by getparam: every token ends in a NUL.
  bool cut = false;
  // The line needs getparam (scan() found a comma, quote or NUL in time).
  bool needs_cut = false;
  char* start[kListmodeTokens];

  // Finds the tokens of the line at line and returns its end, the first '\n'
  // from line on; there is one at stop at the latest, with
  // kListmodeScanPadding readable bytes after it. When needs_cut is set, call
  // cut_line() once the line is known whole.
  template <class Blocks>
  __attribute__((always_inline)) inline char* scan(char* line, char* stop) {
    n = 0;
    cut = needs_cut = false;
    have_save_point_ = false;
    line_ = line;
    end_ = find<Blocks>(line, false, stop);
    open_ = n == limit && !needs_cut;
    return end_;
  }

  // A line that starts with its save point in plain digits, as sp, and whose
  // other tokens may not be wanted: only its end is looked for. Tokens asked
  // for later are found then, with getparam's rules where the line needs
  // them, as after scan().
  template <class Blocks>
  __attribute__((always_inline)) inline char* skip(char* line, char* stop, int sp) {
    n = 1;
    start[0] = line;
    cut = needs_cut = false;
    save_point_ = sp;
    have_save_point_ = true;
    line_ = line;
    end_ = rest_of_line<Blocks>(line, stop);
    open_ = true;
    return end_;
  }

  // getparam's split of the line (its end known).
  void cut_line(char* line) {
    cut = true;
    needs_cut = false;
    open_ = false;
    have_save_point_ = false;
    n = getparam(line, start, std::max(limit, lazy_limit));
  }

  // Tokens up to want beyond those the scan found, from the byte after the
  // last one's first on (it may go on there).
  template <class Blocks>
  __attribute__((always_inline)) inline void find_more_with(int want) {
    const int keep = limit;
    limit = want;
    find<Blocks>(start[n - 1] + 1, true, end_);
    limit = keep;
    open_ = n == want && !needs_cut;
    if (needs_cut) cut_line(line_);
  }

  // Both at once, for a line that ends at stop or before.
  void split(char* line, char* stop) {
    scan<listmode_portable_blocks>(line, stop);
    if (needs_cut) cut_line(line);
  }

  // Where token j ends (its first byte after it).
  const char* end_of(int j) const {
    const char* p = start[j];
    if (cut) return p + std::strlen(p);
    while (*p != ' ' && *p != '\t' && *p != '\n') ++p;
    return p;
  }

  int int_at(int j) const {
    int v;
    if (listmode_detail::fast_int(start[j], v)) return v;
    return listmode_atoi(start[j], end_of(j));
  }
  // Values are read, and tokens found later, with the blocks of the scan
  // (their vector unit too).
  template <class Blocks = listmode_portable_blocks>
  __attribute__((always_inline)) inline double real_at(int j) const {
    double v;
    if (fast_reals) {
      // The line lies in a padded buffer: the engine's shape is read at once.
      if (Blocks::engine_real(start[j], v)) return v;
      if (listmode_detail::fast_real(start[j], v)) return v;
    }
    return listmode_atof(start[j], end_of(j), fast_reals);
  }

  // Read once a line: the 2D fill asks before and in listmode_take.
  int save_point() const {
    if (!have_save_point_) {
      save_point_ = n > 0 ? int_at(0) : -1;
      have_save_point_ = true;
    }
    return save_point_;
  }
  int fragment_id() const { return n > 1 ? int_at(1) : -1; }
  // Quantity k, 1 to 14: token k + 2; a missing one is kListmodeMissing, a
  // missing weight 1.0.
  template <class Blocks = listmode_portable_blocks>
  __attribute__((always_inline)) inline double value(int k) {
    const int j = k + 1;
    if (j >= n && open_ && (j < lazy_limit || j < limit)) find_more_with<Blocks>(j + 1);
    if (n > j) return real_at<Blocks>(j);
    return k == kListmodeQuantities ? 1.0 : kListmodeMissing;
  }

 private:
  mutable int save_point_ = -1;
  mutable bool have_save_point_ = false;
  char* line_ = nullptr;  // the line scan() looked at
  char* end_ = nullptr;   // and its end
  bool open_ = false;     // more tokens may follow start[n - 1]

  // The scan itself, from block b on, n tokens found so far; inside: the
  // byte before b belongs to a token. Returns the line's end.
  template <class Blocks>
  __attribute__((always_inline)) inline char* find(char* b, bool inside_before, char* stop) {
    using listmode_detail::bit_count;
    using listmode_detail::lowest_bit;
    using mask = decltype(Blocks::classify(b).newline);
    constexpr int kWidth = 8 * sizeof(mask);
    mask carry = inside_before;  // the byte before the block belongs to a token
    bool in_last = false;        // the last token wanted has started
    for (;; b += kWidth) {
      const listmode_masks<mask> m = Blocks::classify(b);
      // Bytes of the line in this block.
      const mask mine = m.newline ? (m.newline & (mask{0} - m.newline)) - 1u : ~mask{0};
      char* const line_end = m.newline ? b + lowest_bit(m.newline) : nullptr;
      if (m.special & mine) {
        needs_cut = true;
        return line_end ? line_end : rest_of_line<Blocks>(b + kWidth, stop);
      }
      // Blanks, and the line's end, end tokens.
      const mask stops = m.blank | ~mine;
      if (in_last) {
        if (stops) return line_end ? line_end : rest_of_line<Blocks>(b + kWidth, stop);
        continue;
      }
      const mask inside = ~stops;
      mask starts = inside & ~((inside << 1) | carry);
      carry = inside >> (kWidth - 1);
      int count = 0;
      if constexpr (Blocks::kPopcount) count = bit_count(starts);
      if (Blocks::kPopcount && n + count < limit &&
          ((wanted >> n) & ((std::uint32_t{1} << count) - 1u)) == 0) {
        n += count;  // none of these is wanted
      } else {
        while (starts) {
          const int i = lowest_bit(starts);
          start[n] = b + i;
          if (++n == limit) {
            // Done once the token ends in this block.
            if (stops & ~((mask{2} << i) - 1u))
              return line_end ? line_end : rest_of_line<Blocks>(b + kWidth, stop);
            in_last = true;
            break;
          }
          starts &= starts - 1;
        }
      }
      if (line_end) return line_end;
    }
  }

  // The first '\n' from from on (there is one at stop at the latest): where
  // the blocks find line breaks on their own, without leaving the scan;
  // otherwise memchr.
  template <class Blocks>
  __attribute__((always_inline)) static inline char* rest_of_line(char* from, char* stop) {
    if constexpr (requires { Blocks::newlines(from); }) {
      using mask = decltype(Blocks::newlines(from));
      for (;; from += 8 * sizeof(mask))
        if (const mask m = Blocks::newlines(from)) return from + listmode_detail::lowest_bit(m);
    } else {
      return static_cast<char*>(
          std::memchr(from, '\n', static_cast<std::size_t>(stop - from) + 1));
    }
  }
};
