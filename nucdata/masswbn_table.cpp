// The older mass table "masswbn": free-format blocks of mass excesses, one
// block per element.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>

#include "ground/text/text_file.h"
#include "nucdata/kolvar_abort.h"
#include "nucdata/masswbn_table.h"

mass_list p_mass;

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Words of the text, separated by white space (line ends included).
struct word_reader {
  // The words handed out are views into this text, which must outlive them.
  std::string_view text;
  std::size_t pos = 0;

  std::optional<std::string_view> next() {
    while (pos < text.size() && is_space(text[pos])) ++pos;
    if (pos >= text.size()) return std::nullopt;
    const std::size_t first = pos;
    while (pos < text.size() && !is_space(text[pos])) ++pos;
    return text.substr(first, pos - first);
  }
  std::size_t remaining() const { return text.size() - pos; }
};

// The whole word must be an integer that fits an int: "12.5" is rejected because the conversion
// stops at the point. std::from_chars takes a minus but no plus, so a plus is stepped over here
// and "+-5" is refused explicitly.
std::optional<int> as_int(std::string_view w) {
  std::size_t i = 0;
  if (!w.empty() && w[0] == '+') i = 1;
  int v = 0;
  const auto r = std::from_chars(w.data() + i, w.data() + w.size(), v);
  if (r.ec != std::errc() || r.ptr != w.data() + w.size() || (i == 1 && w.size() > 1 && w[1] == '-'))
    return std::nullopt;
  return v;
}

// A whole word in decimal notation (digits with an optional point and
// exponent) that gives a finite double.
std::optional<double> as_real(std::string_view w) {
  std::size_t i = 0;
  bool neg = false;
  if (!w.empty() && (w[0] == '+' || w[0] == '-')) neg = w[i++] == '-';
  const std::size_t first = i;
  std::size_t digits = 0;
  while (i < w.size() && is_digit(w[i])) ++i, ++digits;
  if (i < w.size() && w[i] == '.') {
    ++i;
    while (i < w.size() && is_digit(w[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < w.size() && (w[j] == '+' || w[j] == '-')) ++j;
    // A dangling exponent such as "1e" spoils the whole word; it is not read as 1.
    if (j >= w.size() || !is_digit(w[j])) return std::nullopt;
    while (j < w.size() && is_digit(w[j])) ++j;
    i = j;
  }
  if (i != w.size()) return std::nullopt;
  double v = 0.0;
  const auto r = std::from_chars(w.data() + first, w.data() + i, v, std::chars_format::general);
  if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  return neg ? -v : v;
}

// The text ends in a line feed from zbuf, which is why bldlist can print it with fputs.
std::string stop_message(const std::string& file_name, const char* what, const char* which, int z) {
  char zbuf[32];
  std::snprintf(zbuf, sizeof zbuf, "z=%3d\n", z);
  return "file ===> " + file_name + "\n" + what + which + zbuf;
}

}  // namespace

masswbn_table read_masswbn_text(std::string_view text, const std::string& file_name, diagnostics& diag) {
  masswbn_table t;
  word_reader words{text};
  for (;;) {
    std::optional<int> head[3];
    for (auto& h : head) {
      const auto w = words.next();
      // The end of the text and a word that is no integer look the same here, and both end the
      // reading without a note. Blocks read so far are kept.
      if (!w || !(h = as_int(*w))) return t;
    }
    const int z = *head[0];
    const int amin = *head[1];
    const int amax = *head[2];

    // A repeated Z stops the reading just like a falling one. masswbn_excess relies on this strict
    // order to end its search early.
    if (!t.blocks.empty() && t.blocks.back().z >= z) {
      diag.push_back(stop_message(file_name, "error, element data not in order, i/o stopped ",
                                  "last element processed: ", t.blocks.back().z));
      return t;
    }
    // Widened before subtracting, because the difference of two ints may not fit an int. With amax
    // = amin - 1 the count is 0, which is accepted as a block without values.
    const long long count = static_cast<long long>(amax) - amin + 1;
    if (count < 0) {
      diag.push_back(stop_message(file_name, "error, element data with amax below amin, i/o stopped ",
                                  "element: ", z));
      return t;
    }

    try {
      // The record goes in before its values, so a block that ends early is still in the table.
      // The reference taken below stays valid because nothing else is appended during this pass.
      t.blocks.push_back(s_elmnt{z, amin, 0, {}});
    } catch (const std::bad_alloc&) {
      t.alloc_error = masswbn_alloc_error::record;
      return t;
    }
    s_elmnt& b = t.blocks.back();
    bool complete = true;
    try {
      // Every value takes at least two bytes of text (digit and separator),
      // so the text bounds what a block can need, whatever its header says.
      const long long room = static_cast<long long>(words.remaining() / 2) + 1;
      // A header that claims a million values with 10 bytes of text left reserves min(1000000, 6)
      // + 1 = 7 entries. The extra one in room covers a last value without a separator, the one
      // added here covers entry 0.
      b.ncldata.reserve(static_cast<std::size_t>(std::min(count, room)) + 1);
      b.ncldata.push_back(0.0);  // entry 0 is not used
      for (long long k = 0; k < count; ++k) {
        const auto w = words.next();
        const auto v = w ? as_real(*w) : std::nullopt;
        if (!v) {
          complete = false;
          break;
        }
        b.ncldata.push_back(*v);
      }
    } catch (const std::bad_alloc&) {
      // The half-filled block gives its memory back and stays in the list with no_ncl still 0, so
      // lookups in it find nothing.
      b.ncldata.clear();
      b.ncldata.shrink_to_fit();
      t.alloc_error = masswbn_alloc_error::values;
      return t;
    }
    // Counts the values really read, not those promised by the header, so the range check in
    // masswbn_excess also holds for a block cut short.
    b.no_ncl = static_cast<int>(b.ncldata.size() - 1);
    if (!complete) {
      diag.push_back(stop_message(file_name, "error, element data incomplete, i/o stopped ",
                                  "last element processed: ", z));
      return t;
    }
  }
}

double masswbn_excess(const mass_list& list, int z, int a) {
  if (z <= 0 || z > 125 || a < z) return 0.0;
  for (const s_elmnt& b : list) {
    // Blocks are sorted by Z, so the first one not below z decides the answer.
    if (b.z < z) continue;
    // A table without a block for this element answers nothing; the next
    // element's block holds other nuclei.
    if (b.z > z) return 0.0;
    // With a_1st = 10 and no_ncl = 3, a = 11 gives entry 2, while a = 13 gives 4, past the end,
    // and the answer is 0.0. The wide type keeps the difference from overflowing.
    const long long i = static_cast<long long>(a) - b.a_1st + 1;
    if (i < 1 || i > b.no_ncl || i >= static_cast<long long>(b.ncldata.size())) return 0.0;
    return b.ncldata[static_cast<std::size_t>(i)];
  }
  return 0.0;
}

void bldlist(const std::string& c_file, mass_list* p_entry) {
  std::string text;
  if (!read_text_file(c_file, text)) {
    std::printf("file %s not found at BLDLIST\n", c_file.c_str());
    kolvar_abort(-51);
  }
  diagnostics diag;
  masswbn_table t = read_masswbn_text(text, c_file, diag);
  // Notes are printed but do not end the process; the blocks read before the stop are still used.
  for (const std::string& d : diag) std::fputs(d.c_str(), stdout);
  if (t.alloc_error == masswbn_alloc_error::record) {
    std::puts("allocation error p_elmnt at BLDLIST");
    kolvar_abort(-52);
  }
  if (t.alloc_error == masswbn_alloc_error::values) {
    std::puts("allocation error p_elmnt->ncldata at BLDLIST ");
    kolvar_abort(-52);
  }
  // A list that already holds blocks is kept, so a second call reads the file and prints its notes
  // but changes nothing. A null p_entry drops the result.
  if (p_entry != nullptr && p_entry->empty()) *p_entry = std::move(t.blocks);
}

double masdef(int z, int a) {
  // An empty list also results from a file that opened but gave no block, so the process can end
  // here even after bldlist ran.
  if (p_mass.empty()) {
    std::printf("%s calling sequence probably module ''bldlist'' ", "mass  ===>  incorrect ");
    std::puts("was not called before");
    kolvar_abort(-57);
  }
  return masswbn_excess(p_mass, z, a);
}
