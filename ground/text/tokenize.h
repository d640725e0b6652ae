// Line reader and tokenizer shared by every reader of text files: engine input
// files, fragment and charge-state lists, transfer-matrix files and list-mode
// records. They work in place on the caller's buffers and allocate nothing,
// because the list-mode reader calls them once per record.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Most tokens getparam() stores; the caller's array needs room for this many.
inline constexpr int kMaxParams = 80;
// Characters tolowers() copies at most.
inline constexpr int kLowerLimit = 256;

// Reads into line (n bytes) the next line of fp that is no comment and returns
// line, or nullptr at the end of the file, on a read error or when n < 2.
// A read stops after a line break (kept), after n - 1 bytes or at the end of the
// file; a longer line comes back in pieces, each handled as a line of its own.
// Bytes 1..31 of what was read (line break, tabs) become blanks; 0 and 128..255
// stay. A line beginning with "*" is a comment, and so are the lines from one
// beginning with "/*" through the next one beginning with "*/"; the block state
// starts closed at every call. The buffer always ends in a terminator after a
// successful call.
//
// With a trace, it also tells where the returned line stands in the file,
// so that a reader can name a line that came in pieces.
struct line_trace {
  long start = -1;         // byte where the returned piece begins (-1: the stream cannot tell)
  int line = 0;            // its line (from 1), counting the line breaks read through this trace
  bool continued = false;  // it is the rest of a line whose earlier piece was read through this trace
  bool cut = false;        // its line goes on after it, in further pieces
  // Kept between calls.
  int breaks = 0;        // line breaks read so far
  bool in_line = false;  // the last piece read ended inside its line
};
char* ryl_getline(char* line, int n, FILE* fp, line_trace* trace = nullptr);

// Splits line in place into at most max_tokens tokens separated by blanks,
// tabs or commas and stores a pointer to each in arg[0..]; returns their
// number. The line ends at its first NUL or line break. A comma where a token
// is expected (at the start or right after the comma that ended a token)
// gives an empty token; a comma after a token only separates. Text in single
// or double quotes is one token, without escapes; an unclosed quote runs to
// the end. The split stops after the last token it may store, so a caller
// that needs only the first few (the list-mode fill) does not walk the rest;
// with more_left, it tells whether the rest holds a further token.
int getparam(char* line, char** arg, int max_tokens = kMaxParams, bool* more_left = nullptr);

// Convenience for callers that keep no buffer: the same tokens as copies.
std::vector<std::string> getparam(std::string_view line);

// First word of text: leading white space (blank, tab, line break, vertical
// tab, form feed, carriage return) skipped, the word ending at the next; ""
// when the text holds none. Quotes are no part of the rule: they belong to
// the word they touch.
std::string first_word(std::string_view text);

// Lower-case copy of text (ASCII capitals only, at most kLowerLimit
// characters) in a static buffer that the next call overwrites.
char* tolowers(const char* text);
