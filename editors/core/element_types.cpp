/*
 * Holds the fixed tables of element types and insert commands, and builds the starting cells of a
 * new row from its keyword. The lookups are linear, case-sensitive keyword searches over the two
 * constant tables. default_row accepts only keywords found in the insert table; it lays down
 * general values for the whole row first and then overwrites them with the type's own cells. Those
 * own cells are built once, on first use, and only read afterwards, so a type's defaults are
 * changed in own_defaults and nowhere else.
 */
#include "editors/core/element_types.h"

#include <cstring>
#include <map>

#include "editors/core/element_columns.h"

namespace {

// The list macro is expanded with a row macro that stringizes the first argument, so that one
// needs no quotes in the list while keyword and title are used as given. The list must yield
// exactly kElementTypes rows: more would not compile, and fewer would leave zeroed entries at the
// end for the keyword search to run into.
const element_type kTypes[kElementTypes] = {
#define KOLVAR_TYPE_ROW(name, keyword, title) {#name, keyword, title},
    KOLVAR_ELEMENT_TYPES(KOLVAR_TYPE_ROW)
#undef KOLVAR_TYPE_ROW
};

using X = insert_extra;

// The first string is the key that insert_command_for matches, and it must equal the row keyword
// exactly. The two texts after it are separate values even though they mostly agree:
// in-flight-decay has "in-flight decay" and "in flight decay". A keyword without an entry here
// gets no default row, whatever own_defaults holds for it.
const std::vector<insert_command> kInserts = {
    {"velto", "velto", "velto", X::none},
    {"beam", "beam", "beam", X::none},
    {"br-slit", "brslit", "brslit", X::none},
    {"call", "call", "call", X::none},
    {"charge-states", "charge states", "charge states", X::none},
    {"coll", "coll", "coll", X::none},
    {"*", "comment", "comment", X::recolour},
    {"/*", "comment begin", "comment begin", X::recolour},
    {"*/", "comment end", "comment end", X::recolour},
    {"cooler", "cooler", "cooler", X::recolour},
    {"cross-section", "cross-section", "cross-section", X::none},
    {"decay-in-magnet", "decay in magnet", "decay in magnet", X::none},
    {"drift", "drift", "drift", X::none},
    {"drift-in-gas", "drift in gas", "drift in gas", X::none},
    {"end", "end", "end", X::recolour},
    {"endloop", "endloop", "endloop", X::none},
    {"epax", "epax", "epax", X::none},
    {"equilibrium_charge_states", "equilibrium_charge_states", "equilibrium_charge_states",
     X::recolour},
    {"expected-value", "expected value", "expected value", X::none},
    {"focus", "focus", "focus", X::recolour},
    {"fragment", "fragment", "fragment", X::none},
    {"hbook1", "hbook1", "hbook1", X::none},
    {"hbook2", "hbook2", "hbook2", X::none},
    {"in-flight-decay", "in-flight decay", "in flight decay", X::none},
    {"loop", "loop", "loop", X::none},
    {"matrix", "matrix", "matrix", X::none},
    {"matrixfile", "matrixfile", "matrixfile", X::clear_matrix_dirname},
    {"matter", "matter", "matter", X::none},
    {"option", "option", "option", X::none},
    {"primary-beam", "primary beam", "primary beam", X::none},
    {"rand", "rand", "rand", X::none},
    {"randomize", "randomize", "randomize", X::none},
    {"reaction-target", "reaction target", "reaction target", X::none},
    {"read", "read", "read", X::none},
    {"reset", "reset", "reset", X::none},
    {"save", "save", "save", X::none},
    {"shift", "shift", "shift", X::none},
    {"slit", "slit", "slit", X::none},
    {"stop", "stop", "stop", X::none},
    {"table", "table", "table", X::none},
    {"target", "target", "target", X::none},
    {"wedge", "wedge", "wedge", X::none},
};

// ---- default cells ----

using cells = std::vector<std::pair<int, std::string>>;

// Both ends are included, and from > to adds nothing. The step must be positive or the loop would
// not end. Pairs are appended without looking for the same column earlier in the list; default_row
// applies them in order, so the later one wins.
void fill(cells& c, int from, int to, const char* text, int step = 1) {
  for (int col = from; col <= to; col += step) c.emplace_back(col, text);
}

// Columns 10 to 49 of a new row hold "0" except where a type says more;
// these are the type's own values (and the few text cells it changes).
std::map<std::string, cells> own_defaults() {
  // References taken from m stay valid while further types are added, because std::map does not
  // move its elements. The namespace aliases are confined to blocks since the same short name
  // stands for different types, such as b for beam and later br_slit.
  std::map<std::string, cells> m;
  {
    namespace b = cols::beam;
    cells& c = m["beam"];
    // Assigning the list replaces the whole vector, so the fill calls have to come after it.
    c = {{b::particles, "1000"},
         {b::energy, "400.000"},
         {b::time0, "0.0000"},
         {b::a, "12.000"},
         {b::z, "6"},
         {b::electrons, "0"},
         {b::xa_mode, "0"},
         {b::yb_mode, "0"},
         {b::et_mode, "0"}};
    // The three fills cover columns 17 to 21, 23 to 27 and 29 to 33. The mode cells 16, 22 and 28
    // lie just before each range and keep the "0" set above.
    fill(c, b::x_max, b::a0, "0.0000");
    fill(c, b::y_max, b::b0, "0.0000");
    fill(c, b::e_max, b::et_t0, "0.0000");
  }
  m["drift"] = {{COL_LENGTH, "0.000"}};
  {
    namespace g = cols::drift_in_gas;
    m["drift-in-gas"] = {{COL_LENGTH, "0.000"},      {g::a, "27.0000"},    {g::z, "13.0000"},
                         {g::thickness, "100.0000"}, {g::fkiwi, "1.0000"}, {g::fenstr, "1.0000"}};
  }
  {
    namespace co = cols::coll;
    m["coll"] = {{co::mode, "1"},        {co::x0, "0.0000"},     {co::y0, "0.0000"},
                 {co::x_max, "10.0000"}, {co::y_max, "10.0000"}, {co::radius, "0.0000"}};
  }
  {
    namespace s = cols::slit;
    m["slit"] = {{s::x_min, "-10.0000"},
                 {s::x_max, "10.0000"},
                 {s::y_min, "-10.0000"},
                 {s::y_max, "10.0000"}};
  }
  {
    namespace mx = cols::matrix;
    m["matrix"] = {{mx::section, "-1"}, {mx::order1, "1"}, {mx::order2, "1"},
                   {mx::a, "8.0000"},   {mx::z, "5"},      {mx::energy, "100.0000"}};
  }
  {
    namespace t = cols::target;
    cells& c = m["target"];
    c = {{t::at, "9.0000"}, {t::zt, "4"}, {t::thickness, "100.0000"}, {t::distribution, "1"},
         {t::af, "8.0000"}, {t::zf, "5"}, {t::freac, "0.0000"},       {t::density, "1850.0"},
         {t::e1, "0"},      {t::e2, "0"}, {t::th_min, "0"},           {t::th_max, "180"}};
    // Covers 16 to 20 and stops before freac (21), which has its own "0.0000".
    fill(c, t::fklwi, t::fkauf, "1.0000");
  }
  {
    namespace t = cols::reaction_target;
    cells& c = m["reaction-target"];
    c = {{t::at, "9.0000"},      {t::zt, "4"},         {t::thickness, "100.0000"},
         {t::distribution, "1"}, {t::af, "8.0000"},    {t::zf, "5"},
         {t::id, "1"},           {t::freac, "0.0000"}, {t::density, "1850.0"},
         {t::e1, "0"},           {t::e2, "0"},         {t::th_min, "0"},
         {t::th_max, "180"}};
    // The id cell at 16 pushes these factors one column further than in target, so the same names
    // cover 17 to 21 here.
    fill(c, t::fklwi, t::fkauf, "1.0000");
  }
  {
    namespace w = cols::wedge;
    cells& c = m["wedge"];
    c = {{w::at, "27.0000"},          {w::zt, "13"},
         {w::thickness0, "100.0000"}, {w::thickness1, "10.0000"},
         {w::thickness2, "0.0000"},   {w::mode_u, "0"},
         {w::density, "2700."},       {w::fchstr, "0.0000"}};
    fill(c, w::fklwi, w::fwico, "1.0000");
    fill(c, w::thick_u0, w::thick_u2, "0.0000");
  }
  {
    namespace f = cols::fragment;
    cells& c = m["fragment"];
    // A and Z alternate, so a step of 2 from a(1) = 13 to a(19) = 49 touches only the A cells. The
    // Z cells 12, 14, ... 48, like mode and count, keep the general "0".
    fill(c, f::a(1), f::a(f::pairs), "0.0000", 2);  // A of the 19 fragments
  }
  {
    namespace b = cols::br_slit;
    cells& c = m["br-slit"];
    c = {{b::a, "0.0000"}, {b::z, "0"}};
    fill(c, b::energy, b::b_max, "0.0000");
  }
  m["stop"] = {{cols::stop::a, "0.0000"}, {cols::stop::z, "0"}};
  // Indexing creates the empty list that fill then extends, here with columns 10 to 16.
  fill(m["rand"], cols::rand::sigma_x, cols::rand::sigma_tof, "0.0000");
  fill(m["shift"], cols::shift::dx, cols::shift::dtof, "0.0000");
  {
    namespace t = cols::matter;
    cells& c = m["matter"];
    c = {{t::am, "12.0000"},         {t::zm, "6"},
         {t::thickness, "100.0000"}, {t::mode_g, "0"},
         {t::fklwi, "1.0000"},       {t::fenstr, "1.0000"},
         {t::mode_u, "0"},           {t::thick_u0, "0.0000"},
         {t::thick_u1, "0.0000"},    {t::thick_u2, "0.00000"},
         {t::density, "2265.0000"},  {t::fchstr, "0.0000"}};
    fill(c, t::g1, t::angle, "0.0000");
  }
  {
    // The 38 values and the last cell of the row.
    cells& c = m["charge-states"];
    // value(37) is column 48, so ending at value(values - 1) would leave the final cell with "0"
    // instead of "0.0000". The count in column 10 is not filled and stays "0".
    fill(c, cols::charge_states::value(0), kColumns - 1, "0.0000");
  }
  {
    namespace h = cols::hbook1;
    // The title needs an explicit blank because its column lies in the parameter range, where the
    // general default would put "0".
    m["hbook1"] = {{h::id, "1"},
                   {h::bins, "100"},
                   {h::x_min, "-10.000"},
                   {h::x_max, "10.0000"},
                   {h::title, " "}};
  }
  {
    namespace h = cols::hbook2;
    m["hbook2"] = {{h::x_id, "1"},         {h::x_bins, "100"},    {h::x_min, "-10.0000"},
                   {h::x_max, "10.0000"},  {h::y_id, "2"},        {h::y_bins, "100"},
                   {h::y_min, "-10.0000"}, {h::y_max, "10.0000"}, {h::title, " "}};
  }
  m["velto"] = {{cols::velto::version, "1"}, {cols::velto::splines, "0"}};
  {
    namespace e = cols::epax;
    m["epax"] = {{e::version, "0"},
                 {e::normalization, "1.0000"},
                 {e::u_heavy, "1.5000"},
                 {e::u_light, "2.0000"}};
  }
  m["read"] = {{cols::read::beams, "6"}, {cols::read::format, "1"}};
  fill(m["call"], cols::call::param(0), cols::call::param(cols::call::params - 1), "0.0000");
  m["loop"] = {{cols::loop::count, "1"}};
  {
    namespace d = cols::decay;
    cells decay = {{d::length, "100.000"},   {d::a, "8.0000"}, {d::z, "5"},   {d::mode, "3"},
                   {d::half_life, "0.0000"}, {d::q, "0.0000"}, {d::turn, "0"}};
    m["in-flight-decay"] = decay;
    cells& c = m["decay-in-magnet"];
    // Copies the shared decay cells before adding the magnet's, so a change to the common list
    // reaches both decay types.
    c = decay;
    c.insert(c.end(), {{d::magnet_type, "1"},
                       {d::a_ref, "12.000"},
                       {d::z_ref, "6"},
                       {d::e_ref, "400.000"},
                       {d::param1, "360.000"},
                       {d::param2, "0.000"}});
  }
  m["randomize"] = {{cols::randomize::seed, "100"}};
  m["cooler"] = {
      {cols::cooler::mode, "1"}, {cols::cooler::energy, "300"}, {cols::cooler::sigma, "0.001"}};
  {
    namespace e = cols::equilibrium_charge_states;
    m["equilibrium_charge_states"] = {{e::mode, "1"}, {e::param1, "0"}, {e::param2, "0"}};
  }
  return m;
}

bool is_comment(const std::string& k) { return k == "*" || k == "/*" || k == "*/"; }
// For these types the name and reserved text cells start as empty strings, where other types get a
// single space.
bool has_empty_text_cells(const std::string& k) {
  return k == "matrix" || k == "matrixfile" || k == "charge-states";
}

// A function-local static is built on the first call, so the table is ready even if that call
// comes during static initialisation.
const std::map<std::string, cells>& own_default_table() {
  static const std::map<std::string, cells> own = own_defaults();
  return own;
}

}  // namespace

// There is no end marker; callers must stop at kElementTypes.
const element_type* element_types() { return kTypes; }

// Returns -1 for a null key as well as for an unknown one, so check the result before using it as
// an index.
int element_type_index(const char* key) {
  if (!key) return -1;
  for (int i = 0; i < kElementTypes; ++i)
    if (std::strcmp(kTypes[i].keyword, key) == 0) return i;
  return -1;
}

const std::vector<insert_command>& insert_commands() { return kInserts; }

// The pointer refers into the constant table and is not owned by the caller; it is null for a null
// or unknown key.
const insert_command* insert_command_for(const char* key) {
  if (!key) return nullptr;
  for (const insert_command& c : kInserts)
    if (std::strcmp(c.keyword, key) == 0) return &c;
  return nullptr;
}

// Null means only that no own cells are listed: a valid type such as "save" gives null too, and
// its row consists of the general defaults alone.
const std::vector<std::pair<int, std::string>>* own_default_cells(const std::string& keyword) {
  const auto it = own_default_table().find(keyword);
  return it == own_default_table().end() ? nullptr : &it->second;
}

// An unknown keyword returns the row before any cell is written, so the keyword cell shows whether
// a default was made. For "drift", the length is first "0" and then becomes "0.000" from the
// type's own cells, while the parameters stay "0".
row_cells default_row(const std::string& keyword) {
  const std::map<std::string, cells>& own = own_default_table();
  row_cells r;
  if (!insert_command_for(keyword.c_str())) return r;
  r[COL_KEYWORD] = keyword;
  r[COL_NAME] = has_empty_text_cells(keyword) ? "" : " ";
  r[COL_LENGTH] = "0";
  r[COL_ENABLE] = is_comment(keyword) ? "no" : "yes";
  for (int c = COL_RES1; c <= COL_ID; ++c) r[c] = has_empty_text_cells(keyword) ? "" : " ";
  // Must follow the loop above, which has just put a space in this cell; the other text cells of
  // cross-section keep theirs.
  if (keyword == "cross-section") r[COL_RES1] = "";
  for (int c = COL_P01; c < kColumns; ++c) r[c] = is_comment(keyword) ? "" : "0";
  const auto it = own.find(keyword);
  // Has to come last, since own cells may replace any general value, including the length.
  if (it != own.end())
    for (const auto& [col, text] : it->second) r[col] = text;
  return r;
}
