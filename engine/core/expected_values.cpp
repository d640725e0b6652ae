#include "engine/core/expected_values.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

// The engine's output was read with a 300-byte buffer.
constexpr std::size_t kLineBuffer = 300;

constexpr std::string_view kHeaderEnglish = "  ********* expected value ";
constexpr std::string_view kHeaderGerman = "  ********* erwartungswerte";
constexpr std::string_view kEndMark = "  ***";
constexpr std::string_view kEnergy = "     <  energy   >=";
constexpr std::string_view kMass = "     <  mass     >=";
constexpr std::string_view kZ = "     <    z      >=";
constexpr std::size_t kNumberOffset = 10;

bool starts_with(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

bool is_header(std::string_view line) {
  return starts_with(line, kHeaderEnglish) || starts_with(line, kHeaderGerman);
}

// The next line as a fixed buffer of 300 bytes reads it: up to and with the
// line break, at most 299 bytes; the line ends at a NUL byte within it.
std::string_view next_line(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  std::size_t end = start;
  while (end < text.size() && end - start < kLineBuffer - 1) {
    if (text[end++] == '\n') break;
  }
  pos = end;
  std::string_view line = text.substr(start, end - start);
  if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
  return line;
}

// The decimal integer from offset 10 on, blanks skipped, as "%d" reads it;
// nothing when there is none. Values beyond int are held at its ends.
std::optional<int> section_number(std::string_view line) {
  if (line.size() <= kNumberOffset) return std::nullopt;
  return leading_integer_if_any(line.substr(kNumberOffset));
}

// The real after a 19-character prefix, as atof reads it (0 when none).
double value_after(std::string_view line, std::string_view prefix) {
  return leading_real(line.substr(prefix.size()), real_syntax::c_library);
}

std::string at_line(int line) { return "line " + std::to_string(line) + ": "; }

enum class seek { header, number, energy, mass, z };

}  // namespace

expected_values_read read_expected_values(std::string_view text) {
  expected_values_read r;
  seek state = seek::header;
  int header_line = 0;
  int line_no = 0;
  std::size_t pos = 0;
  auto cut_short = [&](const char* what) {
    const expected_value_block& b = r.blocks.back();
    r.diagnostics.push_back(at_line(b.line) + "block of section " + std::to_string(b.section) + " " +
                            what + " before its " +
                            (state == seek::energy ? "energy" : state == seek::mass ? "mass" : "z") +
                            " line");
  };
  while (pos < text.size()) {
    const std::string_view line = next_line(text, pos);
    ++line_no;
    const bool cut = pos < text.size() && text[pos - 1] != '\n';
    const seek before = state;
    switch (state) {
      case seek::header:
        if (is_header(line)) {
          header_line = line_no;
          state = seek::number;
        }
        break;
      case seek::number: {
        const std::optional<int> n = section_number(line);
        if (!n) {
          // The number line itself is not looked at as a header.
          r.diagnostics.push_back(at_line(line_no) + "no section number; block skipped");
          state = seek::header;
          break;
        }
        expected_value_block b;
        b.section = *n;
        b.line = header_line;
        r.blocks.push_back(b);
        state = seek::energy;
        if (starts_with(line, kEndMark)) {
          cut_short("ended");
          state = is_header(line) ? seek::number : seek::header;
          header_line = line_no;
        }
        break;
      }
      case seek::energy:
      case seek::mass:
      case seek::z: {
        expected_value_block& b = r.blocks.back();
        if (state == seek::energy && starts_with(line, kEnergy)) {
          b.e = value_after(line, kEnergy);
          state = seek::mass;
        } else if (state == seek::mass && starts_with(line, kMass)) {
          b.a = value_after(line, kMass);
          state = seek::z;
        } else if (state == seek::z && starts_with(line, kZ)) {
          b.q = truncate_to_int(value_after(line, kZ));
          state = seek::header;  // the z line is not looked at as a header
        } else if (starts_with(line, kEndMark)) {
          cut_short("ended");
          // The end mark may be the next block's header.
          state = is_header(line) ? seek::number : seek::header;
          header_line = line_no;
        }
        break;
      }
    }
    // A line of a block read in pieces: its rest counts as the next line.
    if (cut && (before != seek::header || state != seek::header))
      r.diagnostics.push_back(at_line(line_no) + "line longer than " + std::to_string(kLineBuffer - 1) +
                              " characters, read in pieces, each counted as a line");
  }
  if (state == seek::number)
    r.diagnostics.push_back(at_line(header_line) + "end of file after the header");
  else if (state == seek::energy || state == seek::mass || state == seek::z)
    cut_short("at the end of the file");
  return r;
}

expected_values_applied apply_expected_values(const expected_values_read& read,
                                              section_array& sections) {
  expected_values_applied r;
  for (const expected_value_block& b : read.blocks) {
    if (b.section < 0 || b.section >= kSections) {
      r.diagnostics.push_back(at_line(b.line) + "expected values of section " +
                              std::to_string(b.section) + " ignored: no such section");
      continue;
    }
    section_data& s = sections[static_cast<std::size_t>(b.section)];
    if (b.e) s.e = *b.e;
    if (b.a) s.a = *b.a;
    if (b.q) {
      s.q = *b.q;
      // A z line comes only after the energy and mass lines of its block.
      s.brho = brho_from_energy(s.e, s.a, s.q);
      r.brho_set.push_back(b.section);
    }
  }
  return r;
}
