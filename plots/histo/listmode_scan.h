// A record's tokens found where they stand, without cutting the line: the
// chunked fill reads a block of lines and wants only the few tokens a request
// uses. Tokens are what getparam makes of the line; a line that holds a
// comma, a quote or a NUL before the last token wanted is handed to getparam
// itself, which cuts it up in place.
#pragma once

#include <cstring>

#include "ground/text/tokenize.h"
#include "plots/histo/listmode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct listmode_line_tokens {
  int n = 0;
  int limit = kListmodeTokens;
  bool fast_reals = true;
  // Split by getparam: every token ends in a NUL.
  bool cut = false;
  char* start[kListmodeTokens];

  // The line runs from line to end, and *end is its line break ('\n'); at
  // least 16 readable bytes follow end.
  void split(char* line, char* end) {
    cut = false;
    n = 0;
    if (limit <= 0) return;
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
    const __m128i comma = _mm_set1_epi8(','), quote = _mm_set1_epi8('\''),
                  dquote = _mm_set1_epi8('"'), nul = _mm_setzero_si128();
    unsigned carry = 0;  // the byte before the block belongs to a token
    bool in_last = false;  // the last token wanted has started
    for (char* b = line; b < end; b += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
      const auto left = static_cast<std::size_t>(end - b);
      const unsigned valid = left >= 16 ? 0xFFFFu : (1u << left) - 1u;
      const unsigned special =
          static_cast<unsigned>(_mm_movemask_epi8(
              _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, quote)),
                           _mm_or_si128(_mm_cmpeq_epi8(v, dquote), _mm_cmpeq_epi8(v, nul))))) &
          valid;
      if (special) return split_cut(line);
      const unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, tab))));
      // Blanks, and the line's end, end tokens.
      const unsigned stops = (blanks | ~valid) & 0xFFFFu;
      if (in_last) {
        if (stops) return;
        continue;
      }
      const unsigned inside = ~stops & 0xFFFFu;
      unsigned starts = inside & ~((inside << 1) | carry);
      carry = inside >> 15;
      while (starts) {
        const int i = __builtin_ctz(starts);
        start[n++] = b + i;
        if (n == limit) {
          // Done once the token ends in this block.
          if (stops & ~((2u << i) - 1u)) return;
          in_last = true;
          break;
        }
        starts &= starts - 1;
      }
    }
#else
    split_cut(line);
    (void)end;
#endif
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
  double real_at(int j) const {
    double v;
    if (fast_reals && listmode_detail::fast_real(start[j], v)) return v;
    return listmode_atof(start[j], end_of(j), fast_reals);
  }

  int save_point() const { return n > 0 ? int_at(0) : -1; }
  int fragment_id() const { return n > 1 ? int_at(1) : -1; }
  // Quantity k, 1 to 14: token k + 2; a missing one is kListmodeMissing, a
  // missing weight 1.0.
  double value(int k) const {
    if (n > k + 1) return real_at(k + 1);
    return k == kListmodeQuantities ? 1.0 : kListmodeMissing;
  }

 private:
  void split_cut(char* line) {
    cut = true;
    n = getparam(line, start, limit);
  }
};
