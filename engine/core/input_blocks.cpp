/*
 * Turns one element row into the text block that its keyword calls for. A static table gives each
 * keyword a form and an ordered list of lines, and write_row_block runs that list, either filling
 * a printf-like format from the row's cells or calling a hook. Formats and hooks work on one
 * shared block_context, so a hook can append text, change the row, or change the block_state that
 * later rows see. Row order therefore matters: an option row sets the matrix order, and a
 * matrixfile row the directory prefix, for the matrix rows after it. A hook that returns false
 * ends the write with its reason in block_state::error.
 */
#include "engine/core/input_blocks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ground/document/settings.h"
#include "ground/text/text_file.h"
#include "ground/text/tokenize.h"
#include "editors/core/element_columns.h"
#include "engine/core/list_files.h"
#include "nucdata/sirema.h"

// The text is taken by value, so the caller's string stays as it is. Each '\n' becomes one blank
// and the length does not change: "a\nb" gives "a b".
std::string engine_line_text(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

namespace {

// Holds references, not copies, so what a hook does to the row, the output or the state takes
// effect at once. It must not outlive the write_row_block call that builds it.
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
  // Passes just the argument that fits the conversion, since a printf argument of the wrong type
  // is undefined behaviour; the other value is ignored. "%#.8g" keeps trailing zeros, so 12.5
  // comes out as "12.500000".
  if (conv == 'd')
    std::snprintf(buf, sizeof buf, format.c_str(), i);
  else
    std::snprintf(buf, sizeof buf, format.c_str(), d);
  return buf;
}

// Writes format with each conversion ("%s", "%d", "%#.8g") taking the next
// column of the row.
void write_line(block_context& c, const std::string& format, const std::vector<int>& columns) {
  // Counts the conversions met so far, not the characters. "%%" and literal text such as a fixed
  // 100 take no column, so columns lists cells for real conversions alone.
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
    // The scan runs from '%' to the first d, s or g, so flags and precision pass through but no
    // other conversion letter may be used in a format. For "%#.8g\n" it stops at the 'g' and the
    // cut-out piece is the five characters "%#.8g".
    const std::size_t b = i;
    while (i < format.size() && !std::strchr("dsg", format[i])) ++i;
    const char conv = format[i];
    // at() throws when a format has more conversions than columns; surplus columns would go
    // unnoticed. Keep both lists in step when editing the table.
    const int col = columns.at(next++);
    if (conv == 's')
      c.out += engine_line_text(c.text(col));
    else
      c.out += format_number(format.substr(b, i - b + 1), conv, c.integer(col), c.real(col));
  }
}

// column_range(5, 3) gives 5, 6, 7. Its users depend on the named columns lying next to each other
// in this order, so moving a column changes what their lines contain.
std::vector<int> column_range(int first, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(first + i);
  return v;
}

// n reals separated by single blanks, then the line break.
std::string reals(int n) {
  // The blank goes before each conversion but the first, so reals(2) is "%#.8g %#.8g\n".
  std::string f;
  for (int i = 0; i < n; ++i) f += i ? " %#.8g" : "%#.8g";
  return f + "\n";
}

// ---- hooks: lines that depend on values, read files or write back -------

using line_hook = bool (*)(block_context&);

// Writes four lines in both cases: a mode and five values, then the same again. The tuning's zeros
// have the look that "%#.8g" gives to 0, so the shape of the block does not depend on the mode of
// writing.
bool beam_phase_space(block_context& c) {
  if (c.st.tuning) {
    // The tuning follows the reference particle alone.
    const std::string zeros = "0.0000000 0.0000000 0.0000000 0.0000000 0.0000000\n";
    c.out += "0\n" + zeros + "0\n" + zeros;
    return true;
  }
  namespace b = cols::beam;
  write_line(c, "%d\n", {b::xa_mode});
  write_line(c, reals(5), column_range(b::x_max, 5));
  write_line(c, "%d\n", {b::yb_mode});
  write_line(c, reals(5), column_range(b::y_max, 5));
  return true;
}

// Has the matrix reader open the file named in the row and stores the length it finds in the row's
// LENGTH. A failed read leaves the old LENGTH and does not end the write. The prefix and the file
// name are joined without a separator, so the prefix must bring its own.
bool matrix_length(block_context& c) {
  double length = 0.0;
  const std::string file = c.text(cols::matrix::file);
  const std::string& dir = c.st.matrix_dir;
  if (sirema(p_matrix, file, length, dir, 1) == SIREMA_OK) {
    c.t.set_text(c.row, COL_LENGTH, format_length(length));
  } else if (const char* kind = special_file_kind(dir + file)) {
    // The reader names only the file it could not find; say why it was not read.
    c.st.notes.push_back("file:" + dir + file + ": " + file_status{0, kind}.reason() + "\n");
  }
  // The length is all that is needed here, so the shared p_matrix is emptied after a failed read
  // as well as a good one.
  p_matrix.reset();
  return true;
}

// Section -1 takes the three numbers from the row, and 0 to kSections - 1 takes them from the
// sections array. The range check must stay ahead of the array access.
bool matrix_particle(block_context& c) {
  namespace mx = cols::matrix;
  const int s = c.integer(mx::section);
  if (s < -1 || s >= kSections) {
    // The block's earlier lines, "MATRIX" and the file name, are already in the output when this
    // error is raised.
    c.st.error = "error in Brho selection\n";
    return false;
  }
  if (s == -1) {
    write_line(c, reals(3), {mx::a, mx::z, mx::energy});
    return true;
  }
  // Without an array the line is still written, from a zeroed section. Here q goes out as an
  // integer, while the row's own three values all go out as reals.
  const section_data sec = c.st.sections ? (*c.st.sections)[static_cast<std::size_t>(s)] : section_data{};
  c.out += format_number("%#.8g", 'g', 0, sec.a) + " " + format_number("%d", 'd', sec.q, 0) + " " +
           format_number("%#.8g", 'g', 0, sec.e) + "\n";
  return true;
}

// With a switch of 3 the line is "3 3 ", whatever the row says; with 0 the row's two order cells
// are used. The switch comes from the latest option row above this one.
bool matrix_order(block_context& c) {
  const int o = c.st.switch_calculation_order;
  if (o >= 1 && o <= 5)
    c.out += std::to_string(o) + " " + std::to_string(o) + " \n";
  else
    write_line(c, "%d %d \n", {cols::matrix::order1, cols::matrix::order2});
  return true;
}

bool matrixfile_directory(block_context& c) {
  // When no directory can be taken from the cell, the prefix of the previous matrixfile row, or
  // the starting one, stays in force.
  if (auto dir = matrix_directory_in(c.text(cols::matrixfile::directory)))
    c.st.matrix_dir = std::move(*dir);
  return true;
}

// Adds no text. The row's LENGTH is overwritten so that a target or wedge adds nothing to the
// total length that the writer sums after each block.
bool zero_length(block_context& c) {
  c.t.set_text(c.row, COL_LENGTH, "0");
  return true;
}

// A density below 0.00001 is replaced by the literal 100, so the line has eight fields either way.
// A density of 0.00002 is written as "2.0000000e-05", and 0.000005 becomes 100.
bool target_density(block_context& c) {
  namespace t = cols::target;
  if (c.real(t::density) < 0.00001)
    write_line(c, "%#.8g %d 100 %d %#.8g %#.8g %#.8g %#.8g\n",
               {t::at, t::zt, t::distribution, t::e1, t::e2, t::th_min, t::th_max});
  else
    write_line(c, "%#.8g %d %#.8g %d %#.8g %#.8g %#.8g %#.8g\n",
               {t::at, t::zt, t::density, t::distribution, t::e1, t::e2, t::th_min, t::th_max});
  return true;
}

bool reaction_target_density(block_context& c) {
  namespace t = cols::reaction_target;
  // The limit here is 0.001, a hundred times that of the target block, so a density of 0.0005 is
  // written there but replaced by 100 here.
  const bool below = c.real(t::density) < 0.001;
  // The literal 100 takes no column, so this list has seven entries and the next one eight. Each
  // must be paired with the formats of its own length.
  const std::vector<int> without_density = {t::at, t::zt,     t::distribution, t::e1,
                                            t::e2, t::th_min, t::th_max};
  const std::vector<int> with_density = {t::at, t::zt, t::density, t::distribution,
                                         t::e1, t::e2, t::th_min,  t::th_max};
  if (c.st.tuning) {
    if (below)
      write_line(c, "%#.8g %#.8g 100 %#.8g %#.8g %#.8g  %#.8g  %#.8g\n", without_density);
    else
      write_line(c, "%#.8g %#.8g %#.8g %#.8g %#.8g %#.8g  %#.8g  %#.8g\n", with_density);
  } else if (below) {
    write_line(c, "%#.8g %#.8g 100 %#.8g %#.8g %#.8g %#.8g %#.8g\n", without_density);
  } else {
    write_line(c, reals(8), with_density);
  }
  return true;
}

bool wedge_density(block_context& c) {
  namespace w = cols::wedge;
  if (c.real(w::density) < 0.001)
    write_line(c, "%#.8g %#.8g 100\n", {w::at, w::zt});
  else
    write_line(c, reals(3), {w::at, w::zt, w::density});
  return true;
}

// Uses the same limit as the wedge, but the literal that stands in the density field is 1, not
// 100.
bool matter_density(block_context& c) {
  namespace m = cols::matter;
  if (c.real(m::density) < 0.001)
    write_line(c, "%#.8g %#.8g 1\n", {m::am, m::zm});
  else
    write_line(c, reals(3), {m::am, m::zm, m::density});
  return true;
}

// Derives LENGTH as thickness divided by density: 50 and 2 give 25. A density not above 0.001,
// zero and negative ones included, gives "0", which also keeps the division away from zero.
bool matter_length(block_context& c) {
  const double d = c.real(cols::matter::density);
  c.t.set_text(c.row, COL_LENGTH,
               d > 0.001 ? format_length(c.real(cols::matter::thickness) / d) : "0");
  return true;
}

// Pairs of reals from the row: columns first + 2k and first + 2k + 1.
void row_pairs(block_context& c, int first, int n) {
  // At most 19 pairs are written, whatever count the row holds, and none for a count of zero or
  // less. With first = 10, the pair for k = 2 comes from columns 14 and 15.
  for (int k = 0; k < std::min(n, 19); ++k) write_line(c, "%#.8g %#.8g\n", {first + 2 * k, first + 2 * k + 1});
}

// Opens a list file. A file that cannot be opened is no error (the row's
// own values are written); one that is no regular file ends the write, since
// the row names a list the engine would not get.
FILE* open_list_file(block_context& c, const std::string& name, bool& refused) {
  // There are three outcomes: an open file that the caller must close, null with refused false for
  // using the row's values, or refused true with the error already set. Callers return on refused
  // without closing anything.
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

// What a list reader told, as log lines "<file>:<line>: <what>" that do
// not end the write.
void note_list_diagnostics(block_context& c, const std::string& name, const list_diagnostics& told) {
  // No line break is added, so each diagnostic has to bring its own, as every entry in notes ends
  // in one.
  for (const std::string& d : told) c.st.notes.push_back(name + ":" + d);
}

// Mode 1 adds nothing after the line with mode and count. Any other mode takes n lines from the
// list file or, when none can be opened, number pairs from the row.
bool fragment_list_lines(block_context& c) {
  namespace f = cols::fragment;
  if (c.integer(f::mode) == 1) return true;
  const int n = c.integer(f::count);
  const std::string name = first_word(c.text(f::file));
  bool refused = false;
  FILE* fp = open_list_file(c, name, refused);
  if (refused) return false;
  if (!fp) {
    row_pairs(c, f::z(1), n);
    return true;
  }
  const fragment_list list = read_fragment_list(fp, n);
  std::fclose(fp);
  // Lines and diagnostics are handed over before the check for completeness, so after a short list
  // the output still holds what was read and the log still tells what the reader found.
  c.out += list.lines;
  note_list_diagnostics(c, name, list.diagnostics);
  if (!list.complete) {
    c.st.error = "ERROR: file:" + name + " does not have " + std::to_string(n) + " lines for fragment\n";
    return false;
  }
  return true;
}

bool table_pairs(block_context& c) {
  row_pairs(c, cols::table::ev(1), c.integer(cols::table::count));
  return true;
}

bool charge_state_values(block_context& c) {
  namespace cs = cols::charge_states;
  const std::string name = first_word(c.text(cs::file));
  bool refused = false;
  // The file is tried just for a line number above 0. With 0 or less the row's own values are
  // written, even if a file is named.
  FILE* fp = c.integer(cs::line) > 0 ? open_list_file(c, name, refused) : nullptr;
  if (refused) return false;
  if (!fp) {
    write_line(c, reals(cs::values), column_range(cs::value(0), cs::values));
    return true;
  }
  list_diagnostics told;
  // When the reader returns no line, nothing is appended and the write goes on; what it told still
  // reaches the log through notes.
  if (auto line = read_charge_state_line(fp, c.integer(cs::line), &told)) c.out += *line;
  std::fclose(fp);
  note_list_diagnostics(c, name, told);
  return true;
}

// Mode 0 writes the bare keyword and mode 1 a count of 0 with the file name on the same line.
// Every other mode lists the row's own z, a and sigma triples.
bool cross_section_lines(block_context& c) {
  namespace xs = cols::cross_section;
  switch (c.integer(xs::mode)) {
    case 0:
      c.out += "CROSS-SECTION \n";
      return true;
    case 1:
      write_line(c, "CROSS-SECTION 0 %s\n", {xs::file});
      return true;
    default:
      break;
  }
  // A count beyond the row's 12 triples is written as 12, so that the count
  // line and the lines after it agree.
  const int n = std::min(c.integer(xs::count), xs::triples);
  c.out += "CROSS-SECTION " + std::to_string(n) + "\n";
  for (int k = 1; k <= n; ++k) write_line(c, "%d %d %#.8g\n", {xs::z(k), xs::a(k), xs::sigma(k)});
  return true;
}

bool option_lines(block_context& c) {
  namespace o = cols::option;
  if (c.integer(o::pmatrix) == 1) c.out += "OPTION PMATRIX\n";
  if (c.integer(o::pcoll) == 1) c.out += "OPTION PCOLL\n";
  // Indexed directly by the cell's number. Entry 0 is null because 0 writes no line; the test for
  // 1 to 6 below keeps it and numbers past the end from being used, so a new entry needs that
  // bound raised too.
  static const char* const listmode[] = {nullptr, "cwn", "rwn", "kabro", "ascii", "gzascii", "tree"};
  const int lm = c.integer(o::listmode);
  if (lm < 0)
    c.out += "OPTION LISTMODE none\n";
  else if (lm >= 1 && lm <= 6)
    c.out += std::string("OPTION LISTMODE ") + listmode[lm] + "\n";
  if (c.integer(o::electric) == 1) c.out += "OPTION ELECTRIC\n";
  if (c.integer(o::debug) == 1) c.out += "OPTION DEBUG\n";
  if (c.integer(o::clist) == 1) c.out += "OPTION CLIST\n";
  // Set even when the cell holds 0, so a later option row can give the following matrix rows their
  // own orders back.
  c.st.switch_calculation_order = c.integer(o::order);
  return true;
}

// The first line appears for version 1 alone, but one of the two spline lines is written in every
// case.
bool velto_lines(block_context& c) {
  if (c.integer(cols::velto::version) == 1) c.out += "VELTO-1.0\n";
  c.out +=
      c.integer(cols::velto::splines) == 1 ? "VELTO_SPLINES_GZIPED\n" : "VELTO_SPLINES_ASCII\n";
  return true;
}

bool epax_lines(block_context& c) {
  namespace e = cols::epax;
  // The cell's number is one less than the number written: 1 gives "EPAX 2" and 2 gives "EPAX 3".
  // Anything else falls to "EPAX 1", the one case that also writes parameters.
  switch (c.integer(e::version)) {
    case 1:
      c.out += "EPAX 2\n";
      break;
    case 2:
      c.out += "EPAX 3\n";
      break;
    default:
      c.out += "EPAX 1\n";
      // The file carries the second u before the first.
      write_line(c, "EPAX-PARAMETER %#.8g %#.8g %#.8g\n",
                 {e::normalization, e::u_light, e::u_heavy});
  }
  return true;
}

// ---- the table --------------------------------------------------------------

struct block_line {
  // A line is either a format with its columns or a hook. When hook is set, write_row_block does
  // not look at the other two fields; L and H build the two kinds.
  std::string format;
  std::vector<int> columns;
  line_hook hook = nullptr;
};
block_line L(std::string format, std::vector<int> columns = {}) { return {std::move(format), std::move(columns)}; }
block_line H(line_hook hook) { return {{}, {}, hook}; }

}  // namespace

// Stands outside the unnamed namespace because the header declares this type by name; other files
// see just a pointer to it.
struct writer_block {
  const char* keyword;
  block_form form;
  std::vector<block_line> lines;
};

namespace {

using block_spec = writer_block;

const std::vector<block_spec>& block_table() {
  using F = block_form;
  const std::string decay = "%#.8g %#.8g %#.8g %#.8g %#.8g %#.8g %d\n";
  namespace bm = cols::beam;
  namespace dg = cols::drift_in_gas;
  namespace bs = cols::br_slit;
  namespace tg = cols::target;
  namespace rg = cols::reaction_target;
  namespace wg = cols::wedge;
  namespace mt = cols::matter;
  namespace dc = cols::decay;
  namespace h2 = cols::hbook2;
  namespace rd = cols::read;
  namespace ca = cols::call;
  namespace eq = cols::equilibrium_charge_states;
  // Built once, on the first call, and constant from then on, so pointers into it stay valid. The
  // lines of an entry are written in the order given here, and hooks that only change the row or
  // the state sit among them. A one_line entry must have exactly one line, since its disabled form
  // marks no more than that.
  static const std::vector<block_spec> table = {
      {"end", F::one_line, {L("END\n")}},
      {"beam",
       F::wrapped,
       {L("BEAM \"%s\"\n", {COL_NAME}), L("%d\n", {bm::particles}),
        L(reals(5), column_range(bm::energy, 5)), H(beam_phase_space), L("%d\n", {bm::et_mode}),
        L(reals(5), column_range(bm::e_max, 5))}},
      {"drift", F::wrapped, {L("DRIFT\n"), L("%#.8g\n", {COL_LENGTH})}},
      {"drift-in-gas",
       F::wrapped,
       {L("DRIFT-IN-GAS \"%s\"\n", {COL_NAME}),
        L(reals(4), {COL_LENGTH, dg::a, dg::z, dg::thickness}),
        L(reals(2), {dg::fkiwi, dg::fenstr})}},
      {"coll",
       F::wrapped,
       {L("COLL\n"), L("%d %#.8g %#.8g %#.8g %#.8g %#.8g\n", column_range(cols::coll::mode, 6))}},
      {"slit", F::wrapped, {L("SLIT\n"), L(reals(4), column_range(cols::slit::x_min, 4))}},
      {"br-slit",
       F::wrapped,
       {L("BR_SLIT \"%s\"\n", {COL_NAME}), L(reals(4), column_range(bs::a, 4)),
        L(reals(4), column_range(bs::x0, 4)), L(reals(4), column_range(bs::a0, 4))}},
      {"stop",
       F::wrapped,
       {L("STOP \"%s\"\n", {COL_NAME}), L(reals(2), {cols::stop::a, cols::stop::z})}},
      {"matrix",
       F::wrapped,
       {L("MATRIX\n"), L("%s\n", {cols::matrix::file}), H(matrix_length), H(matrix_particle),
        H(matrix_order)}},
      {"matrixfile",
       F::wrapped,
       {L("MATRIXFILE \"%s\"\n", {COL_NAME}), L("%s\n", {cols::matrixfile::directory}),
        H(matrixfile_directory)}},
      {"target",
       F::wrapped,
       {L("TARGET \"%s\"\n", {COL_NAME}), H(target_density), L("%#.8g %d\n", {tg::af, tg::zf}),
        L("5 %#.8g\n", {tg::thickness}), H(zero_length), L(reals(6), column_range(tg::fklwi, 6))}},
      {"reaction-target",
       F::wrapped,
       {L("REACTION-TARGET \"%s\"\n", {COL_NAME}), H(reaction_target_density),
        L(reals(3), {rg::af, rg::zf, rg::id}), L("5 %#.8g\n", {rg::thickness}),
        L(reals(6), column_range(rg::fklwi, 6))}},
      {"wedge",
       F::wrapped,
       {L("WEDGE \"%s\"\n", {COL_NAME}), H(wedge_density),
        L("%#.8g %#.8g %#.8g \n", {wg::thickness0, wg::thickness1, wg::thickness2}), H(zero_length),
        L("6\n"), L(reals(5), {wg::fklwi, wg::fenstr, wg::fgold, wg::fwico, wg::fchstr}),
        L(reals(4), column_range(wg::mode_u, 4))}},
      {"matter",
       F::wrapped,
       {L("MATTER \"%s\"\n", {COL_NAME}), H(matter_density), L("3 %#.8g \n", {mt::thickness}),
        H(matter_length), L(reals(3), {mt::mode_g, mt::g1, mt::g2}),
        L(reals(3), {mt::dx, mt::dy, mt::angle}), L(reals(3), {mt::fklwi, mt::fenstr, mt::fchstr}),
        L(reals(4), column_range(mt::mode_u, 4))}},
      {"fragment",
       F::wrapped,
       {L("FRAGMENT \"%s\"\n", {COL_NAME}),
        L("%d %d\n", {cols::fragment::mode, cols::fragment::count}), H(fragment_list_lines)}},
      {"table",
       F::wrapped,
       {L("TABLE \"%s\"\n", {COL_NAME}), L("%d\n", {cols::table::count}), H(table_pairs)}},
      {"charge-states",
       F::wrapped,
       {L("CHARGE-STATES %s\n", {COL_NAME}),
        L("%d %d\n", {cols::charge_states::count, cols::charge_states::offset}),
        H(charge_state_values)}},
      {"cross-section", F::bracketed, {H(cross_section_lines)}},
      {"primary-beam",
       F::wrapped,
       {L("PRIMARY-BEAM \"%s\"\n", {COL_NAME}), L("%d\n", {cols::primary_beam::option})}},
      {"in-flight-decay",
       F::wrapped,
       {L("IN-FLIGHT-DECAY\n"), L(decay, column_range(dc::length, 7))}},
      {"decay-in-magnet",
       F::wrapped,
       {L("DECAY-IN-MAGNET\n"), L(decay, column_range(dc::length, 7)),
        L("%d %#.8g %d %#.8g %#.8g %#.8g \n", column_range(dc::magnet_type, 6))}},
      {"cooler",
       F::wrapped,
       {L("COOLER\n"),
        L("%d %#.8g %#.8g\n", {cols::cooler::mode, cols::cooler::energy, cols::cooler::sigma})}},
      {"equilibrium_charge_states",
       F::wrapped,
       {L("EQUILIBRIUM_CHARGE_STATES\n"),
        L("%d %#.8g %#.8g\n", {eq::mode, eq::param1, eq::param2})}},
      {"rand",
       F::wrapped,
       {L("RAND \"%s\"\n", {COL_NAME}), L(reals(7), column_range(cols::rand::sigma_x, 7))}},
      {"shift",
       F::wrapped,
       {L("SHIFT \"%s\"\n", {COL_NAME}), L(reals(6), column_range(cols::shift::dx, 6))}},
      {"save", F::one_line, {L("SAVE \"%s\"\n", {COL_NAME})}},
      {"expected-value", F::one_line, {L("EXPECTED-VALUES \"%s\"\n", {COL_NAME})}},
      {"reset", F::one_line, {L("RESET \"%s\"\n", {COL_NAME})}},
      {"hbook1",
       F::one_line,
       {L("HBOOK 1 %d %d %#.8g %#.8g \"%s\"\n", column_range(cols::hbook1::id, 5))}},
      {"hbook2",
       F::one_line,
       {L("HBOOK 2 %d %d %#.8g %#.8g %d %d %#.8g %#.8g \"%s\"\n", column_range(h2::x_id, 9))}},
      {"read",
       F::wrapped,
       {L("READ %s\n", {COL_NAME}), L("%d\n", {rd::beams}), L("%s\n", {rd::file}),
        L("%d %d %d %d\n", column_range(rd::format, 4))}},
      {"loop", F::one_line, {L("LOOP %d\n", {cols::loop::count})}},
      {"endloop", F::one_line, {L("ENDLOOP\n")}},
      {"randomize", F::one_line, {L("RANDOMIZE %d\n", {cols::randomize::seed})}},
      {"call",
       F::wrapped,
       {L("CALL %s %s\n", {ca::library, ca::name}),
        L(reals(ca::params), column_range(ca::param(0), ca::params)), L("%s\n", {ca::option})}},
      {"option", F::bracketed, {H(option_lines)}},
      {"velto", F::bracketed, {H(velto_lines)}},
      {"epax", F::bracketed, {H(epax_lines)}},
  };
  return table;
}

// Compares the whole keyword, with case, and takes the first match. A null keyword counts as one
// without a block.
const block_spec* find_block(const char* keyword) {
  if (!keyword) return nullptr;
  for (const block_spec& b : block_table())
    if (std::strcmp(b.keyword, keyword) == 0) return &b;
  return nullptr;
}

}  // namespace

const writer_block* writer_block_of(const char* keyword) { return find_block(keyword); }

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
  // Disabled rows run the same lines and hooks, so their side effects happen too: a disabled
  // option row still sets the matrix order, and a disabled matrix row with a bad section still
  // ends the write.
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
