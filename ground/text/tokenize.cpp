#include "ground/text/tokenize.h"

#include <array>
#include <cstdio>

namespace {

// Notes in the trace the piece of len bytes just read from fp.
void trace_piece(line_trace& t, const char* piece, int len, long start, FILE* fp) {
  t.start = start;
  t.line = t.breaks + 1;
  t.continued = t.in_line;
  const bool ended = piece[len - 1] == '\n';
  if (ended) {
    ++t.breaks;
    t.cut = false;
  } else {
    // Only more text after it makes the piece a cut one.
    const int next = getc_unlocked(fp);
    t.cut = next != EOF;
    if (t.cut) ungetc(next, fp);
  }
  t.in_line = t.cut;
}

}  // namespace

char* ryl_getline(char* line, int n, FILE* fp, line_trace* trace) {
  // n == 1 would "succeed" with an empty line forever; n <= 0 has no room.
  if (line == nullptr || fp == nullptr || n < 2) return nullptr;
  bool in_block = false;
  for (;;) {
    const long start = trace ? std::ftell(fp) : -1;
    int len = 0;
    while (len < n - 1) {
      const int c = getc_unlocked(fp);
      if (c == EOF) break;
      line[len++] = static_cast<char>(c);
      if (c == '\n') break;
    }
    if (len == 0) return nullptr;  // end of file or read error
    if (trace) trace_piece(*trace, line, len, start, fp);
    line[len] = '\0';
    for (int i = 0; i < len; ++i) {
      const unsigned char b = static_cast<unsigned char>(line[i]);
      if (b >= 1 && b <= 31) line[i] = ' ';
    }
    if (line[0] == '/' && line[1] == '*') in_block = true;
    if (line[0] == '*' && line[1] == '/') in_block = false;
    if (line[0] == '*' || in_block) continue;
    return line;
  }
}

int getparam(char* line, char** arg, int max_tokens, bool* more_left) {
  // A token runs to a blank, tab, comma or the line's end (NUL or break).
  static constexpr auto ends_token = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'\0', ' ', '\t', ',', '\n'}) t[c] = true;
    return t;
  }();
  int count = 0;
  bool expecting = true;  // expecting a token, or just after one
  char* p = line;
  while (count < max_tokens) {
    const char c = *p;
    if (c == '\0') break;
    if (c == '\n') {
      *p = '\0';  // the line's end
      break;
    }
    if (c == ' ' || c == '\t') {
      ++p;
    } else if (c == ',') {
      if (expecting) {
        *p = '\0';
        arg[count++] = p;
        expecting = false;
      } else {
        expecting = true;
      }
      ++p;
    } else if (c == '\'' || c == '"') {
      char* start = p + 1;
      arg[count++] = start;
      char* q = start;
      while (*q != c && *q != '\0' && *q != '\n') ++q;
      p = *q == c ? q + 1 : q;
      *q = '\0';
      expecting = false;
    } else {
      arg[count++] = p;
      while (!ends_token[static_cast<unsigned char>(*p)]) ++p;
      if (*p == ',') {
        *p++ = '\0';
        expecting = true;
      } else if (*p == ' ' || *p == '\t') {
        *p++ = '\0';
        expecting = false;
      } else {
        *p = '\0';  // the line's end
        expecting = false;
      }
    }
  }
  if (more_left) {
    // Blanks, and a comma that only separates, hold no token.
    *more_left = false;
    for (const char* q = p; *q != '\0' && *q != '\n'; ++q) {
      if (*q == ' ' || *q == '\t') continue;
      if (*q == ',' && !expecting) {
        expecting = true;
        continue;
      }
      *more_left = true;
      break;
    }
  }
  return count;
}

std::string first_word(std::string_view text) {
  constexpr std::string_view space = " \t\n\v\f\r";
  const auto b = text.find_first_not_of(space);
  if (b == std::string_view::npos) return {};
  const auto e = text.find_first_of(space, b);
  return std::string(text.substr(b, e == std::string_view::npos ? e : e - b));
}

std::vector<std::string> getparam(std::string_view line) {
  std::string buf(line);
  char* arg[kMaxParams];
  const int n = getparam(buf.data(), arg);
  return std::vector<std::string>(arg, arg + n);
}

char* tolowers(const char* text) {
  static char buffer[kLowerLimit + 1];
  int i = 0;
  for (; text != nullptr && i < kLowerLimit && text[i] != '\0'; ++i) {
    const char c = text[i];
    buffer[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  buffer[i] = '\0';
  return buffer;
}
