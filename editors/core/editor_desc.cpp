/*
 * Describes the editor panel of each element type as data and interprets that data in both
 * directions. Small helper functions and a builder assemble the descriptions, and
 * editor_for_keyword builds the whole map once and hands out pointers into it. initial_state reads
 * a table row into a panel_state whose items run parallel to the description's items, and
 * apply_setter writes such a state back, so both rely on the same item order. assign_slots walks
 * the same rows and items to number them. Matrix rows also depend on a directory that an earlier
 * matrixfile setter left in matrix_dir.
 */
#include "editors/core/editor_desc.h"

#include <cstdio>
#include <map>

#include "ground/document/settings.h"
#include "editors/core/element_columns.h"
#include "editors/core/element_types.h"
#include "editors/core/matrix_length.h"

namespace {

using F = number_format;

// ---- the little language of the descriptions ----

panel_item L(std::string text) {
  panel_item i;
  i.kind = item_kind::label;
  i.text = std::move(text);
  return i;
}

// The default width of -1 is distinct from 0, which T and natural() use for the natural width.
panel_item E(int column, F format, int max_length = 20, int width = -1) {
  panel_item i;
  i.kind = item_kind::entry;
  i.column = column;
  i.format = format;
  i.max_length = max_length;
  i.width = width;
  return i;
}
panel_item I(int column) { return E(column, F::integer); }
panel_item R(int column) { return E(column, F::real); }
panel_item Len(int column) { return E(column, F::length); }
// A text entry (file, directory, library names), natural width unless given.
panel_item T(int column, int max_length, int width = 0) {
  return E(column, F::text, max_length, width);
}

// The texts written for on and off, and the character that reads as on, keep the defaults of
// panel_item.
panel_item C(std::string label, int column) {
  panel_item i;
  i.kind = item_kind::check;
  i.text = std::move(label);
  i.column = column;
  return i;
}

// code is what the setter writes; chars are the first characters that select the button when a
// cell is read. With empty chars, a button in a first_char group can be chosen only through the
// group's fallback. Groups matched by integer value compare code and ignore chars.
panel_item Radio(std::string label, int group, std::string code, std::string chars = "") {
  panel_item i;
  i.kind = item_kind::radio;
  i.text = std::move(label);
  i.group = group;
  i.code = std::move(code);
  i.chars = std::move(chars);
  return i;
}

// Has no column, and assign_slots numbers it with the labels, not with the inputs.
panel_item SetButton() {
  panel_item i;
  i.kind = item_kind::set_button;
  i.text = "set";
  return i;
}

// Later inputs continue from slot + 1, unless detached is set: then the running count goes on as
// if this item were not there.
panel_item at_slot(panel_item i, int slot, bool detached = false) {
  i.slot = slot;
  i.detached = detached;
  return i;
}
// Works only with the integer and rounded formats, since format_cell ignores limits for the
// others. std::nullopt leaves that side open.
panel_item limited(panel_item i, std::optional<int> min, std::optional<int> max) {
  i.limits = {min, max};
  return i;
}
panel_item natural(panel_item i) {
  i.width = 0;
  return i;
}
// The length is only recorded here; apply_setter does not cut a longer text.
panel_item max_len(panel_item i, int n) {
  i.max_length = n;
  return i;
}

// The format must take exactly one int. A result over 63 characters is cut.
std::string fmt(const char* f, int v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// Collects one description. Rows and groups are referred to by their index in d, so they can only
// be appended, and group() has to be called before the radios that use its result.
struct builder {
  editor_desc d;
  builder(const std::string& keyword, int width, first_row first = first_row::standard,
          setter_ending ending = setter_ending::standard) {
    d.keyword = keyword;
    // A keyword missing from the element types serves as its own title.
    const int t = element_type_index(keyword.c_str());
    d.title = t >= 0 ? element_types()[t].title : keyword;
    d.entry_width = width;
    d.first = first;
    d.ending = ending;
  }
  builder& row(std::vector<panel_item> items, row_place place = row_place::box) {
    // The row is added before its items so that its index is known. A row without items still
    // counts and gets a slot.
    d.rows.push_back({place});
    const int r = static_cast<int>(d.rows.size()) - 1;
    for (panel_item& i : items) {
      i.row = r;
      // Items of all rows go into one flat list, left to right and top to bottom; the position
      // there is what ties an item to its panel_input.
      d.items.push_back(std::move(i));
    }
    return *this;
  }
  builder& list_row(std::vector<panel_item> items) { return row(std::move(items), row_place::list); }
  // fallback is a position among the group's radios, counted from 0, and not a code. Returns the
  // index to pass to Radio.
  int group(int column, radio_match m, int fallback) {
    d.groups.push_back({column, m, fallback});
    return static_cast<int>(d.groups.size()) - 1;
  }
  // Fixed texts are written after the inputs, so they win over an entry on the same column.
  builder& fixed(int column, const char* text) {
    d.fixed.emplace_back(column, text);
    return *this;
  }
  // A type has one hook; a second call replaces the first.
  builder& hook(setter_hook h) {
    d.after_write = h;
    return *this;
  }
};

// ---- per-type hooks ----

std::string entry_text_for(const editor_desc& d, const panel_state& s, int column) {
  // A column without an entry, or a state shorter than the description, gives empty text, so the
  // hooks need no check of their own.
  const int i = d.entry_for_column(column);
  return i >= 0 && i < static_cast<int>(s.items.size()) ? s.items[i].text : std::string();
}

// The matter's LENGTH is its thickness (mg/cm2) over its density (mg/cm3).
void matter_length(row_table& t, int row, const editor_desc& d, const panel_state& s,
                   std::string&) {
  // Both numbers come from the inputs' text, not from the cells just written, so the rounding of
  // the cell format does not enter the quotient.
  const double thickness = leading_real(entry_text_for(d, s, cols::matter::thickness));
  const double density = leading_real(entry_text_for(d, s, cols::matter::density));
  // Thickness 270 and density 2700 give "0.100000". A density of 0.001 or less, negative ones
  // included, gives "0" and avoids a division by zero.
  t.set_text(row, COL_LENGTH, density > 0.001 ? format_length(thickness / density) : "0");
}

// A matrix row's LENGTH comes from its transfer-matrix file; a file that does
// not read leaves it as it was.
void matrix_length(row_table& t, int row, const editor_desc& d, const panel_state& s,
                   std::string& matrix_dir) {
  // matrix_dir is whatever the last matrixfile setter left, so the rows have to be applied in
  // table order for the right prefix.
  const auto len = matrix_file_length(matrix_dir, entry_text_for(d, s, cols::matrix::file));
  if (len) t.set_text(row, COL_LENGTH, format_length(*len));
}

// A matrix-directory row sets the prefix of later matrix files: the first
// word of its entry, whatever the row's state or place.
void matrix_directory(row_table&, int, const editor_desc& d, const panel_state& s,
                      std::string& matrix_dir) {
  // When no directory is found in the entry, the earlier prefix stays in force.
  if (auto dir = matrix_directory_in(entry_text_for(d, s, cols::matrixfile::directory)))
    matrix_dir = std::move(*dir);
}

// ---- the types ----
//
// A type is one builder: its keyword, the entry width W of its numeric
// entries, its first row and setter ending; then its rows top to bottom, each
// a list of labels and inputs left to right: L("text"), I(col) "%d", R(col)
// "%#.8g", Len(col) "%.6f", T(col, max, width) text, E(col, format, max,
// width), C("label", col) a "1"/"0" switch, Radio("label", group, code,
// first-characters) within a group(col, match, fallback). Modifiers: max_len,
// natural, limited (clamps), at_slot (slot in rirerav.edit.p). Cells that every
// "set" writes with one text go in fixed(); anything else a setter must do goes
// in a hook, run after the generic writing.

void markers(std::vector<editor_desc>& out) {
  // These types have no rows of their own: their setter writes just the name and the enable cell.
  for (const char* k : {"end", "save", "expected-value", "reset", "endloop", "focus"})
    out.push_back(builder(k, 0).d);
}

void header_and_comments(std::vector<editor_desc>& out) {
  // With first_row::none the setter leaves the enable cell alone, and the name is written by the
  // ordinary entry on COL_NAME below.
  builder h("KOLVAR", 0, first_row::none);
  h.row({L("comment")});
  h.row({T(COL_NAME, 80)}, row_place::panel);
  h.row({SetButton()});
  out.push_back(h.d);

  // Comment rows are always written with enable "no", whatever the state says.
  builder c("*", 0, first_row::comment, setter_ending::none);
  for (int k = 0; k < cols::comment::lines; ++k)
    c.row({T(cols::comment::line(k), 80)}, row_place::panel);
  out.push_back(c.d);
  // The block marks have no inputs beyond the name.
  out.push_back(builder("/*", 0, first_row::comment, setter_ending::none).d);
  out.push_back(builder("*/", 0, first_row::comment, setter_ending::none).d);
}

void option_velto_epax(std::vector<editor_desc>& out) {
  namespace op = cols::option;
  builder o("option", 0);
  // The fallback 2 is NONE, the third radio. The first character decides: "-1" and "3" both read
  // as NONE, and "6" reads as CWN and is written back as "1".
  const int listmode = o.group(op::listmode, radio_match::first_char, 2);
  // Compared as integers, so "3" picks the 3rd order button; a value outside 0 to 5 falls back to
  // the order written in the cards.
  const int order = o.group(op::order, radio_match::integer_value, 0);
  o.row({C("pmatrix", op::pmatrix), C("pcoll", op::pcoll)});
  o.row({L("listmode")});
  o.row({Radio("CWN", listmode, "1", "16"), Radio("RWN", listmode, "2", "2"),
         Radio("NONE", listmode, "-1", "3-")});
  o.row({Radio("ASCII", listmode, "4", "4"), Radio("GZASCII", listmode, "5", "5")});
  // Empty, but it uses up a box slot, so removing it would renumber the boxes below.
  o.row({});
  // The inputs above end at slot 8, so electric would get 9; it is put at 10, and debug and clist
  // follow at 11 and 12.
  o.row({at_slot(C("electric", op::electric), 10), C("debug", op::debug), C("clist", op::clist)});
  o.row({L("Calculation order of matrix")});
  o.row({Radio("as written in the matrix cards", order, "0")});
  o.row({Radio("1st,", order, "1"), Radio("2nd,", order, "2"), Radio("3rd,", order, "3"),
         Radio("4th,", order, "4"), Radio("5th order", order, "5")});
  out.push_back(o.d);

  builder v("velto", 0);
  // The single radio has no chars, so it is selected through the fallback for any cell, and "set"
  // writes "1".
  const int version = v.group(cols::velto::version, radio_match::first_char, 0);
  // Only a cell starting with "0" selects ASCII; anything else, an empty cell included, falls back
  // to the second radio.
  const int spline = v.group(cols::velto::splines, radio_match::first_char, 1);
  v.row({L("VELTO version")});
  v.row({Radio("VELTO-1.0", version, "1")});
  v.row({L("VELTO spline files")});
  v.row({Radio("ASCII SPLINE FILES", spline, "0", "0")});
  v.row({Radio("GZIPED SPLINE FILES", spline, "1")});
  out.push_back(v.d);

  builder e("epax", 70);
  // EPAX-1 has no chars and is reached through the fallback: every cell that does not start with
  // "1" or "2" shows it.
  const int ver = e.group(cols::epax::version, radio_match::first_char, 0);
  e.row({L("EPAX verion")});
  e.row({Radio("EPAX-1", ver, "0")});
  e.row({Radio("EPAX-2", ver, "1", "1")});
  e.row({Radio("EPAX-3", ver, "2", "2")});
  e.row({});
  e.row({});
  e.row({L("EPAX1 parameter")});
  e.row({L("normalization"), R(cols::epax::normalization)});
  e.row({L("u for Aproj>33 and Zfrag<Zprob"), R(cols::epax::u_heavy)});
  e.row({L("u for Aproj<=33 or Zfrag>=Zproj"), R(cols::epax::u_light)});
  out.push_back(e.d);
}

void matrix_types(std::vector<editor_desc>& out) {
  namespace mx = cols::matrix;
  builder m("matrix", 100);
  // The section radios take positions 0 to kSections - 1, so the fallback kSections is the "other"
  // button added after them. A number that names no section, such as -1, therefore shows as
  // "other".
  const int sec = m.group(mx::section, radio_match::integer_value, kSections);
  m.row({L("filename")});
  m.row({T(mx::file, 80, 290)});
  // Three sections to a row. kSections must be a multiple of three, or the last sections get no
  // button and the fallback position no longer means "other".
  for (int r = 0; r < kSections / 3; ++r) {
    std::vector<panel_item> row;
    for (int k = 3 * r; k < 3 * r + 3; ++k) {
      panel_item b = Radio("", sec, std::to_string(k));
      b.section = k;
      // Section k gets slot 10 + k, because the numbering continues from the slot given to section
      // 0.
      row.push_back(k == 0 ? at_slot(b, 10) : b);
    }
    m.row(row);
  }
  m.row({Radio("other", sec, "-1")});
  // Takes the count back to 3, the slot after the filename. order2, A, Z and E then fill 4 to 7,
  // below the section buttons.
  m.row({L("order1"), at_slot(R(mx::order1), 3), L("order2"), R(mx::order2)});
  m.row({L("If \"others is selected, field value is")});
  m.row({L(" calculated from following parameters")});
  m.row({L("A"), R(mx::a), L("amu, Z"), I(mx::z)});
  m.row({L("E"), R(mx::energy), L("MeV/u")});
  // Reads the file when "set" is applied, using the directory current at that moment.
  m.hook(matrix_length);
  out.push_back(m.d);

  // Its setter has an effect beyond its own row: the hook changes the directory for the matrix
  // rows applied after it.
  builder f("matrixfile", 0);
  f.row({L("directory name")});
  f.row({T(cols::matrixfile::directory, 80)}, row_place::panel);
  f.hook(matrix_directory);
  out.push_back(f.d);
}

void beam_types(std::vector<editor_desc>& out) {
  namespace bm = cols::beam;
  // Input slots follow the order of the items: particles 2, energy 3, time0 4, A 5, Z 6, electrons
  // 7 and so on. An input inserted in the middle moves every later one.
  builder b("beam", 50);
  // An integer entry keeps only the leading decimal integer, so "1e6" is stored as 1.
  b.row({L("Number of incident particles"), I(bm::particles)});
  b.row({L("   Energy"), R(bm::energy), L("MeV/u, T0"), R(bm::time0), L("us")});
  b.row({L("   A"), R(bm::a), L("amu, Z"), I(bm::z), L(", electrons"), I(bm::electrons)});
  b.row({L("XA: mode"), I(bm::xa_mode)});
  b.row({L("   Xmax"), R(bm::x_max), L("cm, Amax"), R(bm::a_max), L("mrad")});
  b.row({L("   rXA"), R(bm::xa_r), L(", X0"), R(bm::x0), L("cm, A0"), R(bm::a0), L("mrad")});
  b.row({L("YB: mode"), I(bm::yb_mode)});
  b.row({L("   Ymax"), R(bm::y_max), L("cm, Bmax"), R(bm::b_max), L("mrad")});
  b.row({L("    rYB"), R(bm::yb_r), L(", Y0"), R(bm::y0), L("cm, B0"), R(bm::b0), L("mrad")});
  b.row({L("ET: mode"), I(bm::et_mode)});
  b.row({L("   Emax"), R(bm::e_max), L("%, Tmax"), R(bm::t_max), L("%")});
  b.row({L("    rET"), R(bm::et_r), L(", E0"), R(bm::et_e0), L("%, T0"), R(bm::et_t0), L("%")});
  out.push_back(b.d);

  builder c("coll", 50);
  namespace co = cols::coll;
  c.row({L("mode"), I(co::mode)});
  c.row({L("X0"), R(co::x0), L("cm, Y0"), R(co::y0), L("cm")});
  c.row({L("Xmax"), R(co::x_max), L("cm, Ymax"), R(co::y_max), L("cm")});
  c.row({L("radius"), R(co::radius)});
  out.push_back(c.d);

  builder s("slit", 100);
  s.row({L("Xmin"), R(cols::slit::x_min), L("cm, Xmax"), R(cols::slit::x_max), L("cm")});
  s.row({L("Ymin"), R(cols::slit::y_min), L("cm, Ymax"), R(cols::slit::y_max), L("cm")});
  out.push_back(s.d);

  builder br("br-slit", 50);
  namespace bs = cols::br_slit;
  br.row({L("A"), R(bs::a), L("amu, Z"), I(bs::z)});
  br.row({L("E"), R(bs::energy), L("MeV/u, dBrho/Brho"), R(bs::dbrho)});
  br.row({L("X0"), R(bs::x0), L("cm, Y0"), R(bs::y0), L("cm")});
  br.row({L("Xmax"), R(bs::x_max), L("cm, Ymax"), R(bs::y_max), L("cm")});
  br.row({L("A0"), R(bs::a0), L("mrad, B0"), R(bs::b0), L("mrad")});
  br.row({L("Amax"), R(bs::a_max), L("mrad, Bmax"), R(bs::b_max), L("mrad")});
  out.push_back(br.d);

  builder st("stop", 50);
  st.row({L("A"), R(cols::stop::a), L("amu, Z"), I(cols::stop::z)});
  out.push_back(st.d);

  builder r("rand", 50);
  namespace ra = cols::rand;
  r.row({L("sigmaX"), R(ra::sigma_x), L("cm, sigmaA"), R(ra::sigma_a), L("mrad")});
  r.row({L("sigmaY"), R(ra::sigma_y), L("cm, sigmaB"), R(ra::sigma_b), L("mrad")});
  r.row({L("sigmaE"), R(ra::sigma_e), L("MeV/u, sigmaT"), R(ra::sigma_t), L("us")});
  r.row({L("sigmaTOF"), R(ra::sigma_tof), L("us")});
  out.push_back(r.d);

  builder sh("shift", 70);
  namespace sf = cols::shift;
  sh.row({L("dX"), R(sf::dx), L("cm, dA"), R(sf::da), L("mrad")});
  sh.row({L("dY"), R(sf::dy), L("cm, dB"), R(sf::db), L("mrad")});
  sh.row({L("dZ"), R(sf::dz), L("cm, dTOF"), R(sf::dtof), L("us")});
  out.push_back(sh.d);
}

void single_value_types(std::vector<editor_desc>& out) {
  builder d("drift", 0);
  // The entry edits the common LENGTH cell directly, so the type needs neither a hook nor a fixed
  // text.
  d.row({L("length"), Len(COL_LENGTH), L("cm")});
  out.push_back(d.d);

  builder p("primary-beam", 0);
  p.row({L("option"), I(cols::primary_beam::option)});
  out.push_back(p.d);

  builder l("loop", 70);
  l.row({L("Number of loops"), max_len(I(cols::loop::count), 40)});
  out.push_back(l.d);

  builder r("randomize", 0);
  r.row({L("seed"), max_len(I(cols::randomize::seed), 40)});
  out.push_back(r.d);

  // The ending is only carried in the description; apply_setter does not look at it.
  builder c("cooler", 70, first_row::standard, setter_ending::stay);
  c.row({L("mode"), I(cols::cooler::mode)});
  c.row({L("energy"), R(cols::cooler::energy), L("MeV/u, sigma"), R(cols::cooler::sigma), L("%")});
  out.push_back(c.d);

  builder e("equilibrium_charge_states", 70, first_row::standard, setter_ending::stay);
  namespace eq = cols::equilibrium_charge_states;
  e.row({L("mode"), I(eq::mode)});
  e.row({L("param1="), R(eq::param1), L(", param2="), R(eq::param2)});
  out.push_back(e.d);
}

void histogram_and_read(std::vector<editor_desc>& out) {
  builder h1("hbook1", 70);
  namespace hb1 = cols::hbook1;
  h1.row({L("ID"), I(hb1::id), L(",#bin"), I(hb1::bins)});
  h1.row({L("xmin"), R(hb1::x_min), L(", xmax"), R(hb1::x_max)});
  out.push_back(h1.d);

  builder h2("hbook2", 70);
  namespace hb2 = cols::hbook2;
  h2.row({L("cID"), I(hb2::x_id), L(", #xbin"), I(hb2::x_bins)});
  h2.row({L("xmin"), R(hb2::x_min), L(", xmax"), R(hb2::x_max)});
  h2.row({L("yID"), I(hb2::y_id), L(", #ybin"), I(hb2::y_bins)});
  h2.row({L("ymin"), R(hb2::y_min), L(", ymax"), R(hb2::y_max)});
  out.push_back(h2.d);

  builder r("read", 0);
  namespace rd = cols::read;
  r.row({L("number of beams"), max_len(I(rd::beams), 40)});
  r.row({L("filename")});
  r.row({T(rd::file, 80, 300)});
  r.row({L("format"), max_len(I(rd::format), 40)});
  r.row({L("save point"), max_len(I(rd::save_point), 40)});
  r.row({L("fragment ID"), max_len(I(rd::fragment_id), 40)});
  r.row({L("ntuple ID"), max_len(I(rd::ntuple_id), 40)});
  out.push_back(r.d);
}

void material_and_decay(std::vector<editor_desc>& out) {
  builder g("drift-in-gas", 100);
  g.row({L("length"), Len(COL_LENGTH), L("cm")});
  namespace dg = cols::drift_in_gas;
  g.row({L("A"), R(dg::a), L("amu, Z"), I(dg::z)});
  g.row({L("thickness"), R(dg::thickness), L("mg/cm2")});
  g.row({L("Fkiwi"), R(dg::fkiwi), L("Fenstr"), R(dg::fenstr)});
  out.push_back(g.d);

  builder t("target", 50);
  namespace tg = cols::target;
  t.row({L("At"), R(tg::at), L("amu, Zt"), I(tg::zt)});
  t.row({L("density"), R(tg::density), L("mg/cm3, distribution"), I(tg::distribution)});
  t.row({L("Af"), R(tg::af), L(", Zf"), I(tg::zf)});
  t.row({L("thickness"), R(tg::thickness), L("mg/cm2")});
  t.row({L("Fklwi"), R(tg::fklwi), L(",Fenstr"), R(tg::fenstr)});
  t.row({L("Fgold"), R(tg::fgold), L(", Fwico"), R(tg::fwico)});
  t.row({L("Fkauf"), R(tg::fkauf), L(", Freac"), R(tg::freac)});
  t.row({L("E1"), R(tg::e1), L("MeV, E2"), R(tg::e2), L("MeV")});
  t.row({L("th_min"), R(tg::th_min), L("deg, th_max"), R(tg::th_max), L("deg")});
  // Written at every "set", so a length left in the row does not survive.
  t.fixed(COL_LENGTH, "0");
  out.push_back(t.d);

  builder rt("reaction-target", 70);
  namespace rg = cols::reaction_target;
  rt.row({L("At"), R(rg::at), L("amu, Zt"), I(rg::zt)});
  rt.row({L("density"), R(rg::density), L("mg/cm3, dist"), I(rg::distribution)});
  rt.row({L("Af"), R(rg::af), L("amu, Zf"), I(rg::zf), L(", ID"), I(rg::id)});
  rt.row({L("thickness"), R(rg::thickness), L("mg/cm2")});
  rt.row({L("Fklwi"), R(rg::fklwi), L(", Fenstr"), R(rg::fenstr)});
  rt.row({L("Fgold"), R(rg::fgold), L(", Fwico"), R(rg::fwico)});
  rt.row({L("Fkauf"), R(rg::fkauf), L(", Freac"), R(rg::freac)});
  rt.row({L("E1"), R(rg::e1), L("MeV, E2"), R(rg::e2), L("MeV")});
  rt.row({L("th_min"), R(rg::th_min), L("deg, th_max"), R(rg::th_max), L("deg")});
  rt.fixed(COL_LENGTH, "0");
  out.push_back(rt.d);

  // A wedge adds no length to the beam line: every other producer of its
  // LENGTH writes "0", and so does its setter.
  builder w("wedge", 70);
  namespace wg = cols::wedge;
  w.row({L("At"), R(wg::at), L("amu, Zt"), I(wg::zt)});
  w.row({L("density"), R(wg::density), L("mg/cm3")});
  w.row({L("thickness[mg/cm2]")});
  w.row({R(wg::thickness0), L("+"), R(wg::thickness1), L("*x+"), R(wg::thickness2), L("*X^2")});
  w.row({L("Fklwi"), R(wg::fklwi), L(", Fenstr"), R(wg::fenstr)});
  w.row({L("Fgold"), R(wg::fgold), L(", Fwico"), R(wg::fwico)});
  // Detached at 16: the thicknesses and factors before it end at 11 and the four inputs after it
  // take 12 to 15, so nothing collides. A further input in this type would run into 16.
  w.row({L("Fchstr"), at_slot(R(wg::fchstr), 16, true)});
  w.row({L("inhomogeneous wedge")});
  // modeu is stored as a real number here, but as an integer in matter.
  w.row({L("  modeu"), R(wg::mode_u), L(",thicku0"), R(wg::thick_u0)});
  w.row({L("  thicku1"), R(wg::thick_u1), L(",thicku2"), R(wg::thick_u2)});
  w.fixed(COL_LENGTH, "0");
  out.push_back(w.d);

  builder m("matter", 70);
  namespace mt = cols::matter;
  m.row({L("Am"), R(mt::am), L("amu, Zm"), I(mt::zm)});
  m.row({L("density"), R(mt::density), L("mg/cm3")});
  m.row({L("thickness"), R(mt::thickness), L("mg/cm2")});
  m.row({L("modeg"), I(mt::mode_g)});
  m.row({L("g1"), R(mt::g1), L(", g2"), R(mt::g2)});
  m.row({L("dx"), R(mt::dx), L("cm, dy"), R(mt::dy), L("cm")});
  m.row({L("angle"), R(mt::angle), L("degree")});
  m.row({L("Fklwi"), R(mt::fklwi), L(", Fenstr"), R(mt::fenstr)});
  // Same arrangement as in wedge: the inputs before it end at 13, those after it take 14 to 17,
  // and this one sits at 18.
  m.row({L("Fchstr"), at_slot(R(mt::fchstr), 18, true)});
  m.row({L("inhomogeneous matter")});
  m.row({L("modeu"), I(mt::mode_u), L(", thicku0"), R(mt::thick_u0)});
  m.row({L("thicku1"), R(mt::thick_u1), L(", thicku2"), R(mt::thick_u2)});
  // LENGTH has no entry here; the hook derives it from thickness and density.
  m.hook(matter_length);
  out.push_back(m.d);

  // Both types share the same columns and the same first rows, so their common inputs have equal
  // slots.
  for (const char* k : {"in-flight-decay", "decay-in-magnet"}) {
    namespace dc = cols::decay;
    builder d(k, 70);
    panel_item length = Len(dc::length);
    // One entry writes two cells with the same text. Reading goes through dc::length alone, so a
    // LENGTH changed elsewhere does not show in the panel.
    length.also_column = COL_LENGTH;
    d.row({L("length"), length, L("cm")});
    d.row({L("partcle: A"), R(dc::a), L("amu, Z"), I(dc::z)});
    d.row({L("decay mode"), I(dc::mode)});
    d.row({L("(1:alpha, 2:beta-, 3:EC, 4:beta+")});
    d.row({L(" 5:proton decay, 6:neutron decay)")});
    d.row({L("half life"), R(dc::half_life), L("ms")});
    d.row({L("(0: decay in the element)")});
    d.row({L("Q"), R(dc::q)});
    d.row({L("(0: calculate from the mass)")});
    d.row({L("turn when the decay occurs"), I(dc::turn)});
    d.row({L("(0: always, 1-n: the turn in loop)")});
    // Converted to a string because comparing k itself would compare pointers. The extra rows come
    // last, which keeps the common slots equal.
    if (std::string(k) == "decay-in-magnet") {
      d.row({L("MAGNET TYPE"), I(dc::magnet_type)});
      d.row({L("A_ref"), R(dc::a_ref), L("amu, Z_ref"), I(dc::z_ref)});
      d.row({L("E_ref"), R(dc::e_ref), L("MeV/u")});
      d.row({L("param1"), R(dc::param1), L(",param2"), R(dc::param2)});
    }
    out.push_back(d.d);
  }
}

void long_lists(std::vector<editor_desc>& out) {
  builder f("fragment", 50);
  namespace fr = cols::fragment;
  f.row({L("mode"), I(fr::mode), L("# of prm"), I(fr::count)});
  // List inputs count from 10 on their own: Zk is at 10 + 2(k - 1) and Ak one further. The file
  // entry after the list continues the other count, at 4 after mode 2 and count 3.
  for (int k = 1; k <= fr::pairs; ++k)
    f.list_row({L(fmt("Z%d", k)), I(fr::z(k)), L(fmt(", A%d", k)), R(fr::a(k)), L("amu")});
  f.row({L("When a fragment list(Z,A) is specified by a file,")});
  f.row({L("please enter the name of the file.")});
  f.row({T(fr::file, 20)});
  out.push_back(f.d);

  builder t("table", 70);
  namespace tb = cols::table;
  t.row({L("number of table entry"), I(tb::count)});
  // Slots as in fragment: the pairs start at 10 and leave the count of the ordinary inputs alone.
  for (int k = 1; k <= tb::entries; ++k)
    t.list_row({L(fmt("ev%d", k)), I(tb::ev(k)), L(fmt("element%d", k)), I(tb::element(k))});
  out.push_back(t.d);

  builder c("charge-states", 70);
  namespace cs = cols::charge_states;
  // Only upper limits are set: a larger number is stored as cs::values or 100, and a negative one
  // is kept.
  c.row({L("Number of charge states"), limited(I(cs::count), std::nullopt, cs::values), L("offset"),
         limited(I(cs::offset), std::nullopt, 100)});
  // Two values to a row, so cs::values must be even, or the last row would ask for a column past
  // the list.
  for (int k = 0; k < cs::values; k += 2)
    c.list_row({L(fmt("%2de", k)), R(cs::value(k)), L(fmt("%2de", k + 1)), R(cs::value(k + 1))});
  c.row({L("When a charge-states list is specified by a file,")});
  c.row({L("please enter the name of the file.")});
  c.row({T(cs::file, 20, -1)});
  c.row({L("line"), natural(I(cs::line))});
  out.push_back(c.d);

  builder x("cross-section", 70);
  namespace xs = cols::cross_section;
  // The first radio has no chars, so a mode cell not starting with "1" or "2" shows "read from
  // sigma1.cs".
  const int source = x.group(xs::mode, radio_match::first_char, 0);
  x.row({L("mode")});
  x.row({Radio("read from sigma1.cs", source, "0")});
  x.row({Radio("read from a file", source, "1", "1")});
  x.row({Radio("set by parameters", source, "2", "2")});
  x.row({L("filename:")});
  x.row({T(xs::file, 20)});
  // Clamped on both sides, so the stored count cannot exceed the triples listed below.
  x.row({L("number of xsection"), limited(I(xs::count), 0, xs::triples)});
  // A is rounded to a whole number, so 12.6 is stored as 13, while sigma stays real.
  for (int k = 1; k <= xs::triples; ++k)
    x.list_row({L(fmt("%02d:Z", k)), I(xs::z(k)), L(", A"), E(xs::a(k), F::rounded), L(", sigma"),
                R(xs::sigma(k)), L("mb")});
  out.push_back(x.d);

  builder cl("call", 70);
  cl.row({L("library")});
  namespace ca = cols::call;
  cl.row({T(ca::library, 80)});
  cl.row({L("name")});
  cl.row({T(ca::name, 40)});
  // Three parameters to a row, so ca::params must be a multiple of three. They are ordinary rows,
  // not list rows: parameter p gets slot 4 + p, after library and name.
  for (int p = 0; p < ca::params; p += 3)
    cl.row({L(fmt("p%d", p)), max_len(R(ca::param(p)), 80), L(fmt("p%d", p + 1)),
            max_len(R(ca::param(p + 1)), 80), L(fmt("p%d", p + 2)),
            max_len(R(ca::param(p + 2)), 80)});
  cl.row({L("option")});
  cl.row({T(ca::option, 40)});
  out.push_back(cl.d);
}

// The order of these calls matters only for a keyword given twice: emplace keeps the first.
std::map<std::string, editor_desc> all_descriptions() {
  std::vector<editor_desc> v;
  header_and_comments(v);
  markers(v);
  option_velto_epax(v);
  matrix_types(v);
  beam_types(v);
  single_value_types(v);
  histogram_and_read(v);
  material_and_decay(v);
  long_lists(v);
  std::map<std::string, editor_desc> m;
  // The map's pair builds its key before the description is moved, so d.keyword is still intact
  // when it is copied.
  for (editor_desc& d : v) m.emplace(d.keyword, std::move(d));
  return m;
}

}  // namespace

// Returns the position in items of the first entry on the column, or -1. Checks and radios on that
// column are passed over.
int editor_desc::entry_for_column(int column) const {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == item_kind::entry && items[i].column == column) return static_cast<int>(i);
  return -1;
}

const editor_desc* editor_for_keyword(const std::string& keyword) {
  // Built at the first call and never changed afterwards, so the returned pointers stay valid
  // until the program ends. An unknown keyword gives nullptr.
  static const std::map<std::string, editor_desc> all = all_descriptions();
  const auto it = all.find(keyword);
  return it == all.end() ? nullptr : &it->second;
}

// Returns the position of the chosen radio within its group, not its index in items and not its
// code. cell may be null. The group index is not checked.
int radio_choice(const editor_desc& d, int group, const char* cell) {
  const radio_group& g = d.groups[group];
  int index = 0;
  for (const panel_item& i : d.items) {
    if (i.kind != item_kind::radio || i.group != group) continue;
    bool hit;
    // By first character, a null or empty cell matches nothing and ends at the fallback. By
    // integer value, a null cell is read as empty text, and "02" matches the code "2".
    if (g.match == radio_match::first_char)
      hit = cell && cell[0] && !i.chars.empty() && i.chars.find(cell[0]) != std::string::npos;
    else
      hit = leading_integer(cell ? cell : "") == leading_integer(i.code);
    // The first match wins, so the order of the radios decides if two accept the same cell.
    if (hit) return index;
    ++index;
  }
  // A fallback beyond the last radio would leave the whole group unselected.
  return g.fallback;
}

panel_state initial_state(const editor_desc& d, const row_table& t, int row) {
  panel_state s;
  s.name = cell_or_empty(t, row, COL_NAME);
  s.enable = row_enabled(t, row);
  // One input for each item, labels included, so that index k means the same in both lists.
  s.items.resize(d.items.size());
  // Counts the radios seen so far in each group, in the order radio_choice counts them, so at most
  // one radio per group becomes active.
  std::vector<int> next_in_group(d.groups.size(), 0);
  for (std::size_t k = 0; k < d.items.size(); ++k) {
    const panel_item& i = d.items[k];
    panel_input& in = s.items[k];
    switch (i.kind) {
      case item_kind::entry:
        in.text = cell_or_empty(t, row, i.column);
        break;
      case item_kind::check: {
        const char* c = t.text(row, i.column);
        // Only the first character counts; a null cell reads as off.
        in.active = c && c[0] == i.on_char;
        break;
      }
      case item_kind::radio: {
        const int choice = radio_choice(d, i.group, t.text(row, d.groups[i.group].column));
        in.active = next_in_group[i.group]++ == choice;
        break;
      }
      // Labels and the set button keep an empty input as a placeholder.
      default:
        break;
    }
  }
  return s;
}

void apply_setter(const editor_desc& d, const panel_state& s, row_table& t, int row,
                  std::string& matrix_dir) {
  // The writing order is name and enable, then the inputs, the fixed texts and the hook; where two
  // write the same cell, the later one stays. For first_row::none the state's name is not used.
  if (d.first != first_row::none) t.set_text(row, COL_NAME, s.name);
  if (d.first == first_row::standard) t.set_text(row, COL_ENABLE, s.enable ? "yes" : "no");
  if (d.first == first_row::comment) t.set_text(row, COL_ENABLE, "no");
  // Bounded by both lists: if the state is shorter, the cells of the remaining items keep their
  // text.
  for (std::size_t k = 0; k < d.items.size() && k < s.items.size(); ++k) {
    const panel_item& i = d.items[k];
    const panel_input& in = s.items[k];
    switch (i.kind) {
      case item_kind::entry: {
        // Formatted once, so the second column cannot differ from the first.
        const std::string v = format_cell(i.format, in.text, i.limits);
        t.set_text(row, i.column, v);
        if (i.also_column >= 0) t.set_text(row, i.also_column, v);
        break;
      }
      case item_kind::check:
        t.set_text(row, i.column, in.active ? i.on_text : i.off_text);
        break;
      case item_kind::radio:
        // Inactive radios write nothing. If no radio of a group is active, the cell keeps its old
        // value.
        if (in.active) t.set_text(row, d.groups[i.group].column, i.code);
        break;
      default:
        break;
    }
  }
  for (const auto& [column, text] : d.fixed) t.set_text(row, column, text);
  // Runs last because it may replace a cell written above, as the matter's LENGTH, and it may
  // change matrix_dir for later rows.
  if (d.after_write) d.after_write(t, row, d, s, matrix_dir);
}

// Gives each row a box slot and each item an input or label slot, in parallel to d.rows and
// d.items. Ordinary and list parts have separate counters, so a long list does not shift the
// inputs after it.
panel_slots assign_slots(const editor_desc& d) {
  panel_slots out;
  const bool own_first = d.first != first_row::none;
  // The common first row, where there is one, occupies box 0. Boxes inside the list start at 10.
  int next_box = own_first ? 1 : 0, next_list_box = 10;
  for (const panel_row& r : d.rows) {
    int slot = -1;
    if (r.place == row_place::box) {
      slot = next_box++;
    } else if (r.place == row_place::list) {
      // The first list row reserves two box numbers for the list as a whole; later list rows reuse
      // it. In fragment the first row is box 1, the list takes 2 and 3, its rows are 10, 11 and
      // up, and the next ordinary row is 4.
      if (out.list_box_slot < 0) {
        out.list_box_slot = next_box;
        next_box += 2;
      }
      slot = next_list_box++;
    }
    // Rows placed directly on the panel have no box and keep -1.
    out.row_slot.push_back(slot);
  }
  // With a common first row, input slots 0 and 1 and label slots up to 2 are left to it. Without
  // one, inputs start at 0 but labels at 1.
  int next_p = own_first ? 2 : 0, next_list_p = 10, next_l = own_first ? 3 : 1;
  for (const panel_item& i : d.items) {
    int slot = -1;
    // Labels share one counter, inside the list or not.
    if (i.kind == item_kind::label || i.kind == item_kind::set_button) {
      slot = next_l++;
    } else {
      // A reference, so that a given slot moves the counter of the item's own kind of row.
      int& counter = d.rows[i.row].place == row_place::list ? next_list_p : next_p;
      if (i.slot >= 0) {
        slot = i.slot;
        // A detached item leaves the counter as it is, and the next input takes the number this
        // one would have had.
        if (!i.detached) counter = slot + 1;
      } else {
        slot = counter++;
      }
    }
    out.item_slot.push_back(slot);
  }
  return out;
}
