/*
 * Checks the reading of lines from a stream, their split into tokens, and two helpers for single
 * words. Each row of the split table runs through both forms of getparam, one working in place in
 * a char buffer and one on a string_view, and both must give the same tokens. For ryl_getline,
 * read_all puts a text in a temporary file and collects the lines that come back; the trace test
 * uses it as its reference for calls with a trace.
 */
#include "ground/text/tokenize.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct split_case {
  const char* name;
  std::string line;
  // An empty list means no token at all, which differs from one empty token: an empty line gives
  // {}, a lone comma gives {""}.
  std::vector<std::string> tokens;
};

// A comma right after a token only ends it; a comma with no token before it gives an empty one,
// which the next comma may then end. So in a,,,b the first comma ends a, the second gives the
// empty token, the third ends that, and b follows.
const split_case kSplitCases[] = {
    {"two commas give an empty token", "a,,b", {"a", "", "b"}},
    {"comma after an empty token only separates", "a,,,b", {"a", "", "b"}},
    {"leading comma", ",a", {"", "a"}},
    {"trailing comma", "a,", {"a"}},
    {"only a comma", ",", {""}},
    {"blank comma blank", "a , b", {"a", "b"}},
    {"comma blank", "a, b", {"a", "b"}},
    {"single-quoted text kept whole", "'x y',z", {"x y", "z"}},
    {"double-quoted text kept whole", "\"x, y\" z", {"x, y", "z"}},
    {"quoted token followed by text", "'ab'cd", {"ab", "cd"}},
    {"unclosed quote runs to the end", "'open", {"open"}},
    {"unclosed quote keeps blanks", "\"open end  ", {"open end  "}},
    {"quotes inside a plain token are ordinary", "it's a\"b", {"it's", "a\"b"}},
    {"other quote kind inside quotes", "'say \"hi\"' x", {"say \"hi\"", "x"}},
    {"empty quoted token", "'' x", {"", "x"}},
    {"tabs and blanks separate", "\t a\t\tb  c ", {"a", "b", "c"}},
    {"empty line", "", {}},
    {"blank line", "   \t  ", {}},
    {"line break ends the line", "a b\nc d", {"a", "b"}},
    {"line break right away", "\nabc", {}},
    {"comma after quoted token separates", "'a',,b", {"a", "", "b"}},
    {"blank then comma at start", "  ,a", {"", "a"}},
    {"numbers with exponents", "1.5e-3,-2 +7", {"1.5e-3", "-2", "+7"}},
};

class GetparamSplit : public ::testing::TestWithParam<split_case> {};

TEST_P(GetparamSplit, Tokens) {
  const split_case& c = GetParam();
  // The split writes NULs into the text it is given, so each row works on a copy. The NUL added
  // next counts in size(), which lets a token begin at the end of the line but not beyond it.
  std::string buf = c.line;
  buf.push_back('\0');
  char* arg[kMaxParams];
  const int n = getparam(buf.data(), arg);
  std::vector<std::string> got(arg, arg + n);
  EXPECT_EQ(got, c.tokens) << c.name << ": [" << c.line << "]";
  // Every token lies inside the caller's buffer.
  for (int i = 0; i < n; ++i) {
    EXPECT_GE(arg[i], buf.data());
    EXPECT_LT(arg[i], buf.data() + buf.size());
  }
  EXPECT_EQ(getparam(std::string_view(c.line)), c.tokens) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GetparamSplit, ::testing::ValuesIn(kSplitCases));

TEST(Getparam, StopsAfterEightyTokens) {
  std::string line;
  for (int i = 1; i <= 100; ++i) line += std::to_string(i) + " ";
  // The view overload goes first: the call below cuts line up with NULs, after which it would no
  // longer hold the 100 numbers as one text.
  EXPECT_EQ(getparam(std::string_view(line)).size(), 80u);
  char* arg[kMaxParams];
  const int n = getparam(line.data(), arg);
  ASSERT_EQ(n, 80);
  EXPECT_STREQ(arg[0], "1");
  EXPECT_STREQ(arg[79], "80");
}

TEST(Getparam, EightyEmptyTokensAndMore) {
  // Alternating comma runs: every other comma yields an empty token.
  std::string line(400, ',');
  char* arg[kMaxParams];
  EXPECT_EQ(getparam(line.data(), arg), 80);
}

// Whether the line held a token beyond those stored.
TEST(Getparam, TellsWhetherTokensAreLeft) {
  // The text ends in a blank, so what a row appends stands apart from the 80th token; the rows
  // that use substr drop that blank to make it touch.
  const auto eighty = [] {
    std::string l;
    for (int i = 1; i <= 80; ++i) l += std::to_string(i) + " ";
    return l;
  }();
  const std::vector<std::pair<std::string, bool>> cases = {
      {eighty, false},
      {eighty + "81", true},
      {eighty + "  \t ", false},
      {eighty + ", ", false},          // a comma after a token only separates
      {eighty + ",,", true},           // the second gives an empty token
      {eighty + "\n81", false},        // the line ends at its break
      {eighty + "'q'", true},
      {eighty.substr(0, eighty.size() - 1) + ",x", true},
      {eighty.substr(0, eighty.size() - 1) + "\"", false},  // a quote inside the 80th token is part of it
      {"a b", false},
  };
  for (const auto& [text, left] : cases) {
    SCOPED_TRACE(text.substr(text.size() > 10 ? text.size() - 10 : 0));
    std::string line = text;
    char* arg[kMaxParams];
    // Starting from the opposite of the expected value makes a call that never sets more fail.
    bool more = !left;
    getparam(line.data(), arg, kMaxParams, &more);
    EXPECT_EQ(more, left);
  }
  std::string few = "a b c";
  char* arg[2];
  bool more = false;
  EXPECT_EQ(getparam(few.data(), arg, 2, &more), 2);
  EXPECT_TRUE(more);
}

TEST(Getparam, EmptyTokenPointsAtTheReplacedComma) {
  char line[] = "a,,b";
  char* arg[kMaxParams];
  ASSERT_EQ(getparam(line, arg), 3);
  EXPECT_EQ(arg[1], line + 2);
  EXPECT_EQ(arg[2], line + 3);
}

TEST(Getparam, FewerTokensStopTheSplitThere) {
  char line[] = "a 'b c',,d \"e\nf\" g\nh";
  char* arg[kMaxParams];
  ASSERT_EQ(getparam(line, arg, 2), 2);
  EXPECT_STREQ(arg[0], "a");
  EXPECT_STREQ(arg[1], "b c");
  // The rest of the line is left as it was.
  EXPECT_EQ(std::string(arg[1] + 4), ",,d \"e\nf\" g\nh");
  char again[] = "a 'b c',,d \"e\nf\" g\nh";
  // The line break ends the line even inside quotes, so the last token is e, and f, g and h are
  // never reached.
  ASSERT_EQ(getparam(again, arg), 5);
  EXPECT_STREQ(arg[2], "");
  EXPECT_STREQ(arg[3], "d");
  EXPECT_STREQ(arg[4], "e");
  EXPECT_EQ(getparam(again, arg, 0), 0);
}

// --- ryl_getline ---------------------------------------------------------

// Lines that ryl_getline returns for the text, read with buffer size n.
std::vector<std::string> read_all(const std::string& text, int n) {
  std::vector<std::string> out;
  FILE* fp = std::tmpfile();
  EXPECT_NE(fp, nullptr);
  std::fwrite(text.data(), 1, text.size(), fp);
  // C requires a repositioning call between writing and reading one stream; this one also goes
  // back to the start.
  std::rewind(fp);
  // Eight bytes past n hold a marker, so a write beyond the size passed shows up as a changed
  // byte.
  std::vector<char> buf(n + 8, 'Z');
  while (char* l = ryl_getline(buf.data(), n, fp)) {
    EXPECT_EQ(l, buf.data());
    // Nothing written past the n bytes the caller gave.
    for (int i = n; i < n + 8; ++i) EXPECT_EQ(buf[i], 'Z');
    out.emplace_back(l);
    // A reader that never returned null would otherwise loop without end; no text here comes near
    // 1000 lines.
    if (out.size() > 1000) break;
  }
  fclose(fp);
  return out;
}

struct read_case {
  const char* name;
  std::string text;
  int n;
  std::vector<std::string> lines;
};

// The comment rules apply to each piece read, not to the whole line. With n = 4 the text abc*de
// comes as abc, *de and the line break; the second begins with a star and is dropped, and the
// break comes back as a blank. A closer outside a block is an ordinary star line.
const read_case kReadCases[] = {
    {"plain lines, line break turned into a blank", "a b\nc\n", 255, {"a b ", "c "}},
    {"last line without a line break", "a\nlast", 255, {"a ", "last"}},
    {"tabs and control characters become blanks", "a\tb\rc\x01\x1f" "d\n", 255,
     {"a b c  d "}},
    {"high bytes stay", "\xc3\xa9t\xff\n", 255, {"\xc3\xa9t\xff "}},
    {"star line, block and closer are comments", "*x\n/*\ny\n*/\nz\n", 255, {"z "}},
    {"blank before the star is no comment", " *x\n", 255, {" *x "}},
    {"block markers count only in column 1", "a /*\nb\n", 255, {"a /* ", "b "}},
    {"text after the closer on its line is dropped", "/* c\nq\n*/ r\ns\n", 255, {"s "}},
    {"file ending inside a block gives nothing", "a\n/*\nb\nc\n", 255, {"a "}},
    {"a block opened on a star line", "*/\n/*x\n*/\nk\n", 255, {"k "}},
    {"empty file", "", 255, {}},
    {"only comments", "*\n*a\n", 255, {}},
    {"empty lines are lines", "\n\nx\n", 255, {" ", " ", "x "}},
    {"buffer of two reads one byte at a time", "ab\n", 2, {"a", "b", " "}},
    {"star piece of a long line is dropped", "abc*de\n", 4, {"abc", " "}},
};

class RylGetline : public ::testing::TestWithParam<read_case> {};

TEST_P(RylGetline, Lines) {
  const read_case& c = GetParam();
  EXPECT_EQ(read_all(c.text, c.n), c.lines) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RylGetline, ::testing::ValuesIn(kReadCases));

TEST(RylGetlineLong, ThreeHundredCharactersComeInTwoPieces) {
  const std::string line300(300, 'q');
  const auto lines = read_all(line300 + "\n", 255);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(254, 'q'));
  EXPECT_EQ(lines[1], std::string(46, 'q') + " ");
}

// The trace tells each returned line's place: its line, where it begins,
// and whether it is cut or the rest of a cut line; the lines returned are
// those of the call without a trace.
TEST(RylGetlineTrace, NamesTheLinesThatComeInPieces) {
  struct piece {
    std::string text;
    int line;
    long start;
    // cut says that more of the line follows, continued that the piece began inside one. A full
    // buffer alone does not mean cut: abcd at the end of the text fills n = 5 and has it false.
    bool continued, cut;
    bool operator==(const piece&) const = default;
  };
  struct trace_case {
    const char* name;
    std::string text;
    int n;
    std::vector<piece> pieces;
  };
  const std::vector<trace_case> cases = {
      {"whole lines", "ab\ncd\n", 8, {{"ab ", 1, 0, false, false}, {"cd ", 2, 3, false, false}}},
      {"a line in two pieces", "abcdefg\nh\n", 5,
       {{"abcd", 1, 0, false, true}, {"efg ", 1, 4, true, false}, {"h ", 2, 8, false, false}}},
      {"its line break a piece of its own", "abcd\nx\n", 5,
       {{"abcd", 1, 0, false, true}, {" ", 1, 4, true, false}, {"x ", 2, 5, false, false}}},
      {"last line fills the buffer without a break", "x\nabcd", 5,
       {{"x ", 1, 0, false, false}, {"abcd", 2, 2, false, false}}},
      {"the rest of a cut comment line", "*bcdefg\nh\n", 5,
       {{"efg ", 1, 4, true, false}, {"h ", 2, 8, false, false}}},
      {"comment lines are counted", "*a\n/*\nb\n*/\nc\n", 8, {{"c ", 5, 11, false, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FILE* fp = fmemopen(const_cast<char*>(c.text.data()), c.text.size(), "r");
    ASSERT_NE(fp, nullptr);
    std::vector<char> buf(static_cast<std::size_t>(c.n));
    line_trace t;
    std::vector<piece> got;
    while (ryl_getline(buf.data(), c.n, fp, &t)) got.push_back({buf.data(), t.line, t.start, t.continued, t.cut});
    fclose(fp);
    EXPECT_EQ(got, c.pieces);
    std::vector<std::string> texts;
    for (const piece& p : got) texts.push_back(p.text);
    EXPECT_EQ(texts, read_all(c.text, c.n));
  }
}

TEST(RylGetlineLong, NulByteStaysAndEndsTheText) {
  const std::string text("ab\0cd\nef\n", 9);
  FILE* fp = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  char buf[32];
  ASSERT_NE(ryl_getline(buf, sizeof buf, fp), nullptr);
  EXPECT_EQ(std::memcmp(buf, "ab\0cd \0", 7), 0);
  ASSERT_NE(ryl_getline(buf, sizeof buf, fp), nullptr);
  EXPECT_STREQ(buf, "ef ");
  EXPECT_EQ(ryl_getline(buf, sizeof buf, fp), nullptr);
  fclose(fp);
}

TEST(RylGetlineLong, TooSmallBufferReadsNothing) {
  const std::string text = "abc\n";
  FILE* fp = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  char buf[1] = {'Z'};
  // One byte has room for the NUL alone, so null comes back and not even the NUL is written.
  EXPECT_EQ(ryl_getline(buf, 1, fp), nullptr);
  EXPECT_EQ(ryl_getline(buf, 0, fp), nullptr);
  EXPECT_EQ(buf[0], 'Z');
  fclose(fp);
}

// --- tolowers -------------------------------------------------------------

TEST(Tolowers, OnlyCapitalsChange) {
  EXPECT_STREQ(tolowers("Reaction-Target2 X_y"), "reaction-target2 x_y");
  // @, [, ` and { are the neighbours of A, Z, a and z in ASCII, so a range off by one would show
  // here.
  EXPECT_STREQ(tolowers("\xc4\xd6 @[`{"), "\xc4\xd6 @[`{");
  EXPECT_STREQ(tolowers(""), "");
}

TEST(Tolowers, CopiesAtMost256Characters) {
  const std::string text = std::string(256, 'A') + "BCD";
  const char* r = tolowers(text.c_str());
  EXPECT_EQ(std::string(r), std::string(256, 'a'));
}

TEST(Tolowers, StaticBufferIsOverwritten) {
  char* first = tolowers("ONE");
  char* second = tolowers("TWO");
  // Both calls return the same buffer, so a result must be copied before the next call if it is to
  // be kept.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "two");
}

struct word_case {
  const char* name;
  std::string text;
  std::string word;
};

// Unlike in getparam, commas and quotes are ordinary characters here and white space alone ends
// the word, so a quoted /my dir/ gives /my with its opening quote.
const word_case kWordCases[] = {
    {"empty text", "", ""},
    {"blanks only", "   ", ""},
    {"every kind of white space only", " \t\n\v\f\r", ""},
    {"a bare word", "frag.lst", "frag.lst"},
    {"leading blanks skipped, the rest dropped", "  /data/mat/  old", "/data/mat/"},
    {"a tab before, a line break after", "\tdir\n", "dir"},
    {"ends at a tab", "a\tb", "a"},
    {"ends at a carriage return", "dir/\r\n", "dir/"},
    {"ends at a vertical tab", "a\vb", "a"},
    {"ends at a form feed", "\fa\fb", "a"},
    {"a comma is part of the word", "a,b c", "a,b"},
    {"double quotes belong to the word", "\"/my dir/\"", "\"/my"},
    {"single quotes belong to the word", "'x' y", "'x'"},
    {"a byte above 127 is no white space", "\xa0x y", "\xa0x"},
    {"a very long word is kept whole", " " + std::string(5000, 'w') + " z", std::string(5000, 'w')},
};

TEST(FirstWord, TableOfCases) {
  for (const word_case& c : kWordCases) EXPECT_EQ(first_word(c.text), c.word) << c.name;
}

}  // namespace
