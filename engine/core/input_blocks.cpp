#include "engine/core/input_blocks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ground/text/text_file.h"
#include "engine/core/list_files.h"
#include "nucdata/sirema.h"

namespace {

struct block_context {
  row_table& t;
  int row;
  std::string& out;
  block_state& st;

  const char* cell(int c) const { return t.text(row, c); }
  std::string text(int c) const { return cell_or_empty(t, row, c); }
  int integer(int c) const { return integer_value(cell(c)); }
  double real(int c) const { return decimal_value(cell(c)); }
};

// One printf conversion with its value.
std::string format_number(const std::string& format, char conv, int i, double d) {
  char buf[512];
  if (conv == 'd')
    std::snprintf(buf, sizeof buf, format.c_str(), i);
  else
    std::snprintf(buf, sizeof buf, format.c_str(), d);
  return buf;
}

// Writes format with each conversion ("%s", "%d", "%#.8g") taking the next
// column of the row.
void write_line(block_context& c, const std::string& format, const std::vector<int>& columns) {
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      c.out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      c.out += '%';
      ++i;
      continue;
    }
    const std::size_t b = i;
    while (i < format.size() && !std::strchr("dsg", format[i])) ++i;
    const char conv = format[i];
    const int col = columns.at(next++);
    if (conv == 's')
      c.out += c.text(col);
    else
      c.out += format_number(format.substr(b, i - b + 1), conv, c.integer(col), c.real(col));
  }
}

std::vector<int> column_range(int first, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(first + i);
  return v;
}

// n reals separated by single blanks, then the line break.
std::string reals(int n) {
  std::string f;
  for (int i = 0; i < n; ++i) f += i ? " %#.8g" : "%#.8g";
  return f + "\n";
}

// ---- hooks: lines that depend on values, read files or write back -------

using line_hook = bool (*)(block_context&);

bool beam_phase_space(block_context& c) {
  if (c.st.tuning) {
    // The tuning follows the reference particle alone.
    const std::string zeros = "0.0000000 0.0000000 0.0000000 0.0000000 0.0000000\n";
    c.out += "0\n" + zeros + "0\n" + zeros;
    return true;
  }
  write_line(c, "%d\n", {16});
  write_line(c, reals(5), column_range(17, 5));
  write_line(c, "%d\n", {22});
  write_line(c, reals(5), column_range(23, 5));
  return true;
}

bool matrix_length(block_context& c) {
  double length = 0.0;
  if (sirema(p_matrix, c.text(4), length, matrix_dirname, 1) == SIREMA_OK) {
    c.t.set_text(c.row, COL_LENGTH, format_length(length));
  } else if (const char* kind = special_file_kind(matrix_dirname + c.text(4))) {
    // The reader names only the file it could not find; say why it was not read.
    c.st.notes.push_back("file:" + matrix_dirname + c.text(4) + ": " +
                         file_status{0, kind}.reason() + "\n");
  }
  p_matrix.reset();
  return true;
}

bool matrix_particle(block_context& c) {
  const int s = c.integer(10);
  if (s < -1 || s >= kSections) {
    c.st.error = "error in Brho selection\n";
    return false;
  }
  if (s == -1) {
    write_line(c, reals(3), {13, 14, 15});
    return true;
  }
  const section_data sec = c.st.sections ? (*c.st.sections)[static_cast<std::size_t>(s)] : section_data{};
  c.out += format_number("%#.8g", 'g', 0, sec.a) + " " + format_number("%d", 'd', sec.q, 0) + " " +
           format_number("%#.8g", 'g', 0, sec.e) + "\n";
  return true;
}

bool matrix_order(block_context& c) {
  const int o = c.st.switch_calculation_order;
  if (o >= 1 && o <= 5)
    c.out += std::to_string(o) + " " + std::to_string(o) + " \n";
  else
    write_line(c, "%d %d \n", {11, 12});
  return true;
}

bool matrixfile_directory(block_context& c) {
  const std::string w = first_word(c.text(4));
  if (!w.empty()) matrix_dirname = w;
  return true;
}

bool zero_length(block_context& c) {
  c.t.set_text(c.row, COL_LENGTH, "0");
  return true;
}

bool target_density(block_context& c) {
  if (c.real(22) < 0.00001)
    write_line(c, "%#.8g %d 100 %d %#.8g %#.8g %#.8g %#.8g\n", {10, 11, 13, 23, 24, 25, 26});
  else
    write_line(c, "%#.8g %d %#.8g %d %#.8g %#.8g %#.8g %#.8g\n", {10, 11, 22, 13, 23, 24, 25, 26});
  return true;
}

bool reaction_target_density(block_context& c) {
  const bool below = c.real(23) < 0.001;
  if (c.st.tuning) {
    if (below)
      write_line(c, "%#.8g %#.8g 100 %#.8g %#.8g %#.8g  %#.8g  %#.8g\n", {10, 11, 13, 24, 25, 26, 27});
    else
      write_line(c, "%#.8g %#.8g %#.8g %#.8g %#.8g %#.8g  %#.8g  %#.8g\n",
                 {10, 11, 23, 13, 24, 25, 26, 27});
  } else if (below) {
    write_line(c, "%#.8g %#.8g 100 %#.8g %#.8g %#.8g %#.8g %#.8g\n", {10, 11, 13, 24, 25, 26, 27});
  } else {
    write_line(c, reals(8), {10, 11, 23, 13, 24, 25, 26, 27});
  }
  return true;
}

bool wedge_density(block_context& c) {
  if (c.real(23) < 0.001)
    write_line(c, "%#.8g %#.8g 100\n", {10, 11});
  else
    write_line(c, reals(3), {10, 11, 23});
  return true;
}

bool matter_density(block_context& c) {
  if (c.real(25) < 0.001)
    write_line(c, "%#.8g %#.8g 1\n", {10, 11});
  else
    write_line(c, reals(3), {10, 11, 25});
  return true;
}

bool matter_length(block_context& c) {
  const double d = c.real(25);
  c.t.set_text(c.row, COL_LENGTH, d > 0.001 ? format_length(c.real(12) / d) : "0");
  return true;
}

// Pairs of reals from the row: columns first + 2k and first + 2k + 1.
void row_pairs(block_context& c, int first, int n) {
  for (int k = 0; k < std::min(n, 19); ++k) write_line(c, "%#.8g %#.8g\n", {first + 2 * k, first + 2 * k + 1});
}

// Opens a list file. A file that cannot be opened is no error (the row's
// own values are written); one that is no regular file ends the write, since
// the row names a list the engine would not get.
FILE* open_list_file(block_context& c, const std::string& name, bool& refused) {
  refused = false;
  if (name.empty()) return nullptr;
  file_status opened;
  FILE* fp = open_regular_file(name, &opened);
  if (opened.refused()) {
    c.st.error = "ERROR: file:" + name + ": " + opened.reason() + "\n";
    refused = true;
  }
  return fp;
}

bool fragment_list_lines(block_context& c) {
  if (c.integer(10) == 1) return true;
  const int n = c.integer(11);
  const std::string name = first_word(c.text(4));
  bool refused = false;
  FILE* fp = open_list_file(c, name, refused);
  if (refused) return false;
  if (!fp) {
    row_pairs(c, 12, n);
    return true;
  }
  const fragment_list list = read_fragment_list(fp, n);
  std::fclose(fp);
  c.out += list.lines;
  if (!list.complete) {
    c.st.error = "ERROR: file:" + name + " does not have " + std::to_string(n) + " lines for fragment\n";
    return false;
  }
  return true;
}

bool table_pairs(block_context& c) {
  row_pairs(c, 11, c.integer(10));
  return true;
}

bool charge_state_values(block_context& c) {
  const std::string name = first_word(c.text(4));
  bool refused = false;
  FILE* fp = c.integer(5) > 0 ? open_list_file(c, name, refused) : nullptr;
  if (refused) return false;
  if (!fp) {
    write_line(c, reals(38), column_range(11, 38));
    return true;
  }
  if (auto line = read_charge_state_line(fp, c.integer(5))) c.out += *line;
  std::fclose(fp);
  return true;
}

// The row holds 12 triples (columns 12 to 47).
constexpr int kCrossSectionTriples = 12;

bool cross_section_lines(block_context& c) {
  switch (c.integer(10)) {
    case 0:
      c.out += "CROSS-SECTION \n";
      return true;
    case 1:
      write_line(c, "CROSS-SECTION 0 %s\n", {4});
      return true;
    default:
      break;
  }
  // A count beyond the row's triples is written as 12, so that the count
  // line and the lines after it agree.
  const int n = std::min(c.integer(11), kCrossSectionTriples);
  c.out += "CROSS-SECTION " + std::to_string(n) + "\n";
  for (int k = 0; k < n; ++k) write_line(c, "%d %d %#.8g\n", {12 + 3 * k, 13 + 3 * k, 14 + 3 * k});
  return true;
}

bool option_lines(block_context& c) {
  if (c.integer(10) == 1) c.out += "OPTION PMATRIX\n";
  if (c.integer(11) == 1) c.out += "OPTION PCOLL\n";
  static const char* const listmode[] = {nullptr, "cwn", "rwn", "kabro", "ascii", "gzascii", "tree"};
  const int lm = c.integer(12);
  if (lm < 0)
    c.out += "OPTION LISTMODE none\n";
  else if (lm >= 1 && lm <= 6)
    c.out += std::string("OPTION LISTMODE ") + listmode[lm] + "\n";
  if (c.integer(13) == 1) c.out += "OPTION ELECTRIC\n";
  if (c.integer(14) == 1) c.out += "OPTION DEBUG\n";
  if (c.integer(15) == 1) c.out += "OPTION CLIST\n";
  c.st.switch_calculation_order = c.integer(16);
  return true;
}

bool velto_lines(block_context& c) {
  if (c.integer(10) == 1) c.out += "VELTO-1.0\n";
  c.out += c.integer(11) == 1 ? "VELTO_SPLINES_GZIPED\n" : "VELTO_SPLINES_ASCII\n";
  return true;
}

bool epax_lines(block_context& c) {
  switch (c.integer(10)) {
    case 1:
      c.out += "EPAX 2\n";
      break;
    case 2:
      c.out += "EPAX 3\n";
      break;
    default:
      c.out += "EPAX 1\n";
      // The file carries the parameter of column 13 before that of column 12.
      write_line(c, "EPAX-PARAMETER %#.8g %#.8g %#.8g\n", {11, 13, 12});
  }
  return true;
}

// ---- the table --------------------------------------------------------------

struct block_line {
  std::string format;
  std::vector<int> columns;
  line_hook hook = nullptr;
};
block_line L(std::string format, std::vector<int> columns = {}) { return {std::move(format), std::move(columns)}; }
block_line H(line_hook hook) { return {{}, {}, hook}; }

struct block_spec {
  const char* keyword;
  block_form form;
  std::vector<block_line> lines;
};

const std::vector<block_spec>& block_table() {
  using F = block_form;
  const std::string decay = "%#.8g %#.8g %#.8g %#.8g %#.8g %#.8g %d\n";
  static const std::vector<block_spec> table = {
      {"end", F::one_line, {L("END\n")}},
      {"beam",
       F::wrapped,
       {L("BEAM \"%s\"\n", {1}), L("%d\n", {10}), L(reals(5), column_range(11, 5)), H(beam_phase_space),
        L("%d\n", {28}), L(reals(5), column_range(29, 5))}},
      {"drift", F::wrapped, {L("DRIFT\n"), L("%#.8g\n", {2})}},
      {"drift-in-gas",
       F::wrapped,
       {L("DRIFT-IN-GAS \"%s\"\n", {1}), L(reals(4), {2, 10, 11, 12}), L(reals(2), {13, 14})}},
      {"coll", F::wrapped, {L("COLL\n"), L("%d %#.8g %#.8g %#.8g %#.8g %#.8g\n", column_range(10, 6))}},
      {"slit", F::wrapped, {L("SLIT\n"), L(reals(4), column_range(10, 4))}},
      {"br-slit",
       F::wrapped,
       {L("BR_SLIT \"%s\"\n", {1}), L(reals(4), column_range(10, 4)), L(reals(4), column_range(14, 4)),
        L(reals(4), column_range(18, 4))}},
      {"stop", F::wrapped, {L("STOP \"%s\"\n", {1}), L(reals(2), {10, 11})}},
      {"matrix",
       F::wrapped,
       {L("MATRIX\n"), L("%s\n", {4}), H(matrix_length), H(matrix_particle), H(matrix_order)}},
      {"matrixfile", F::wrapped, {L("MATRIXFILE \"%s\"\n", {1}), L("%s\n", {4}), H(matrixfile_directory)}},
      {"target",
       F::wrapped,
       {L("TARGET \"%s\"\n", {1}), H(target_density), L("%#.8g %d\n", {14, 15}), L("5 %#.8g\n", {12}),
        H(zero_length), L(reals(6), column_range(16, 6))}},
      {"reaction-target",
       F::wrapped,
       {L("REACTION-TARGET \"%s\"\n", {1}), H(reaction_target_density), L(reals(3), {14, 15, 16}),
        L("5 %#.8g\n", {12}), L(reals(6), column_range(17, 6))}},
      {"wedge",
       F::wrapped,
       {L("WEDGE \"%s\"\n", {1}), H(wedge_density), L("%#.8g %#.8g %#.8g \n", {12, 13, 14}), H(zero_length),
        L("6\n"), L(reals(5), {15, 16, 17, 18, 24}), L(reals(4), column_range(19, 4))}},
      {"matter",
       F::wrapped,
       {L("MATTER \"%s\"\n", {1}), H(matter_density), L("3 %#.8g \n", {12}), H(matter_length),
        L(reals(3), {13, 14, 15}), L(reals(3), {16, 17, 18}), L(reals(3), {19, 20, 26}),
        L(reals(4), column_range(21, 4))}},
      {"fragment", F::wrapped, {L("FRAGMENT \"%s\"\n", {1}), L("%d %d\n", {10, 11}), H(fragment_list_lines)}},
      {"table", F::wrapped, {L("TABLE \"%s\"\n", {1}), L("%d\n", {10}), H(table_pairs)}},
      {"charge-states",
       F::wrapped,
       {L("CHARGE-STATES %s\n", {1}), L("%d %d\n", {10, 6}), H(charge_state_values)}},
      {"cross-section", F::bracketed, {H(cross_section_lines)}},
      {"primary-beam", F::wrapped, {L("PRIMARY-BEAM \"%s\"\n", {1}), L("%d\n", {10})}},
      {"in-flight-decay", F::wrapped, {L("IN-FLIGHT-DECAY\n"), L(decay, column_range(10, 7))}},
      {"decay-in-magnet",
       F::wrapped,
       {L("DECAY-IN-MAGNET\n"), L(decay, column_range(10, 7)),
        L("%d %#.8g %d %#.8g %#.8g %#.8g \n", column_range(17, 6))}},
      {"cooler", F::wrapped, {L("COOLER\n"), L("%d %#.8g %#.8g\n", {10, 11, 12})}},
      {"equilibrium_charge_states",
       F::wrapped,
       {L("EQUILIBRIUM_CHARGE_STATES\n"), L("%d %#.8g %#.8g\n", {10, 11, 12})}},
      {"rand", F::wrapped, {L("RAND \"%s\"\n", {1}), L(reals(7), column_range(10, 7))}},
      {"shift", F::wrapped, {L("SHIFT \"%s\"\n", {1}), L(reals(6), column_range(10, 6))}},
      {"save", F::one_line, {L("SAVE \"%s\"\n", {1})}},
      {"expected-value", F::one_line, {L("EXPECTED-VALUES \"%s\"\n", {1})}},
      {"reset", F::one_line, {L("RESET \"%s\"\n", {1})}},
      {"hbook1", F::one_line, {L("HBOOK 1 %d %d %#.8g %#.8g \"%s\"\n", column_range(10, 5))}},
      {"hbook2",
       F::one_line,
       {L("HBOOK 2 %d %d %#.8g %#.8g %d %d %#.8g %#.8g \"%s\"\n", column_range(10, 9))}},
      {"read",
       F::wrapped,
       {L("READ %s\n", {1}), L("%d\n", {10}), L("%s\n", {4}), L("%d %d %d %d\n", column_range(11, 4))}},
      {"loop", F::one_line, {L("LOOP %d\n", {10})}},
      {"endloop", F::one_line, {L("ENDLOOP\n")}},
      {"randomize", F::one_line, {L("RANDOMIZE %d\n", {10})}},
      {"call", F::wrapped, {L("CALL %s %s\n", {4, 5}), L(reals(15), column_range(10, 15)), L("%s\n", {6})}},
      {"option", F::bracketed, {H(option_lines)}},
      {"velto", F::bracketed, {H(velto_lines)}},
      {"epax", F::bracketed, {H(epax_lines)}},
  };
  return table;
}

const block_spec* find_block(const char* keyword) {
  if (!keyword) return nullptr;
  for (const block_spec& b : block_table())
    if (std::strcmp(b.keyword, keyword) == 0) return &b;
  return nullptr;
}

}  // namespace

std::optional<block_form> block_form_of(const char* keyword) {
  const block_spec* b = find_block(keyword);
  if (!b) return std::nullopt;
  return b->form;
}

block_result write_row_block(row_table& t, int row, bool enabled, std::string& out, block_state& state) {
  const block_spec* b = find_block(t.text(row, COL_KEYWORD));
  if (!b) return block_result::none;
  block_context c{t, row, out, state};
  if (!enabled) {
    if (b->form == block_form::wrapped) out += "/*";
    if (b->form == block_form::bracketed) out += "/* \n";
    if (b->form == block_form::one_line) out += "*";
  }
  for (const block_line& l : b->lines) {
    if (l.hook) {
      if (!l.hook(c)) return block_result::error;
    } else {
      write_line(c, l.format, l.columns);
    }
  }
  if (!enabled && b->form != block_form::one_line) out += "*/ \n";
  return block_result::written;
}
