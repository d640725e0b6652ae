#include "engine/core/import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ground/text/escaped_text.h"
#include "ground/text/number_text.h"
#include "ground/document/settings.h"
#include "ground/text/tokenize.h"
#include "editors/core/element_columns.h"

namespace {

using tokens = std::vector<std::string>;

const std::string kBlank = " ";

// A thickness mode: the value truncated toward zero, kept as a double so
// that a huge value cannot overflow a conversion to int.
double mode_of(const std::string& s) { return std::trunc(decimal_value(s.c_str())); }

row_cells blank_row() {
  row_cells r;
  r.fill(kBlank);
  return r;
}

struct reader_state {
  FILE* fp;
  import_result& out;
  std::string_view text;  // the whole file, for the places of lines
  double epax_parameters[3] = {1.0, 2.0, 1.5};
  int velto_spline = 1;  // 1 gzipped, 0 ASCII
  bool at_end = false;   // a reader met the end of the file
  std::vector<char> buffer = std::vector<char>(kImportLongValueLimit + 1);

  // Offsets of the file's line ends, for the line numbers of problems.
  std::vector<std::size_t> line_ends = {};
  // Where the value lines read stand in the file.
  line_trace trace = {};
  // Where the line whose values are being taken begins.
  long line_at = 0;
  // The keyword line held more tokens than getparam gives.
  bool words_left = false;

  void add(row_cells r) {
    r[COL_ID] = std::to_string(out.rows.size() + 1);
    out.rows.push_back(std::move(r));
  }
  void log(std::string line) { out.diagnostics.push_back(std::move(line)); }
  // A problem of the line that begins at byte `offset` of the file.
  int line_of(long offset) const {
    const auto before = std::lower_bound(line_ends.begin(), line_ends.end(),
                                         static_cast<std::size_t>(std::max(offset, 0L)));
    return static_cast<int>(before - line_ends.begin()) + 1;
  }
  void problem(long offset, std::string what) {
    const int line = line_of(offset);
    // One line is told the same thing once (several cut values).
    if (!out.problems.empty() && out.problems.back().line == line && out.problems.back().what == what)
      return;
    out.problems.push_back({line, std::move(what)});
  }
  // The piece from byte `start` to byte `end` of the file, read with a
  // buffer of `limit` bytes: a line that comes in pieces is told once, at
  // the first of its pieces that is read (a piece passed over as a comment
  // is not).
  int split_told = 0;  // the last line told so
  void note_piece(long start, long end, int limit) {
    if (start < 0 || end <= start) return;
    const auto s = static_cast<std::size_t>(start), e = static_cast<std::size_t>(end);
    const bool continued = s > 0 && text[s - 1] != '\n';
    const bool cut = e < text.size() && text[e - 1] != '\n';
    if ((!continued && !cut) || line_of(start) == split_told) return;
    split_told = line_of(start);
    problem(start, "line longer than " + std::to_string(limit - 1) +
                       " characters, read in pieces, each taken as a line of its own");
  }
  // A value for a cell: at most kTextLimit characters; a longer one is cut,
  // and told at the line it comes from.
  std::string clip(std::string_view s) {
    if (s.size() > kTextLimit)
      problem(line_at, "value longer than " + std::to_string(kTextLimit) + " characters, cut to " +
                           std::to_string(kTextLimit));
    return std::string(s.substr(0, kTextLimit));
  }

  // The next value line as ryl_getline returns it; false at the end of the
  // file (which ends the import).
  bool value_text(int limit, std::string& line) {
    if (!read_value(limit)) return false;
    line = buffer.data();
    return true;
  }
  bool value_line(int limit, tokens& v) {
    if (!read_value(limit)) return false;
    char* arg[kMaxParams];
    const int n = getparam(buffer.data(), arg);
    v.assign(arg, arg + n);
    return true;
  }
  bool read_value(int limit) {
    if (!ryl_getline(buffer.data(), limit, fp, &trace)) {
      at_end = true;
      return false;
    }
    line_at = trace.start;
    note_piece(trace.start, std::ftell(fp), limit);
    return true;
  }
};

// The keyword of a line as it is looked up: its first token lower-cased,
// at most kTextLimit characters.
std::string keyword_of(const std::string& token) {
  return std::string(std::string_view(tolowers(token.c_str())).substr(0, kTextLimit));
}

// ---- the layouts of the generic reader ----

// Tokens token .. token + count - 1 of a line (1-based) into the columns from
// column on; an absent token gives `missing`.
struct span {
  int token;
  int count;
  int column;
  const char* missing;
  bool file_name = false;  // the matrix file-name rule
  // A line of exactly this many tokens gives its last one instead (0: none).
  int short_form = 0;
};

enum class line_kind {
  values,        // the spans
  coefficients,  // wedge: three thickness coefficients held for the mode line
  thickness_a,   // target, reaction-target
  thickness_b,   // wedge
  thickness_c,   // matter
  whole_line,    // call: the line as read into column 6
};

struct line_spec {
  line_kind kind = line_kind::values;
  std::vector<span> spans = {};
  int density = 0;  // column of the density, for the thickness lines
  int limit = kImportValueLimit;
};

struct block_layout {
  bool name = true;  // c1 := t1 (or ""); otherwise c1 := ""
  std::vector<std::pair<int, const char*>> presets = {};
  // When the keyword line has at least this many tokens (the keyword
  // counted), the keyword spans are taken from it and no value line is read;
  // 0: the keyword spans are always taken and the value lines always read.
  int keyword_form = 0;
  bool keyword_form_nonzero = false;  // ... and the value of t1 is not 0
  std::vector<span> keyword_spans = {};
  std::vector<line_spec> lines = {};
  int length_from = -1;  // c2 := the text of this column at the end
};

// The file-name rule of matrix rows: a leading "'" is dropped and the name
// ends before the next "'".
std::string file_name_rule(reader_state& st, const std::string& s) {
  std::string_view v = s;
  if (!v.empty() && v[0] == '\'') v.remove_prefix(1);
  const std::size_t q = v.find('\'');
  if (q != std::string_view::npos) v = v.substr(0, q);
  return st.clip(v);
}

void apply_spans(reader_state& st, row_cells& row, const std::vector<span>& spans, const tokens& v) {
  for (const span& s : spans)
    for (int i = 0; i < s.count; ++i) {
      std::size_t t = static_cast<std::size_t>(s.token - 1 + i);
      if (s.short_form > 0 && v.size() == static_cast<std::size_t>(s.short_form)) t = v.size() - 1;
      std::string text = t < v.size() ? v[t] : std::string(s.missing);
      row[s.column + i] = s.file_name ? file_name_rule(st, text) : st.clip(text);
    }
}

// What a reader did with its row: have it added, add none (a bare "hbook",
// the end of the file), or add it (or several) itself.
enum class outcome { add, no_row, added };

void thickness_message(reader_state& st) {
  st.log("thickness using reference particle is not supported\n");
}

// One thickness or mode line; false when the row is to be added at once.
bool thickness_line(reader_state& st, const line_spec& l, const tokens& v, row_cells& row,
                    const std::string (&coefficients)[3]) {
  const double density = decimal_value(row[l.density]->c_str());
  if (l.kind == line_kind::thickness_b) {
    namespace w = cols::wedge;
    if (v.empty()) {
      for (int c = w::thickness0; c <= w::thickness2; ++c) row[c] = "0";
      return true;
    }
    const double m = mode_of(v[0]);
    if (m == 1 || m == 2) {
      thickness_message(st);
      return false;
    }
    for (int k = 0; k < 3; ++k) {
      if (m == 3 || m == 4)
        row[w::thickness0 + k] = real_text(decimal_value(coefficients[k].c_str()) * density);
      else if (m == 5 || m == 6)
        row[w::thickness0 + k] = coefficients[k];
      else
        row[w::thickness0 + k] = "0";
    }
    return true;
  }
  // target, reaction-target and matter keep their thickness in one cell.
  constexpr int thickness = cols::target::thickness;
  static_assert(thickness == cols::reaction_target::thickness &&
                thickness == cols::matter::thickness);
  if (v.size() < 2) {
    row[thickness] = "0";
    return true;
  }
  const double m = mode_of(v[0]);
  const bool rule_a = l.kind == line_kind::thickness_a;
  if (rule_a ? (m == 1 || m == 2) : m == 1) {
    thickness_message(st);
    return false;
  }
  if (rule_a ? (m == 3 || m == 4) : m == 2)
    row[thickness] = real_text(decimal_value(v[1].c_str()) * density);
  else if (rule_a ? (m == 5 || m == 6) : m == 3)
    row[thickness] = st.clip(v[1]);
  else
    row[thickness] = "0";
  return true;
}

// The generic reader: the keyword line's cells, then the value lines.
outcome read_layout(reader_state& st, const tokens& kw, row_cells& row, const block_layout& b) {
  row[COL_NAME] = b.name && kw.size() >= 2 ? st.clip(kw[1]) : "";
  row[COL_LENGTH] = "0";
  row[COL_ENABLE] = "yes";
  for (const auto& [col, text] : b.presets) row[col] = text;
  const tokens tail(kw.begin() + 1, kw.end());
  const bool keyword_form = b.keyword_form > 0 &&
                            kw.size() >= static_cast<std::size_t>(b.keyword_form) &&
                            (!b.keyword_form_nonzero || decimal_value(kw[1].c_str()) != 0);
  if (b.keyword_form == 0 || keyword_form) apply_spans(st, row, b.keyword_spans, tail);
  if (!keyword_form) {
    std::string coefficients[3] = {"0", "0", "0"};
    tokens v;
    for (const line_spec& l : b.lines) {
      if (l.kind == line_kind::whole_line) {
        std::string text;
        if (!st.value_text(l.limit, text)) return outcome::no_row;
        row[cols::call::option] = st.clip(text);
        continue;
      }
      if (!st.value_line(l.limit, v)) return outcome::no_row;
      switch (l.kind) {
        case line_kind::values:
          apply_spans(st, row, l.spans, v);
          break;
        case line_kind::coefficients:
          for (std::size_t k = 0; k < 3; ++k) coefficients[k] = k < v.size() ? st.clip(v[k]) : "0";
          break;
        default:
          if (!thickness_line(st, l, v, row, coefficients)) {
            st.add(row);
            return outcome::added;
          }
      }
    }
  }
  if (b.length_from >= 0) row[COL_LENGTH] = row[b.length_from];
  return outcome::add;
}

// Shorthands for the layouts.
span cells(int token, int count, int column, const char* missing = "0") {
  return span{token, count, column, missing};
}
line_spec values(std::vector<span> s, int limit = kImportValueLimit) {
  return line_spec{line_kind::values, std::move(s), 0, limit};
}
line_spec thickness(line_kind k, int density) { return line_spec{k, {}, density}; }
// The matter's Fchstr: the writer puts it third on its line (Fklwi, Fenstr,
// Fchstr); a line of four values carries it fourth.
span fchstr_of_matter() {
  span s = cells(4, 1, cols::matter::fchstr, "0.0000");
  s.short_form = 3;
  return s;
}

// The layouts by row keyword (a namespace of their own, since some of the
// names are those of library functions).
namespace layouts {

const block_layout name_only{};
const block_layout empty_name{.name = false};
namespace bm = cols::beam;
const block_layout beam{
    .lines = {values({cells(1, 1, bm::particles)}), values({cells(1, 5, bm::energy)}),
              values({cells(1, 1, bm::xa_mode)}), values({cells(1, 5, bm::x_max)}),
              values({cells(1, 1, bm::yb_mode)}), values({cells(1, 5, bm::y_max)}),
              values({cells(1, 1, bm::et_mode)}), values({cells(1, 5, bm::e_max)})}};
const block_layout drift{.name = false,
                         .keyword_form = 2,
                         .keyword_form_nonzero = true,
                         .keyword_spans = {cells(1, 1, COL_LENGTH)},
                         .lines = {values({cells(1, 1, COL_LENGTH)})}};
const block_layout coll{.name = false,
                        .keyword_form = 2,
                        .keyword_spans = {cells(1, 6, cols::coll::mode)},
                        .lines = {values({cells(1, 6, cols::coll::mode)})}};
const block_layout slit{.name = false,
                        .keyword_form = 2,
                        .keyword_spans = {cells(1, 4, cols::slit::x_min)},
                        .lines = {values({cells(1, 4, cols::slit::x_min)})}};
const block_layout shift{.lines = {values({cells(1, 6, cols::shift::dx, " ")})}};
const block_layout stop{.lines = {values({cells(1, 2, cols::stop::a)})}};
const block_layout rand{.lines = {values({cells(1, 7, cols::rand::sigma_x)})}};
namespace bs = cols::br_slit;
const block_layout br_slit{.lines = {values({cells(1, 4, bs::a)}), values({cells(1, 4, bs::x0)}),
                                     values({cells(1, 4, bs::a0)})}};
namespace mx = cols::matrix;
const block_layout matrix{
    .name = false,
    .presets = {{mx::section, "-1"}},
    .keyword_form = 7,
    .keyword_spans = {span{1, 1, mx::file, " ", true}, cells(2, 5, mx::order1)},
    .lines = {values({span{1, 1, mx::file, " ", true}}), values({cells(1, 3, mx::a)}),
              values({cells(1, 2, mx::order1)})}};
const block_layout matrixfile{.lines = {values({cells(1, 1, cols::matrixfile::directory, " ")})}};
namespace rd = cols::read;
const block_layout read{.lines = {values({cells(1, 1, rd::beams)}),
                                  values({cells(1, 1, rd::file, " ")}),
                                  values({cells(1, 4, rd::format)})}};
namespace dg = cols::drift_in_gas;
const block_layout drift_in_gas{.lines = {values({cells(1, 1, COL_LENGTH), cells(2, 3, dg::a)}),
                                          values({cells(1, 3, dg::fkiwi)})}};
namespace tg = cols::target;
const block_layout target{.lines = {values({cells(1, 2, tg::at), cells(3, 1, tg::density),
                                            cells(4, 1, tg::distribution), cells(5, 4, tg::e1)}),
                                    values({cells(1, 2, tg::af)}),
                                    thickness(line_kind::thickness_a, tg::density),
                                    values({cells(1, 6, tg::fklwi)})}};
namespace rg = cols::reaction_target;
const block_layout reaction_target{
    .lines = {values({cells(1, 2, rg::at), cells(3, 1, rg::density), cells(4, 1, rg::distribution),
                      cells(5, 4, rg::e1)}),
              values({cells(1, 3, rg::af)}), thickness(line_kind::thickness_a, rg::density),
              values({cells(1, 6, rg::fklwi)})}};
namespace wg = cols::wedge;
const block_layout wedge{
    .lines = {values({cells(1, 2, wg::at), cells(3, 1, wg::density)}),
              line_spec{line_kind::coefficients}, thickness(line_kind::thickness_b, wg::density),
              values({cells(1, 4, wg::fklwi), cells(5, 1, wg::fchstr, "0.0000")}),
              values({cells(1, 4, wg::mode_u)})}};
namespace mt = cols::matter;
const block_layout matter{
    .lines = {values({cells(1, 2, mt::am), cells(3, 1, mt::density)}),
              thickness(line_kind::thickness_c, mt::density), values({cells(1, 3, mt::mode_g)}),
              values({cells(1, 3, mt::dx)}),
              values({cells(1, 2, mt::fklwi), fchstr_of_matter()}),
              values({cells(1, 4, mt::mode_u)})}};
const block_layout fragment_head{.lines = {values({cells(1, 2, cols::fragment::mode)})}};
const block_layout table_head{.lines = {values({cells(1, 1, cols::table::count)})}};
const block_layout charge_states_head{.lines = {values({cells(1, 1, cols::charge_states::count)})}};
const block_layout primary_beam{.lines = {values({cells(1, 1, cols::primary_beam::option, " ")})}};
const block_layout loop{.name = false, .keyword_spans = {cells(1, 1, cols::loop::count, " ")}};
namespace ca = cols::call;
const block_layout call{
    .name = false,
    .keyword_spans = {cells(1, 2, ca::library, " ")},
    .lines = {values({cells(1, ca::params, ca::param(0))}), line_spec{line_kind::whole_line}}};
namespace dc = cols::decay;
const block_layout in_flight_decay{.lines = {values({cells(1, 7, dc::length, " ")})},
                                   .length_from = dc::length};
const block_layout decay_in_magnet{
    .lines = {values({cells(1, 7, dc::length, " ")}), values({cells(1, 6, dc::magnet_type, " ")})},
    .length_from = dc::length};
// cooler and equilibrium_charge_states: mode and two values.
static_assert(cols::cooler::mode == cols::equilibrium_charge_states::mode);
const block_layout three_values{.lines = {values({cells(1, 3, cols::cooler::mode, " ")})}};

}  // namespace layouts

// ---- the readers that need more than a layout ----

using reader = outcome (*)(reader_state&, const tokens&, row_cells&, const block_layout*);

outcome generic(reader_state& st, const tokens& kw, row_cells& row, const block_layout* b) {
  return read_layout(st, kw, row, *b);
}

outcome read_matrixfile(reader_state& st, const tokens& kw, row_cells& row, const block_layout* b) {
  if (const outcome o = read_layout(st, kw, row, *b); o != outcome::add) return o;
  // A directory line without a word names no directory: a blank prefix would
  // only make every transfer-matrix file name unfindable.
  if (auto dir = matrix_directory_in(*row[cols::matrixfile::directory]))
    st.out.matrix_dirname = std::move(dir);
  return outcome::add;
}

// The pair lines of fragment and table rows: n pairs from column `first` on,
// at most 19 kept, the rest read and dropped.
outcome read_pairs(reader_state& st, row_cells& row, int n, int first, const char* warning) {
  constexpr int kPairs = cols::fragment::pairs;
  static_assert(kPairs == cols::table::entries);
  if (n > kPairs) st.log(warning);
  tokens v;
  for (int k = 0; k < n; ++k) {
    if (!st.value_line(kImportValueLimit, v)) return outcome::no_row;
    if (k < kPairs) apply_spans(st, row, {cells(1, 2, first + 2 * k)}, v);
  }
  return outcome::add;
}

outcome read_fragment(reader_state& st, const tokens& kw, row_cells& row, const block_layout*) {
  if (const outcome o = read_layout(st, kw, row, layouts::fragment_head); o != outcome::add)
    return o;
  namespace f = cols::fragment;
  if (leading_integer(*row[f::mode]) != 2) return outcome::add;
  return read_pairs(st, row, leading_integer(*row[f::count]), f::z(1),
                    "warning: imported fragments are less than 20\n");
}

outcome read_table(reader_state& st, const tokens& kw, row_cells& row, const block_layout*) {
  if (const outcome o = read_layout(st, kw, row, layouts::table_head); o != outcome::add) return o;
  return read_pairs(st, row, leading_integer(*row[cols::table::count]), cols::table::ev(1),
                    "RIRERAV can be used less than 19 table entries\n");
}

outcome read_charge_states(reader_state& st, const tokens& kw, row_cells& row,
                           const block_layout*) {
  if (const outcome o = read_layout(st, kw, row, layouts::charge_states_head); o != outcome::add)
    return o;
  int n = leading_integer(*row[cols::charge_states::count]);
  if (n > 40) {
    st.log("RIRERAV can be calculated less than 40 chargestates\n");
    n = 40;
  }
  tokens v;
  if (!st.value_line(kImportLongValueLimit, v)) return outcome::no_row;
  for (int i = 0; i < n - 2 && i < static_cast<int>(v.size()); ++i)
    row[cols::charge_states::value(i)] = st.clip(v[i]);
  return outcome::add;
}

outcome read_hbook(reader_state& st, const tokens& kw, row_cells& row, const block_layout*) {
  if (kw.size() < 2) return outcome::no_row;
  row[COL_LENGTH] = "0";
  row[COL_ENABLE] = "yes";
  const tokens tail(kw.begin() + 1, kw.end());
  if (leading_integer(kw[1]) == 2) {
    row[COL_KEYWORD] = "hbook2";
    row[COL_NAME] = "";
    apply_spans(st, row, {cells(2, 8, cols::hbook2::x_id)}, tail);
  } else {
    row[COL_KEYWORD] = "hbook1";
    apply_spans(st, row, {cells(2, 4, cols::hbook1::id)}, tail);
  }
  return outcome::add;
}

outcome read_epax(reader_state& st, const tokens& kw, row_cells& row, const block_layout*) {
  read_layout(st, kw, row, layouts::empty_name);
  row[cols::epax::version] = "-1";
  // The line carries the normalization, then the u for light projectiles or
  // heavier fragments, then the other u: the order the writer uses, so that
  // a written row comes back as it was.
  static constexpr int columns[3] = {cols::epax::normalization, cols::epax::u_light,
                                     cols::epax::u_heavy};
  for (std::size_t k = 0; k < 3; ++k) {
    double& remembered = st.epax_parameters[k];
    const int column = columns[k];
    if (k + 1 < kw.size()) {
      remembered = decimal_value(kw[k + 1].c_str());
      row[column] = k == 0 ? real_text(remembered) : st.clip(kw[k + 1]);
    } else {
      row[column] = real_text(remembered);
    }
  }
  return outcome::add;
}

outcome read_cross_section(reader_state& st, const tokens& kw, row_cells& row,
                           const block_layout*) {
  namespace xs = cols::cross_section;
  read_layout(st, kw, row, layouts::empty_name);
  row[xs::mode] = "0";
  const int n = kw.size() >= 2 ? leading_integer(kw[1]) : 0;
  if (kw.size() >= 3 && n == 0) {
    row[xs::mode] = "1";
    row[xs::file] = st.clip(kw[2]);
  }
  if (kw.size() < 2 || n <= 0) return outcome::add;
  row[xs::mode] = "2";
  // Later rows of a long list repeat columns 0 to 10; their other cells start
  // blank, so that no triple of an earlier row shows through.
  const row_cells first = row;
  tokens v;
  for (int left = n; left > 0;) {
    const int count = std::min(left, xs::triples);
    row_cells r = first;
    r[xs::count] = std::to_string(count);
    for (int k = 1; k <= count; ++k) {
      if (!st.value_line(kImportLongValueLimit, v)) return outcome::no_row;
      if (v.size() >= 1) r[xs::z(k)] = std::to_string(leading_integer(v[0]));
      if (v.size() >= 2) r[xs::a(k)] = std::to_string(leading_integer(v[1]));
      if (v.size() >= 3) r[xs::sigma(k)] = real_text(decimal_value(v[2].c_str()));
    }
    st.add(r);
    left -= count;
  }
  return outcome::added;
}

outcome read_random(reader_state&, const tokens&, row_cells&, const block_layout*) {
  return outcome::no_row;
}

outcome read_velto(reader_state& st, const tokens& kw, row_cells& row, const block_layout*) {
  read_layout(st, kw, row, layouts::empty_name);
  row[cols::velto::version] = "1";
  const std::string k = keyword_of(kw[0]);
  if (k == "velto_splines_gziped")
    st.velto_spline = 1;
  else if (k == "velto_splines_ascii")
    st.velto_spline = 0;
  row[cols::velto::splines] = st.velto_spline == 1 ? "1" : "0";
  return outcome::add;
}

void option_zeros(reader_state& st, const tokens& kw, row_cells& row) {
  read_layout(st, kw, row, layouts::empty_name);
  for (int c = cols::option::pmatrix; c <= cols::option::order; ++c) row[c] = "0";
}

outcome read_option_switch(reader_state& st, const tokens& kw, row_cells& row,
                           const block_layout*) {
  option_zeros(st, kw, row);
  const std::string k = keyword_of(kw[0]);
  namespace o = cols::option;
  const int column = k == "debug"          ? o::debug
                     : k == "command_list" ? o::clist
                     : k == "print_coll"   ? o::pcoll
                                           : o::pmatrix;
  row[column] = "1";
  return outcome::add;
}

// The list-mode word after "list...": only its first one or two letters count.
void list_mode(reader_state& st, const std::string& token, row_cells& row) {
  struct mode {
    const char* word;
    std::size_t letters;
    const char* code;     // nullptr: the list-mode cell unchanged
    const char* message;  // nullptr: none
  };
  static const mode modes[] = {
      {"kabro", 1, nullptr, "option listmode kabro: cannot be used\n"},
      {"none", 2, "-1", nullptr},
      {"ntuple", 1, "1", nullptr},
      {"cwn", 2, "1", nullptr},
      {"ckolvar", 2, nullptr, "option listmode ckolvar: cannot be used\n"},
      {"old", 1, "2", nullptr},
      {"rwn", 1, "2", nullptr},
      {"ascii", 1, "4", nullptr},
      {"gzascii", 2, "5", nullptr},
      {"tree", 2, "1", nullptr},
  };
  const char* w = tolowers(token.c_str());
  for (const mode& m : modes) {
    if (std::strncmp(w, m.word, m.letters) != 0) continue;
    if (m.code) row[cols::option::listmode] = m.code;
    if (m.message) st.log(m.message);
    return;
  }
}

outcome read_option_words(reader_state& st, const tokens& kw, row_cells& row, const block_layout*) {
  struct word {
    const char* text;
    int column;
    const char* value;
  };
  namespace o = cols::option;
  static const word words[] = {
      {"debug", o::debug, "1"},       {"nodebug", o::debug, "-1"},     {"clist", o::clist, "1"},
      {"noclist", o::clist, "-1"},    {"pcoll", o::pcoll, "1"},        {"nopcoll", o::pcoll, "-1"},
      {"pmatrix", o::pmatrix, "1"},   {"nopmatrix", o::pmatrix, "-1"}, {"transfer", o::order, "1"},
      {"electric", o::electric, "1"},
  };
  option_zeros(st, kw, row);
  // Every word counts here: those beyond the tokens read are lost.
  if (st.words_left)
    st.problem(st.line_at, "more than " + std::to_string(kMaxParams) + " words, only the first " +
                               std::to_string(kMaxParams) + " were read");
  for (std::size_t i = 1; i < kw.size(); ++i) {
    const std::string w = tolowers(kw[i].c_str());
    const word* found = nullptr;
    for (const word& x : words)
      if (w == x.text) found = &x;
    if (found) {
      row[found->column] = found->value;
    } else if (w.compare(0, 4, "list") == 0) {
      // A "list..." word at the end of the line has no mode word to read.
      if (i + 1 < kw.size()) list_mode(st, kw[++i], row);
    } else if (w == "nolistmode") {
      row[o::listmode] = "-1";
    } else {
      st.log("\n****** option:" + kw[i] + " is not defined! *******\n");
    }
  }
  return outcome::add;
}

// ---- the keyword table ----

}  // namespace

struct import_keyword {
  std::vector<const char*> spellings;
  const char* row_keyword;  // nullptr: the reader sets it
  reader read;
  const block_layout* layout = nullptr;
  // When the reader sets the row keyword: the ones it may give (none when
  // it gives no row, the type the lines stand for).
  std::vector<const char*> reader_rows = {};
};

namespace {

using keyword_entry = import_keyword;

const std::vector<keyword_entry>& keyword_table() {
  static const std::vector<keyword_entry> table = {
      {{"end", "ende", "end_kabro"}, "end", generic, &layouts::name_only},
      {{"beam", "strahl"}, "beam", generic, &layouts::beam},
      {{"drift"}, "drift", generic, &layouts::drift},
      {{"coll"}, "coll", generic, &layouts::coll},
      {{"slit"}, "slit", generic, &layouts::slit},
      {{"shift"}, "shift", generic, &layouts::shift},
      {{"matrix", "magnet"}, "matrix", generic, &layouts::matrix},
      {{"save"}, "save", generic, &layouts::name_only},
      {{"read"}, "read", generic, &layouts::read},
      {{"drift-in-gas", "drift_in_gas"}, "drift-in-gas", generic, &layouts::drift_in_gas},
      {{"reaction-target", "reaction_target"},
       "reaction-target",
       generic,
       &layouts::reaction_target},
      {{"target"}, "target", generic, &layouts::target},
      {{"wedge"}, "wedge", generic, &layouts::wedge},
      {{"fragmente", "fragment"}, "fragment", read_fragment},
      {{"br_slit"}, "br-slit", generic, &layouts::br_slit},
      {{"erwartungswerte", "expected_values", "expected-values"},
       "expected-value",
       generic,
       &layouts::name_only},
      {{"hbook"}, nullptr, read_hbook, nullptr, {"hbook1", "hbook2"}},
      {{"stop"}, "stop", generic, &layouts::stop},
      {{"reset"}, "reset", generic, &layouts::name_only},
      {{"rand"}, "rand", generic, &layouts::rand},
      {{"matter"}, "matter", generic, &layouts::matter},
      {{"tabelle", "table"}, "table", read_table},
      {{"matrixfile"}, "matrixfile", read_matrixfile, &layouts::matrixfile},
      {{"primaerstrahl", "primary_beam", "primary-beam"},
       "primary-beam",
       generic,
       &layouts::primary_beam},
      {{"umladung", "charge_states", "charge-states"}, "charge-states", read_charge_states},
      {{"loop"}, "loop", generic, &layouts::loop},
      {{"endloop"}, "endloop", generic, &layouts::empty_name},
      {{"epax-parameter"}, "epax", read_epax},
      {{"cross-section"}, "cross-section", read_cross_section},
      {{"random-init", "randomize"}, nullptr, read_random, nullptr, {"randomize"}},
      {{"velto_splines_gziped", "velto_splines_ascii"}, "velto", read_velto},
      {{"debug", "command_list", "print_coll", "print_matrix"}, "option", read_option_switch},
      {{"velto-1.0", "velto96"}, "velto", read_velto},
      {{"call"}, "call", generic, &layouts::call},
      {{"in-flight-decay"}, "in-flight-decay", generic, &layouts::in_flight_decay},
      {{"decay-in-magnet"}, "decay-in-magnet", generic, &layouts::decay_in_magnet},
      {{"cooler"}, "cooler", generic, &layouts::three_values},
      {{"equilibrium_charge_states"}, "equilibrium_charge_states", generic, &layouts::three_values},
  };
  return table;
}

// Any keyword that begins "opt" (after the table's own spellings).
const keyword_entry option_words_entry{{"opt..."}, "option", read_option_words};

const keyword_entry* find_keyword(const std::string& keyword) {
  for (const keyword_entry& e : keyword_table())
    for (const char* s : e.spellings)
      if (keyword == s) return &e;
  if (keyword.compare(0, 3, "opt") == 0) return &option_words_entry;
  return nullptr;
}

// ---- comments ----

row_cells comment_row(const std::string& name, const std::vector<std::string>& lines) {
  row_cells r = blank_row();
  r[COL_KEYWORD] = "*";
  r[COL_NAME] = name;
  r[COL_LENGTH] = "0";
  r[COL_ENABLE] = "no";
  for (int k = 0; k < cols::comment::lines; ++k)
    r[cols::comment::line(k)] = k < static_cast<int>(lines.size()) ? lines[k] : "";
  return r;
}

// Reads one piece of at most kImportLineLimit characters, cut at its first
// carriage return or line feed; false at the end of the file. A piece of a
// longer line is told.
bool read_line(reader_state& st, std::vector<char>& buf, std::string& line) {
  const long start = std::ftell(st.fp);
  if (!std::fgets(buf.data(), static_cast<int>(buf.size()), st.fp)) return false;
  st.line_at = start;
  st.note_piece(start, std::ftell(st.fp), static_cast<int>(buf.size()));
  line.assign(buf.data());
  const std::size_t cut = line.find_first_of("\r\n");
  if (cut != std::string::npos) line.resize(cut);
  return true;
}

// A keyword as a problem quotes it: cut short, control characters shown as
// "?" (a damaged file can hold anything).
std::string quoted(const std::string& keyword) {
  constexpr std::size_t kShown = 40;
  std::string q = "\"" + keyword.substr(0, kShown);
  for (std::size_t k = 1; k < q.size(); ++k)
    if (static_cast<unsigned char>(q[k]) < 0x20 || q[k] == 0x7f) q[k] = '?';
  return q + (keyword.size() > kShown ? "...\"" : "\"");
}

// A block comment from its opening line (at byte `at`) to the next line
// beginning "*/": one comment row for each ten lines. False when the file
// ended first.
bool read_block_comment(reader_state& st, const std::string& opening, std::vector<char>& buf,
                        long at) {
  const std::string name = st.clip(std::string_view(opening).substr(2));
  std::vector<std::string> group;
  bool added = false;
  std::string line;
  for (;;) {
    if (!read_line(st, buf, line)) {  // the open group is lost
      st.problem(at, "the file ends inside this comment block" +
                         (group.empty() ? std::string()
                                        : ", whose last " + std::to_string(group.size()) +
                                              " lines are missing from the list"));
      return false;
    }
    if (line.compare(0, 2, "*/") == 0) break;
    group.push_back(st.clip(line));
    if (group.size() == 10) {
      st.add(comment_row(name, group));
      group.clear();
      added = true;
    }
  }
  if (!group.empty() || !added) st.add(comment_row(name, group));
  return true;
}

// The import over fp, which holds text.
import_result import_lines(FILE* fp, std::string_view text) {
  import_result out;
  reader_state st{fp, out, text};
  for (std::size_t k = text.find('\n'); k != std::string_view::npos; k = text.find('\n', k + 1))
    st.line_ends.push_back(k);
  std::vector<char> buf(kImportLineLimit + 1);
  std::string line;
  if (!read_line(st, buf, line)) return out;

  row_cells header = blank_row();
  header[COL_KEYWORD] = "KOLVAR";
  header[COL_NAME] = st.clip(line);
  st.add(header);

  while (!st.at_end) {
    const long at = std::ftell(fp);
    if (!read_line(st, buf, line)) break;
    if (line[0] == '*') {
      st.add(comment_row(st.clip(std::string_view(line).substr(1)), {}));
      continue;
    }
    if (line.compare(0, 2, "/*") == 0) {
      if (!read_block_comment(st, line, buf, at)) break;
      continue;
    }
    char* arg[kMaxParams];
    const int n = getparam(line.data(), arg, kMaxParams, &st.words_left);
    if (n == 0) continue;
    const tokens kw(arg, arg + n);
    const std::string keyword = keyword_of(kw[0]);
    const keyword_entry* e = find_keyword(keyword);
    if (!e) {
      // The engine's "EPAX 1" lines are known; the importer takes no row from
      // them. A line of commas alone holds nothing.
      const bool nothing = std::all_of(kw.begin(), kw.end(), [](const std::string& t) { return t.empty(); });
      if (keyword == "epax" || nothing) continue;
      st.problem(at, !keyword.empty() && std::strchr("0123456789+-.", keyword[0])
                         ? "values without a keyword, line skipped"
                         : "unknown keyword " + quoted(kw[0]) + ", line skipped");
      continue;
    }
    row_cells row = blank_row();
    if (e->row_keyword) row[COL_KEYWORD] = e->row_keyword;
    const outcome o = e->read(st, kw, row, e->layout);
    if (o == outcome::add)
      st.add(row);
    else if (st.at_end)
      st.problem(at, "the file ends inside this " + quoted(kw[0]) +
                         " block, which is missing from the list");
    else if (e->read == read_hbook)
      st.problem(at, quoted(kw[0]) + " without its kind, line skipped");
  }
  // A block's own problem (the file ends inside it) is found after those of
  // its later lines: the log tells them in the order of the file.
  auto& p = out.problems;
  std::stable_sort(p.begin(), p.end(), [](const import_result::problem& a, const import_result::problem& b) {
    return a.line < b.line;
  });
  p.erase(std::unique(p.begin(), p.end(),
                      [](const import_result::problem& a, const import_result::problem& b) {
                        return a.line == b.line && a.what == b.what;
                      }),
          p.end());
  return out;
}

}  // namespace

namespace {

bool gives_rows_of(const import_keyword& e, std::string_view row_keyword) {
  if (e.row_keyword) return row_keyword == e.row_keyword;
  for (const char* k : e.reader_rows)
    if (row_keyword == k) return true;
  return false;
}

}  // namespace

const import_keyword* import_keyword_for_row(std::string_view row_keyword) {
  for (const import_keyword& e : keyword_table())
    if (gives_rows_of(e, row_keyword)) return &e;
  if (gives_rows_of(option_words_entry, row_keyword)) return &option_words_entry;
  return nullptr;
}

std::vector<std::string> import_spellings(std::string_view row_keyword) {
  std::vector<std::string> out;
  for (const import_keyword& e : keyword_table())
    if (gives_rows_of(e, row_keyword))
      out.insert(out.end(), e.spellings.begin(), e.spellings.end());
  if (gives_rows_of(option_words_entry, row_keyword))
    out.insert(out.end(), option_words_entry.spellings.begin(), option_words_entry.spellings.end());
  return out;
}

import_result import_engine_input(FILE* fp) {
  if (!fp) return {};
  // Read whole first: the line numbers of problems come from the text.
  std::string text;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, fp)) > 0) text.append(chunk, got);
  return import_engine_text(text);
}

import_result import_engine_text(std::string_view text) {
  if (text.empty()) return {};
  FILE* fp = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  if (!fp) return {};
  import_result r = import_lines(fp, text);
  std::fclose(fp);
  return r;
}

std::string import_problem_lines(const std::string& file, const import_result& r) {
  std::string out;
  for (const auto& p : r.problems) out += file + ":" + std::to_string(p.line) + ": " + p.what + "\n";
  return out;
}

namespace {

// In quotes, every control character as "\xNN".
void escape_to(std::string& out, std::string_view s) {
  out += '"';
  append_escaped(out, s, {.named = ""});
  out += '"';
}

}  // namespace

std::string dump_import(const import_result& r) {
  std::string out = "rows " + std::to_string(r.rows.size()) + "\n";
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    out += "row " + std::to_string(i) + ":";
    for (int c = 0; c < kColumns; ++c) {
      const auto& cell = r.rows[i][c];
      if (cell && *cell == kBlank) continue;
      out += " c" + std::to_string(c) + "=";
      if (cell)
        escape_to(out, *cell);
      else
        out += "-";
    }
    out += '\n';
  }
  out += "matrix_dirname ";
  if (r.matrix_dirname)
    escape_to(out, *r.matrix_dirname);
  else
    out += "-";
  out += '\n';
  for (const std::string& d : r.diagnostics) {
    out += "diagnostic ";
    escape_to(out, d);
    out += '\n';
  }
  for (const auto& p : r.problems) {
    out += "problem " + std::to_string(p.line) + " ";
    escape_to(out, p.what);
    out += '\n';
  }
  return out;
}
