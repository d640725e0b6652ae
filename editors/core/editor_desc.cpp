#include "editors/core/editor_desc.h"

#include <cctype>
#include <cstdio>
#include <map>

#include "ground/text/display_text.h"
#include "ground/document/settings.h"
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

panel_item C(std::string label, int column) {
  panel_item i;
  i.kind = item_kind::check;
  i.text = std::move(label);
  i.column = column;
  return i;
}

panel_item Radio(std::string label, int group, std::string code, std::string chars = "") {
  panel_item i;
  i.kind = item_kind::radio;
  i.text = std::move(label);
  i.group = group;
  i.code = std::move(code);
  i.chars = std::move(chars);
  return i;
}

panel_item SetButton() {
  panel_item i;
  i.kind = item_kind::set_button;
  i.text = "set";
  return i;
}

panel_item at_slot(panel_item i, int slot, bool detached = false) {
  i.slot = slot;
  i.detached = detached;
  return i;
}
panel_item limited(panel_item i, std::optional<int> min, std::optional<int> max) {
  i.limits = {min, max};
  return i;
}
panel_item natural(panel_item i) {
  i.width = 0;
  return i;
}
panel_item max_len(panel_item i, int n) {
  i.max_length = n;
  return i;
}

std::string fmt(const char* f, int v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

struct builder {
  editor_desc d;
  builder(const std::string& keyword, int width, first_row first = first_row::standard,
          setter_ending ending = setter_ending::standard) {
    d.keyword = keyword;
    const int t = element_type_index(keyword.c_str());
    d.title = t >= 0 ? element_types()[t].title : keyword;
    d.entry_width = width;
    d.first = first;
    d.ending = ending;
  }
  builder& row(std::vector<panel_item> items, row_place place = row_place::box) {
    d.rows.push_back({place});
    const int r = static_cast<int>(d.rows.size()) - 1;
    for (panel_item& i : items) {
      i.row = r;
      d.items.push_back(std::move(i));
    }
    return *this;
  }
  builder& list_row(std::vector<panel_item> items) { return row(std::move(items), row_place::list); }
  int group(int column, radio_match m, int fallback) {
    d.groups.push_back({column, m, fallback});
    return static_cast<int>(d.groups.size()) - 1;
  }
  builder& fixed(int column, const char* text) {
    d.fixed.emplace_back(column, text);
    return *this;
  }
  builder& hook(setter_hook h) {
    d.after_write = h;
    return *this;
  }
};

// ---- per-type hooks ----

std::string entry_text_for(const editor_desc& d, const panel_state& s, int column) {
  const int i = d.entry_for_column(column);
  return i >= 0 && i < static_cast<int>(s.items.size()) ? s.items[i].text : std::string();
}

// The matter's LENGTH is its thickness (mg/cm2) over its density (mg/cm3).
void matter_length(row_table& t, int row, const editor_desc& d, const panel_state& s) {
  const double thickness = leading_real(entry_text_for(d, s, 12));
  const double density = leading_real(entry_text_for(d, s, 25));
  t.set_text(row, COL_LENGTH, density > 0.001 ? format_length(thickness / density) : "0");
}

// A matrix row's LENGTH comes from its transfer-matrix file; a file that does
// not read leaves it as it was.
void matrix_length(row_table& t, int row, const editor_desc& d, const panel_state& s) {
  const auto len = matrix_file_length(matrix_dirname, entry_text_for(d, s, COL_RES1));
  if (len) t.set_text(row, COL_LENGTH, format_length(*len));
}

// A matrix-directory row sets the prefix of later matrix files: the first
// word of its entry, whatever the row's state or place.
void matrix_directory(row_table&, int, const editor_desc& d, const panel_state& s) {
  const std::string w = first_word(entry_text_for(d, s, COL_RES1));
  if (!w.empty()) matrix_dirname = clip_text(w);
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
  for (const char* k : {"end", "save", "expected-value", "reset", "endloop", "focus"})
    out.push_back(builder(k, 0).d);
}

void header_and_comments(std::vector<editor_desc>& out) {
  builder h("KOLVAR", 0, first_row::none);
  h.row({L("comment")});
  h.row({T(COL_NAME, 80)}, row_place::panel);
  h.row({SetButton()});
  out.push_back(h.d);

  builder c("*", 0, first_row::comment, setter_ending::none);
  for (int k = 0; k < 10; ++k) c.row({T(10 + k, 80)}, row_place::panel);
  out.push_back(c.d);
  out.push_back(builder("/*", 0, first_row::comment, setter_ending::none).d);
  out.push_back(builder("*/", 0, first_row::comment, setter_ending::none).d);
}

void option_velto_epax(std::vector<editor_desc>& out) {
  builder o("option", 0);
  const int listmode = o.group(12, radio_match::first_char, 2);
  const int order = o.group(16, radio_match::integer_value, 0);
  o.row({C("pmatrix", 10), C("pcoll", 11)});
  o.row({L("listmode")});
  o.row({Radio("CWN", listmode, "1", "16"), Radio("RWN", listmode, "2", "2"),
         Radio("NONE", listmode, "-1", "3-")});
  o.row({Radio("ASCII", listmode, "4", "4"), Radio("GZASCII", listmode, "5", "5")});
  o.row({});
  o.row({at_slot(C("electric", 13), 10), C("debug", 14), C("clist", 15)});
  o.row({L("Calculation order of matrix")});
  o.row({Radio("as written in the matrix cards", order, "0")});
  o.row({Radio("1st,", order, "1"), Radio("2nd,", order, "2"), Radio("3rd,", order, "3"),
         Radio("4th,", order, "4"), Radio("5th order", order, "5")});
  out.push_back(o.d);

  builder v("velto", 0);
  const int version = v.group(10, radio_match::first_char, 0);
  const int spline = v.group(11, radio_match::first_char, 1);
  v.row({L("VELTO version")});
  v.row({Radio("VELTO-1.0", version, "1")});
  v.row({L("VELTO spline files")});
  v.row({Radio("ASCII SPLINE FILES", spline, "0", "0")});
  v.row({Radio("GZIPED SPLINE FILES", spline, "1")});
  out.push_back(v.d);

  builder e("epax", 70);
  const int ver = e.group(10, radio_match::first_char, 0);
  e.row({L("EPAX verion")});
  e.row({Radio("EPAX-1", ver, "0")});
  e.row({Radio("EPAX-2", ver, "1", "1")});
  e.row({Radio("EPAX-3", ver, "2", "2")});
  e.row({});
  e.row({});
  e.row({L("EPAX1 parameter")});
  e.row({L("normalization"), R(11)});
  e.row({L("u for Aproj>33 and Zfrag<Zprob"), R(12)});
  e.row({L("u for Aproj<=33 or Zfrag>=Zproj"), R(13)});
  out.push_back(e.d);
}

void matrix_types(std::vector<editor_desc>& out) {
  builder m("matrix", 100);
  const int sec = m.group(10, radio_match::integer_value, kSections);
  m.row({L("filename")});
  m.row({T(COL_RES1, 80, 290)});
  for (int r = 0; r < kSections / 3; ++r) {
    std::vector<panel_item> row;
    for (int k = 3 * r; k < 3 * r + 3; ++k) {
      panel_item b = Radio("", sec, std::to_string(k));
      b.section = k;
      row.push_back(k == 0 ? at_slot(b, 10) : b);
    }
    m.row(row);
  }
  m.row({Radio("other", sec, "-1")});
  m.row({L("order1"), at_slot(R(11), 3), L("order2"), R(12)});
  m.row({L("If \"others is selected, field value is")});
  m.row({L(" calculated from following parameters")});
  m.row({L("A"), R(13), L("amu, Z"), I(14)});
  m.row({L("E"), R(15), L("MeV/u")});
  m.hook(matrix_length);
  out.push_back(m.d);

  builder f("matrixfile", 0);
  f.row({L("directory name")});
  f.row({T(COL_RES1, 80)}, row_place::panel);
  f.hook(matrix_directory);
  out.push_back(f.d);
}

void beam_types(std::vector<editor_desc>& out) {
  builder b("beam", 50);
  b.row({L("Number of incident particles"), I(10)});
  b.row({L("   Energy"), R(11), L("MeV/u, T0"), R(12), L("us")});
  b.row({L("   A"), R(13), L("amu, Z"), I(14), L(", electrons"), I(15)});
  b.row({L("XA: mode"), I(16)});
  b.row({L("   Xmax"), R(17), L("cm, Amax"), R(18), L("mrad")});
  b.row({L("   rXA"), R(19), L(", X0"), R(20), L("cm, A0"), R(21), L("mrad")});
  b.row({L("YB: mode"), I(22)});
  b.row({L("   Ymax"), R(23), L("cm, Bmax"), R(24), L("mrad")});
  b.row({L("    rYB"), R(25), L(", Y0"), R(26), L("cm, B0"), R(27), L("mrad")});
  b.row({L("ET: mode"), I(28)});
  b.row({L("   Emax"), R(29), L("%, Tmax"), R(30), L("%")});
  b.row({L("    rET"), R(31), L(", E0"), R(32), L("%, T0"), R(33), L("%")});
  out.push_back(b.d);

  builder c("coll", 50);
  c.row({L("mode"), I(10)});
  c.row({L("X0"), R(11), L("cm, Y0"), R(12), L("cm")});
  c.row({L("Xmax"), R(13), L("cm, Ymax"), R(14), L("cm")});
  c.row({L("radius"), R(15)});
  out.push_back(c.d);

  builder s("slit", 100);
  s.row({L("Xmin"), R(10), L("cm, Xmax"), R(11), L("cm")});
  s.row({L("Ymin"), R(12), L("cm, Ymax"), R(13), L("cm")});
  out.push_back(s.d);

  builder br("br-slit", 50);
  br.row({L("A"), R(10), L("amu, Z"), I(11)});
  br.row({L("E"), R(12), L("MeV/u, dBrho/Brho"), R(13)});
  br.row({L("X0"), R(14), L("cm, Y0"), R(15), L("cm")});
  br.row({L("Xmax"), R(16), L("cm, Ymax"), R(17), L("cm")});
  br.row({L("A0"), R(18), L("mrad, B0"), R(19), L("mrad")});
  br.row({L("Amax"), R(20), L("mrad, Bmax"), R(21), L("mrad")});
  out.push_back(br.d);

  builder st("stop", 50);
  st.row({L("A"), R(10), L("amu, Z"), I(11)});
  out.push_back(st.d);

  builder r("rand", 50);
  r.row({L("sigmaX"), R(10), L("cm, sigmaA"), R(11), L("mrad")});
  r.row({L("sigmaY"), R(12), L("cm, sigmaB"), R(13), L("mrad")});
  r.row({L("sigmaE"), R(14), L("MeV/u, sigmaT"), R(15), L("us")});
  r.row({L("sigmaTOF"), R(16), L("us")});
  out.push_back(r.d);

  builder sh("shift", 70);
  sh.row({L("dX"), R(10), L("cm, dA"), R(11), L("mrad")});
  sh.row({L("dY"), R(12), L("cm, dB"), R(13), L("mrad")});
  sh.row({L("dZ"), R(14), L("cm, dTOF"), R(15), L("us")});
  out.push_back(sh.d);
}

void single_value_types(std::vector<editor_desc>& out) {
  builder d("drift", 0);
  d.row({L("length"), Len(COL_LENGTH), L("cm")});
  out.push_back(d.d);

  builder p("primary-beam", 0);
  p.row({L("option"), I(10)});
  out.push_back(p.d);

  builder l("loop", 70);
  l.row({L("Number of loops"), max_len(I(10), 40)});
  out.push_back(l.d);

  builder r("randomize", 0);
  r.row({L("seed"), max_len(I(10), 40)});
  out.push_back(r.d);

  builder c("cooler", 70, first_row::standard, setter_ending::stay);
  c.row({L("mode"), I(10)});
  c.row({L("energy"), R(11), L("MeV/u, sigma"), R(12), L("%")});
  out.push_back(c.d);

  builder e("equilibrium_charge_states", 70, first_row::standard, setter_ending::stay);
  e.row({L("mode"), I(10)});
  e.row({L("param1="), R(11), L(", param2="), R(12)});
  out.push_back(e.d);
}

void histogram_and_read(std::vector<editor_desc>& out) {
  builder h1("hbook1", 70);
  h1.row({L("ID"), I(10), L(",#bin"), I(11)});
  h1.row({L("xmin"), R(12), L(", xmax"), R(13)});
  out.push_back(h1.d);

  builder h2("hbook2", 70);
  h2.row({L("cID"), I(10), L(", #xbin"), I(11)});
  h2.row({L("xmin"), R(12), L(", xmax"), R(13)});
  h2.row({L("yID"), I(14), L(", #ybin"), I(15)});
  h2.row({L("ymin"), R(16), L(", ymax"), R(17)});
  out.push_back(h2.d);

  builder r("read", 0);
  r.row({L("number of beams"), max_len(I(10), 40)});
  r.row({L("filename")});
  r.row({T(COL_RES1, 80, 300)});
  r.row({L("format"), max_len(I(11), 40)});
  r.row({L("save point"), max_len(I(12), 40)});
  r.row({L("fragment ID"), max_len(I(13), 40)});
  r.row({L("ntuple ID"), max_len(I(14), 40)});
  out.push_back(r.d);
}

void material_and_decay(std::vector<editor_desc>& out) {
  builder g("drift-in-gas", 100);
  g.row({L("length"), Len(COL_LENGTH), L("cm")});
  g.row({L("A"), R(10), L("amu, Z"), I(11)});
  g.row({L("thickness"), R(12), L("mg/cm2")});
  g.row({L("Fkiwi"), R(13), L("Fenstr"), R(14)});
  out.push_back(g.d);

  builder t("target", 50);
  t.row({L("At"), R(10), L("amu, Zt"), I(11)});
  t.row({L("density"), R(22), L("mg/cm3, distribution"), I(13)});
  t.row({L("Af"), R(14), L(", Zf"), I(15)});
  t.row({L("thickness"), R(12), L("mg/cm2")});
  t.row({L("Fklwi"), R(16), L(",Fenstr"), R(17)});
  t.row({L("Fgold"), R(18), L(", Fwico"), R(19)});
  t.row({L("Fkauf"), R(20), L(", Freac"), R(21)});
  t.row({L("E1"), R(23), L("MeV, E2"), R(24), L("MeV")});
  t.row({L("th_min"), R(25), L("deg, th_max"), R(26), L("deg")});
  t.fixed(COL_LENGTH, "0");
  out.push_back(t.d);

  builder rt("reaction-target", 70);
  rt.row({L("At"), R(10), L("amu, Zt"), I(11)});
  rt.row({L("density"), R(23), L("mg/cm3, dist"), I(13)});
  rt.row({L("Af"), R(14), L("amu, Zf"), I(15), L(", ID"), I(16)});
  rt.row({L("thickness"), R(12), L("mg/cm2")});
  rt.row({L("Fklwi"), R(17), L(", Fenstr"), R(18)});
  rt.row({L("Fgold"), R(19), L(", Fwico"), R(20)});
  rt.row({L("Fkauf"), R(21), L(", Freac"), R(22)});
  rt.row({L("E1"), R(24), L("MeV, E2"), R(25), L("MeV")});
  rt.row({L("th_min"), R(26), L("deg, th_max"), R(27), L("deg")});
  rt.fixed(COL_LENGTH, "0");
  out.push_back(rt.d);

  // A wedge adds no length to the beam line: every other producer of its
  // LENGTH writes "0", and so does its setter.
  builder w("wedge", 70);
  w.row({L("At"), R(10), L("amu, Zt"), I(11)});
  w.row({L("density"), R(23), L("mg/cm3")});
  w.row({L("thickness[mg/cm2]")});
  w.row({R(12), L("+"), R(13), L("*x+"), R(14), L("*X^2")});
  w.row({L("Fklwi"), R(15), L(", Fenstr"), R(16)});
  w.row({L("Fgold"), R(17), L(", Fwico"), R(18)});
  w.row({L("Fchstr"), at_slot(R(24), 16, true)});
  w.row({L("inhomogeneous wedge")});
  w.row({L("  modeu"), R(19), L(",thicku0"), R(20)});
  w.row({L("  thicku1"), R(21), L(",thicku2"), R(22)});
  w.fixed(COL_LENGTH, "0");
  out.push_back(w.d);

  builder m("matter", 70);
  m.row({L("Am"), R(10), L("amu, Zm"), I(11)});
  m.row({L("density"), R(25), L("mg/cm3")});
  m.row({L("thickness"), R(12), L("mg/cm2")});
  m.row({L("modeg"), I(13)});
  m.row({L("g1"), R(14), L(", g2"), R(15)});
  m.row({L("dx"), R(16), L("cm, dy"), R(17), L("cm")});
  m.row({L("angle"), R(18), L("degree")});
  m.row({L("Fklwi"), R(19), L(", Fenstr"), R(20)});
  m.row({L("Fchstr"), at_slot(R(26), 18, true)});
  m.row({L("inhomogeneous matter")});
  m.row({L("modeu"), I(21), L(", thicku0"), R(22)});
  m.row({L("thicku1"), R(23), L(", thicku2"), R(24)});
  m.hook(matter_length);
  out.push_back(m.d);

  for (const char* k : {"in-flight-decay", "decay-in-magnet"}) {
    builder d(k, 70);
    panel_item length = Len(10);
    length.also_column = COL_LENGTH;
    d.row({L("length"), length, L("cm")});
    d.row({L("partcle: A"), R(11), L("amu, Z"), I(12)});
    d.row({L("decay mode"), I(13)});
    d.row({L("(1:alpha, 2:beta-, 3:EC, 4:beta+")});
    d.row({L(" 5:proton decay, 6:neutron decay)")});
    d.row({L("half life"), R(14), L("ms")});
    d.row({L("(0: decay in the element)")});
    d.row({L("Q"), R(15)});
    d.row({L("(0: calculate from the mass)")});
    d.row({L("turn when the decay occurs"), I(16)});
    d.row({L("(0: always, 1-n: the turn in loop)")});
    if (std::string(k) == "decay-in-magnet") {
      d.row({L("MAGNET TYPE"), I(17)});
      d.row({L("A_ref"), R(18), L("amu, Z_ref"), I(19)});
      d.row({L("E_ref"), R(20), L("MeV/u")});
      d.row({L("param1"), R(21), L(",param2"), R(22)});
    }
    out.push_back(d.d);
  }
}

void long_lists(std::vector<editor_desc>& out) {
  builder f("fragment", 50);
  f.row({L("mode"), I(10), L("# of prm"), I(11)});
  for (int k = 1; k <= 19; ++k)
    f.list_row({L(fmt("Z%d", k)), I(10 + 2 * k), L(fmt(", A%d", k)), R(11 + 2 * k), L("amu")});
  f.row({L("When a fragment list(Z,A) is specified by a file,")});
  f.row({L("please enter the name of the file.")});
  f.row({T(COL_RES1, 20)});
  out.push_back(f.d);

  builder t("table", 70);
  t.row({L("number of table entry"), I(10)});
  for (int k = 1; k <= 19; ++k)
    t.list_row({L(fmt("ev%d", k)), I(9 + 2 * k), L(fmt("element%d", k)), I(10 + 2 * k)});
  out.push_back(t.d);

  builder c("charge-states", 70);
  c.row({L("Number of charge states"), limited(I(10), std::nullopt, 38), L("offset"),
         limited(I(COL_RES3), std::nullopt, 100)});
  for (int k = 1; k <= 19; ++k)
    c.list_row({L(fmt("%2de", 2 * k - 2)), R(9 + 2 * k), L(fmt("%2de", 2 * k - 1)), R(10 + 2 * k)});
  c.row({L("When a charge-states list is specified by a file,")});
  c.row({L("please enter the name of the file.")});
  c.row({T(COL_RES1, 20, -1)});
  c.row({L("line"), natural(I(COL_RES2))});
  out.push_back(c.d);

  builder x("cross-section", 70);
  const int source = x.group(10, radio_match::first_char, 0);
  x.row({L("mode")});
  x.row({Radio("read from sigma1.cs", source, "0")});
  x.row({Radio("read from a file", source, "1", "1")});
  x.row({Radio("set by parameters", source, "2", "2")});
  x.row({L("filename:")});
  x.row({T(COL_RES1, 20)});
  x.row({L("number of xsection"), limited(I(11), 0, 12)});
  for (int k = 1; k <= 12; ++k)
    x.list_row({L(fmt("%02d:Z", k)), I(9 + 3 * k), L(", A"), E(10 + 3 * k, F::rounded),
                L(", sigma"), R(11 + 3 * k), L("mb")});
  out.push_back(x.d);

  builder cl("call", 70);
  cl.row({L("library")});
  cl.row({T(COL_RES1, 80)});
  cl.row({L("name")});
  cl.row({T(COL_RES2, 40)});
  for (int r = 0; r < 5; ++r)
    cl.row({L(fmt("p%d", 3 * r)), max_len(R(10 + 3 * r), 80), L(fmt("p%d", 3 * r + 1)),
            max_len(R(11 + 3 * r), 80), L(fmt("p%d", 3 * r + 2)), max_len(R(12 + 3 * r), 80)});
  cl.row({L("option")});
  cl.row({T(COL_RES3, 40)});
  out.push_back(cl.d);
}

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
  for (editor_desc& d : v) m.emplace(d.keyword, std::move(d));
  return m;
}

}  // namespace

int editor_desc::entry_for_column(int column) const {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == item_kind::entry && items[i].column == column) return static_cast<int>(i);
  return -1;
}

const editor_desc* editor_for_keyword(const std::string& keyword) {
  static const std::map<std::string, editor_desc> all = all_descriptions();
  const auto it = all.find(keyword);
  return it == all.end() ? nullptr : &it->second;
}

int radio_choice(const editor_desc& d, int group, const char* cell) {
  const radio_group& g = d.groups[group];
  int index = 0;
  for (const panel_item& i : d.items) {
    if (i.kind != item_kind::radio || i.group != group) continue;
    bool hit;
    if (g.match == radio_match::first_char)
      hit = cell && cell[0] && !i.chars.empty() && i.chars.find(cell[0]) != std::string::npos;
    else
      hit = leading_integer(cell ? cell : "") == leading_integer(i.code);
    if (hit) return index;
    ++index;
  }
  return g.fallback;
}

panel_state initial_state(const editor_desc& d, const row_table& t, int row) {
  panel_state s;
  s.name = cell_or_empty(t, row, COL_NAME);
  s.enable = row_enabled(t, row);
  s.items.resize(d.items.size());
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
        in.active = c && c[0] == i.on_char;
        break;
      }
      case item_kind::radio: {
        const int choice = radio_choice(d, i.group, t.text(row, d.groups[i.group].column));
        in.active = next_in_group[i.group]++ == choice;
        break;
      }
      default:
        break;
    }
  }
  return s;
}

void keep_untouched_texts(panel_state& typed, const panel_state& opened) {
  typed.name = kept_unless_edited(typed.name, opened.name);
  for (std::size_t k = 0; k < typed.items.size() && k < opened.items.size(); ++k)
    typed.items[k].text = kept_unless_edited(typed.items[k].text, opened.items[k].text);
}

void apply_setter(const editor_desc& d, const panel_state& s, row_table& t, int row) {
  if (d.first != first_row::none) t.set_text(row, COL_NAME, s.name);
  if (d.first == first_row::standard) t.set_text(row, COL_ENABLE, s.enable ? "yes" : "no");
  if (d.first == first_row::comment) t.set_text(row, COL_ENABLE, "no");
  for (std::size_t k = 0; k < d.items.size() && k < s.items.size(); ++k) {
    const panel_item& i = d.items[k];
    const panel_input& in = s.items[k];
    switch (i.kind) {
      case item_kind::entry: {
        const std::string v = format_cell(i.format, in.text, i.limits);
        t.set_text(row, i.column, v);
        if (i.also_column >= 0) t.set_text(row, i.also_column, v);
        break;
      }
      case item_kind::check:
        t.set_text(row, i.column, in.active ? i.on_text : i.off_text);
        break;
      case item_kind::radio:
        if (in.active) t.set_text(row, d.groups[i.group].column, i.code);
        break;
      default:
        break;
    }
  }
  for (const auto& [column, text] : d.fixed) t.set_text(row, column, text);
  if (d.after_write) d.after_write(t, row, d, s);
}

panel_slots assign_slots(const editor_desc& d) {
  panel_slots out;
  const bool own_first = d.first != first_row::none;
  int next_box = own_first ? 1 : 0, next_list_box = 10;
  for (const panel_row& r : d.rows) {
    int slot = -1;
    if (r.place == row_place::box) {
      slot = next_box++;
    } else if (r.place == row_place::list) {
      if (out.list_box_slot < 0) {
        out.list_box_slot = next_box;
        next_box += 2;
      }
      slot = next_list_box++;
    }
    out.row_slot.push_back(slot);
  }
  int next_p = own_first ? 2 : 0, next_list_p = 10, next_l = own_first ? 3 : 1;
  for (const panel_item& i : d.items) {
    int slot = -1;
    if (i.kind == item_kind::label || i.kind == item_kind::set_button) {
      slot = next_l++;
    } else {
      int& counter = d.rows[i.row].place == row_place::list ? next_list_p : next_p;
      if (i.slot >= 0) {
        slot = i.slot;
        if (!i.detached) counter = slot + 1;
      } else {
        slot = counter++;
      }
    }
    out.item_slot.push_back(slot);
  }
  return out;
}

std::string first_word(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  std::size_t j = i;
  while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
  return text.substr(i, j - i);
}
