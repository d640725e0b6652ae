/*
 * Reads list-mode text, turns its records into histogram fills and draws the result. Booking comes
 * first, because a filler looks up its histograms once when it is made; then the lines are split
 * and taken in file order, since a 2D fill pairs values from successive records. Number conversion
 * tries fast readers and leaves whatever they refuse to the C library. The input is a plain file
 * or a zcat pipe, and closing it tells whether it was read to its end.
 */
#include "plots/histo/listmode.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "plots/histo/cernlib.h"
#include "plots/histo/histogram.h"

// The row order is the quantity number less one, and the items' own numbers follow it, so rows
// cannot be moved.
const std::array<listmode_quantity, kListmodeQuantities> listmode_quantity_table = {{
    {"1:X[cm]", "X(cm)"},
    {"2:A[mrad]", "A(mrad)"},
    {"3:Y[cm]", "Y(cm)"},
    {"4:B[mrad]", "B(mrad)"},
    {"5:Energy[AMeV]", "Energy(AMeV)"},
    {"6:time[us]", "time(us)"},
    {"7:mass[amu]", "mass(amu)"},
    {"8:z", "z"},
    {"9:electrons", "electrons"},
    {"10:nf/nsf", "nf/nsf"},
    {"11:range[mg/cm2]", "range(mg/cm2)"},
    {"12:tof[us]", "tof(us)"},
    {"13:deltaE[MeV]", "deltaE(MeV)"},
    {"", " "},
}};

using listmode_detail::is_digit;

int listmode_atoi(const char* s) {
  int v;
  // Nine digits cannot overflow an int; longer numbers go to atoi itself.
  return listmode_detail::fast_int(s, v) ? v : std::atoi(s);
}

// With a decimal comma strtod stops at the point and reads "1.5" as 1, while the fast path would
// give 1.5; the two agree only for ".".
bool listmode_fast_reals() {
  const std::lconv* l = std::localeconv();
  return l && l->decimal_point && std::strcmp(l->decimal_point, ".") == 0;
}

double listmode_atof(const char* s, bool fast) {
  if (fast) {
    // Only text that starts with a digit, or a point and a digit, after an
    // optional minus; strtod alone knows leading blanks, "+", "0x", inf, nan.
    double v;
    if (listmode_detail::fast_real(s, v)) return v;
    const char* p = s + (*s == '-');
    // from_chars would read just the 0 of "0x1A", where strtod gives 26.
    const bool hex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (!hex && (is_digit(*p) || (*p == '.' && is_digit(p[1])))) {
      // from_chars is correctly rounded, as glibc's strtod; out of range it
      // leaves the result to strtod (infinity, zero, subnormals and errno).
      const auto r = std::from_chars(s, s + std::strlen(s), v);
      // Text after the number is ignored, as strtod ignores it, so r.ptr needs no check.
      if (r.ec == std::errc()) return v;
    }
  }
  return std::strtod(s, nullptr);
}

namespace {

// A token copied with a terminator, for atoi and strtod.
struct terminated_token {
  // text points into this object's own storage, so a copy would still point at the original. It is
  // used as a temporary, which lives until the call reading it returns.
  terminated_token(const char* s, const char* end) {
    const auto n = static_cast<std::size_t>(end - s);
    // Up to 63 characters fit here with the terminator; from 64 on the string holds them.
    if (n < sizeof small) {
      std::memcpy(small, s, n);
      small[n] = '\0';
      text = small;
    } else {
      large.assign(s, n);
      text = large.c_str();
    }
  }
  char small[64];
  std::string large;
  const char* text;
};

}  // namespace

int listmode_atoi(const char* s, const char* end) {
  int v;
  // fast_int is given no end: it stops at the first character that is no digit, so such a
  // character must follow the token.
  if (listmode_detail::fast_int(s, v)) return v;
  return std::atoi(terminated_token(s, end).text);
}

double listmode_atof(const char* s, const char* end, bool fast) {
  double v;
  if (fast) {
    if (listmode_detail::fast_real(s, v)) return v;
    const char* p = s + (s < end && *s == '-');
    const bool hex = p + 1 < end && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    // Each look ahead is checked against end first, so a lone "-" or "." goes on to strtod through
    // the terminated copy.
    if (!hex && p < end && (is_digit(*p) || (*p == '.' && p + 1 < end && is_digit(p[1])))) {
      const auto r = std::from_chars(s, end, v);
      if (r.ec == std::errc()) return v;
    }
  }
  return std::strtod(terminated_token(s, end).text, nullptr);
}

// Asks for the locale on every call; loops should ask once and pass the flag.
double listmode_atof(const char* s) { return listmode_atof(s, listmode_fast_reals()); }

listmode_record parse_listmode_record(char* line) {
  listmode_tokens t;
  t.fast_reals = listmode_fast_reals();
  t.split(line);
  listmode_record r;
  r.save_point = t.save_point();
  r.fragment_id = t.fragment_id();
  // Quantities missing from a short line become kListmodeMissing and a missing weight 1; value[0]
  // stays 0.
  for (int k = 1; k <= kListmodeQuantities; ++k) r.value[k] = t.value(k);
  return r;
}

listmode_record parse_listmode_record(std::string_view line) {
  // Splitting writes into the text, so it works on a copy; the record holds only numbers and does
  // not need the copy afterwards.
  std::string copy(line);
  return parse_listmode_record(copy.data());
}

bool listmode_quantities_valid(const listmode_request& q) {
  auto ok = [](int k) { return k >= 1 && k <= kListmodeQuantities; };
  // Any dimension other than 1 counts as 2D, here and in the functions below; the y quantity is
  // not looked at for 1D.
  return q.dimension == 1 ? ok(q.x_quantity) : ok(q.x_quantity) && ok(q.y_quantity);
}

// Fragment -1 with save points 1 and 2 and quantities 1 and 3 gives "-1:[1]X(cm) vs [2]Y(cm)". The
// table is indexed without a check, so the quantities must have been validated.
std::string listmode_title(const listmode_request& q) {
  auto name = [](int k) { return std::string(listmode_quantity_table[k - 1].title); };
  std::string t = std::to_string(q.fragment_id) + ":[" + std::to_string(q.x_save_point) +
                  "]" + name(q.x_quantity);
  if (q.dimension != 1)
    t += " vs [" + std::to_string(q.y_save_point) + "]" + name(q.y_quantity);
  return t;
}

void book_listmode_histograms(const listmode_request& q) {
  // ID 0 deletes every histogram, so a filler made before this call must not be used after it.
  HDELET(0);
  const std::string title = listmode_title(q);
  // All fragments give the IDs 10000 to 10007, a single one just 10000.
  const int last = q.fragment_id == -1 ? kListmodeFragments : 0;
  for (int k = 0; k <= last; ++k) {
    const int id = kListmodeHistogram + k;
    if (q.dimension == 1)
      HBOOK1(id, title, q.xbin, static_cast<float>(q.xmin), static_cast<float>(q.xmax), 0.0f);
    else
      HBOOK2(id, title, q.xbin, static_cast<float>(q.xmin), static_cast<float>(q.xmax), q.ybin,
             static_cast<float>(q.ymin), static_cast<float>(q.ymax), 0.0f);
  }
}

// ---- reader ----

listmode_reader::listmode_reader(std::string_view bytes)
    : buf_(bytes.begin(), bytes.end()), end_(bytes.size()) {
  // Gives a last line without a line end room for its terminator; end_ does not count this byte,
  // so it is never taken for data.
  buf_.push_back('\0');
}

// Cuts the line in place, so the pointer is good as long as the reader's buffer. For "a\nbc" the
// calls return "a", "bc" and then null; an empty line comes back as an empty string, not as the
// end.
char* listmode_reader::next_line() {
  if (begin_ >= end_) return nullptr;
  char* const data = buf_.data();
  char* const line = data + begin_;
  auto* nl = static_cast<char*>(std::memchr(line, '\n', end_ - begin_));
  if (!nl) nl = data + end_;  // the last line, without a line end
  *nl = '\0';
  // Without a line end nl is already at end_, and one more would pass it.
  begin_ = std::min(end_, static_cast<std::size_t>(nl - data) + 1);
  return line;
}

void listmode_reader::skip_lines(int n) {
  for (int i = 0; i < n; ++i)
    if (!next_line()) return;
}

// ---- filling ----

listmode_filler::listmode_filler(const listmode_request& request) : q(request) {
  histogram_memory& m = histo().memory;
  const int kind = q.dimension == 1 ? KIND_1D : KIND_2D;
  auto booked = [&](int id) -> histogram* {
    histogram* h = find_histogram(m, id);
    // A histogram of the other kind under the same ID is treated as not booked, so fill_1d and
    // fill_2d get only their own kind.
    return h && histogram_kind_of(*h) == kind ? h : nullptr;
  };
  total = booked(kListmodeHistogram);
  if (q.fragment_id == -1)
    for (int f = 0; f < kListmodeFragments; ++f) fragment[f] = booked(kListmodeHistogram + 1 + f);
}

int listmode_filler::tokens_needed() const { return listmode_tokens_needed(q); }

// Quantity k is token k + 2: a 1D fill of quantity 5 needs 7 tokens when counting events and all
// 16 with weights.
int listmode_tokens_needed(const listmode_request& q) {
  int n = 2;  // save point and fragment ID
  auto need = [&](int k) {
    if (k >= 1 && k <= kListmodeQuantities) n = std::max(n, k + 2);
  };
  need(q.x_quantity);
  if (q.dimension != 1) need(q.y_quantity);
  if (q.count_mode != 1) need(kListmodeQuantities);
  return n;
}

// Fragment -1, sent when a single fragment is selected, fills only the total; so does an ID
// outside 0 to 6.
void listmode_filler::fill1(int fragment_id, float x, float w) {
  if (total) fill_1d(*total, x, w);
  if (fragment_id >= 0 && fragment_id < kListmodeFragments && fragment[fragment_id])
    fill_1d(*fragment[fragment_id], x, w);
}

void listmode_filler::fill2(int fragment_id, float x, float y, float w) {
  if (total) fill_2d(*total, x, y, w);
  if (fragment_id >= 0 && fragment_id < kListmodeFragments && fragment[fragment_id])
    fill_2d(*fragment[fragment_id], x, y, w);
}

// The filler is its own sink. pairing lives on between calls, so each pass over a file needs a new
// filler.
void listmode_filler::take(const listmode_tokens& t) { listmode_take(q, pairing, t, *this); }

// Starts at the reader's current line, so header lines must be skipped beforehand. Records that
// fill nothing are counted too.
long fill_listmode_histograms(listmode_reader& r, const listmode_request& q) {
  listmode_filler filler(q);
  listmode_tokens t;
  // Must be set before the first split, since tokens beyond the limit are not available to
  // value().
  t.limit = filler.tokens_needed();
  t.fast_reals = listmode_fast_reals();
  long records = 0;
  while (char* line = r.next_line()) {
    t.split(line);
    filler.take(t);
    ++records;
  }
  return records;
}

void draw_listmode_histograms(const listmode_request& q, int stat) {
  HPLOPT(stat == 1 ? "STA " : "NSTA", 1);
  // An earlier call for all fragments leaves the colour at 7.
  HPLSET("HCOL", 1.0f);
  HPLOT(kListmodeHistogram, " ", " ", kListmodeHistogram);
  if (q.fragment_id != -1) return;
  for (int k = 1; k <= kListmodeFragments; ++k) {
    HPLSET("HCOL", static_cast<float>(k));
    // The "S" draws on the axes of the total, which must therefore be plotted first. Histogram
    // 10003, in colour 3, holds fragment 2.
    HPLOT(kListmodeHistogram + k, "SH", " ", kListmodeHistogram + k);
  }
}

// ---- input and commands ----

std::string listmode_file_name(const std::string& base, int type) {
  return base + (type == 2 ? ".asc.gz" : ".asc");
}

namespace {

// A file name as a command's argument: quoted, and one that begins with "-"
// made relative so that it is not taken for an option.
std::string file_argument(const std::string& name) {
  return shell_quote(!name.empty() && name[0] == '-' ? "./" + name : name);
}

}  // namespace

bool open_listmode_input(const std::string& base, int type, listmode_input& in) {
  in = listmode_input{};
  in.name = listmode_file_name(base, type);
  // A compressed file is opened here too, so that a missing or unsuitable one is reported through
  // status before zcat is started by name.
  in.fp = open_regular_file(in.name, &in.status);
  if (type != 2 || !in.fp) return in.fp != nullptr;
  std::fclose(in.fp);
  in.fp = nullptr;
  // zcat's messages go to a file of their own, read once it has ended: a
  // pipe would have to be read while zcat runs, or zcat could wait on it.
  std::error_code no_tmpdir;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(no_tmpdir);
  if (no_tmpdir) tmp = "/tmp";
  std::string messages = (tmp / "kolvar-zcat-XXXXXX").string();
  // mkstemp writes the real name over the X's in messages; the descriptor is not needed, as the
  // shell opens the file by name.
  const int fd = mkstemp(messages.data());
  if (fd < 0) return false;
  close(fd);
  const std::string command = "zcat " + file_argument(in.name) + " 2>" + shell_quote(messages);
  // Output still buffered here could otherwise be written a second time by the child process.
  std::fflush(nullptr);
  in.fp = popen(command.c_str(), "r");
  // A stream means only that the shell was launched; a failure of zcat itself shows in the exit
  // status on closing.
  if (!in.fp) {
    unlink(messages.c_str());
    return false;
  }
  in.pipe = true;
  // From here close_listmode_input has to remove the file.
  in.messages = messages;
  // A larger pipe lets zcat and the reader work in larger steps.
  fcntl(fileno(in.fp), F_SETPIPE_SZ, 1 << 20);
  return true;
}

namespace {

// The lines of zcat's messages that are not blank.
std::string zcat_messages(const std::string& file) {
  std::string text, out;
  read_text_file(file, text, 1 << 16);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a line end is kept as well, and gets one.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.find_first_not_of(" \t\r") != std::string::npos) out += line + "\n";
    at = end + 1;
  }
  return out;
}

}  // namespace

listmode_end close_listmode_input(listmode_input& in) {
  listmode_end end;
  // An input that was never opened, or is already closed, gives the default: complete and without
  // messages.
  if (!in.fp) return end;
  if (in.pipe) {
    // Waits for zcat to end, so its messages are all written before they are read and the file is
    // removed.
    const int status = pclose(in.fp);
    end.complete =
        status != -1 && WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2);
    if (!in.messages.empty()) {
      end.messages = zcat_messages(in.messages);
      unlink(in.messages.c_str());
    }
    // A failure without any message of zcat's still gets a text, such as "zcat ended with status
    // 1".
    if (!end.complete && end.messages.empty()) {
      if (status != -1 && WIFSIGNALED(status))
        end.messages = "zcat ended by signal " + std::to_string(WTERMSIG(status)) + "\n";
      else if (status != -1 && WIFEXITED(status))
        end.messages = "zcat ended with status " + std::to_string(WEXITSTATUS(status)) + "\n";
      else
        end.messages = "zcat could not be waited for\n";
    }
  } else {
    // ferror has to be asked while the stream is still open.
    if (std::ferror(in.fp) || in.read_failed) {
      end.complete = false;
      end.messages = "a read error ended the file early\n";
    }
    std::fclose(in.fp);
  }
  in.fp = nullptr;
  return end;
}

std::string listmode_print_command(const std::string& lprcmd, const std::string& psfile) {
  // The print command goes in unquoted, so it can carry options of its own; only the file name is
  // quoted.
  return lprcmd + " " + file_argument(psfile);
}
