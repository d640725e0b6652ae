/*
 * Reads input lines with comment lines dropped, and cuts a line into arguments in place. The
 * tokens point into the caller's buffer and live only as long as it does; the string_view overload
 * works on a copy and returns owned strings.
 */
#include "app/core/tokenize.h"

#include <cstring>

char* ryl_getline(char* line, int n, FILE* fp) {
  // n == 1 would "succeed" with an empty line forever; n <= 0 has no room.
  if (line == nullptr || fp == nullptr || n < 2) return nullptr;
  bool in_block = false;
  for (;;) {
    int len = 0;
    // A line longer than n - 1 characters comes back in pieces, and each piece is tested for
    // comment marks like a line of its own.
    while (len < n - 1) {
      const int c = getc_unlocked(fp);
      if (c == EOF) break;
      line[len++] = static_cast<char>(c);
      if (c == '\n') break;
    }
    if (len == 0) return nullptr;  // end of file or read error
    line[len] = '\0';
    for (int i = 0; i < len; ++i) {
      const unsigned char b = static_cast<unsigned char>(line[i]);
      if (b >= 1 && b <= 31) line[i] = ' ';
    }
    if (line[0] == '/' && line[1] == '*') in_block = true;
    if (line[0] == '*' && line[1] == '/') in_block = false;
    // A line is returned only outside a block, so in_block need not outlive the call. The test for
    // '*' also drops the closing line itself.
    if (line[0] == '*' || in_block) continue;
    return line;
  }
}

int getparam(char* line, char** arg) {
  // The line ends at its first NUL or line break.
  for (char* q = line; *q; ++q) {
    if (*q == '\n') {
      *q = '\0';
      break;
    }
  }
  int count = 0;
  bool expecting = true;  // expecting a token, or just after one
  char* p = line;
  while (*p && count < kMaxParams) {
    const char c = *p;
    if (c == ' ' || c == '\t') {
      ++p;
    } else if (c == ',') {
      if (expecting) {
        *p = '\0';
        arg[count++] = p;
        expecting = false;
      } else {
        // Here the comma only separates: "a , b" gives two tokens.
        expecting = true;
      }
      ++p;
    } else if (c == '\'' || c == '"') {
      char* start = p + 1;
      arg[count++] = start;
      char* close = std::strchr(start, c);
      if (close) {
        *close = '\0';
        p = close + 1;
      } else {
        // An unclosed quote takes the rest of the line, spaces and commas included.
        p = start + std::strlen(start);
      }
      expecting = false;
    } else {
      arg[count++] = p;
      while (*p && *p != ' ' && *p != '\t' && *p != ',') ++p;
      if (*p == ',') {
        *p++ = '\0';
        expecting = true;
      } else {
        if (*p) *p++ = '\0';
        expecting = false;
      }
    }
  }
  return count;
}

std::vector<std::string> getparam(std::string_view line) {
  std::string buf(line);
  char* arg[kMaxParams];
  const int n = getparam(buf.data(), arg);
  return std::vector<std::string>(arg, arg + n);
}

char* tolowers(const char* text) {
  // The next call overwrites this buffer, so copy the result to keep it. Text past kLowerLimit
  // characters is cut, and null gives an empty string.
  static char buffer[kLowerLimit + 1];
  int i = 0;
  for (; text != nullptr && i < kLowerLimit && text[i] != '\0'; ++i) {
    const char c = text[i];
    buffer[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  buffer[i] = '\0';
  return buffer;
}
