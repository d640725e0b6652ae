#include "editors/core/element_types.h"

#include <cstring>
#include <map>

namespace {

const element_type kTypes[kElementTypes] = {
#define KOLVAR_TYPE_ROW(name, keyword, title) {#name, keyword, title},
    KOLVAR_ELEMENT_TYPES(KOLVAR_TYPE_ROW)
#undef KOLVAR_TYPE_ROW
};

using X = insert_extra;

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

void fill(cells& c, int from, int to, const char* text, int step = 1) {
  for (int col = from; col <= to; col += step) c.emplace_back(col, text);
}

// Columns 10 to 49 of a new row hold "0" except where a type says more;
// these are the type's own values (and the few text cells it changes).
std::map<std::string, cells> own_defaults() {
  std::map<std::string, cells> m;
  {
    cells& c = m["beam"];
    c = {{10, "1000"}, {11, "400.000"}, {12, "0.0000"}, {13, "12.000"}, {14, "6"}, {15, "0"},
         {16, "0"},    {22, "0"},       {28, "0"}};
    fill(c, 17, 21, "0.0000");
    fill(c, 23, 27, "0.0000");
    fill(c, 29, 33, "0.0000");
  }
  m["drift"] = {{2, "0.000"}};
  m["drift-in-gas"] = {{2, "0.000"},     {10, "27.0000"}, {11, "13.0000"},
                       {12, "100.0000"}, {13, "1.0000"},  {14, "1.0000"}};
  m["coll"] = {{10, "1"},       {11, "0.0000"},  {12, "0.0000"},
               {13, "10.0000"}, {14, "10.0000"}, {15, "0.0000"}};
  m["slit"] = {{10, "-10.0000"}, {11, "10.0000"}, {12, "-10.0000"}, {13, "10.0000"}};
  m["matrix"] = {{10, "-1"},     {11, "1"}, {12, "1"},
                 {13, "8.0000"}, {14, "5"}, {15, "100.0000"}};
  {
    cells& c = m["target"];
    c = {{10, "9.0000"}, {11, "4"},       {12, "100.0000"}, {13, "1"},  {14, "8.0000"},
         {15, "5"},      {21, "0.0000"},  {22, "1850.0"},   {23, "0"},  {24, "0"},
         {25, "0"},      {26, "180"}};
    fill(c, 16, 20, "1.0000");
  }
  {
    cells& c = m["reaction-target"];
    c = {{10, "9.0000"}, {11, "4"}, {12, "100.0000"}, {13, "1"}, {14, "8.0000"},
         {15, "5"},      {16, "1"}, {22, "0.0000"},   {23, "1850.0"}, {24, "0"},
         {25, "0"},      {26, "0"}, {27, "180"}};
    fill(c, 17, 21, "1.0000");
  }
  {
    cells& c = m["wedge"];
    c = {{10, "27.0000"}, {11, "13"}, {12, "100.0000"}, {13, "10.0000"}, {14, "0.0000"},
         {19, "0"},       {23, "2700."}, {24, "0.0000"}};
    fill(c, 15, 18, "1.0000");
    fill(c, 20, 22, "0.0000");
  }
  {
    cells& c = m["fragment"];
    fill(c, 13, 49, "0.0000", 2);  // A of the 19 fragments
  }
  {
    cells& c = m["br-slit"];
    c = {{10, "0.0000"}, {11, "0"}};
    fill(c, 12, 21, "0.0000");
  }
  m["stop"] = {{10, "0.0000"}, {11, "0"}};
  fill(m["rand"], 10, 16, "0.0000");
  fill(m["shift"], 10, 15, "0.0000");
  {
    cells& c = m["matter"];
    c = {{10, "12.0000"}, {11, "6"},      {12, "100.0000"}, {13, "0"},        {19, "1.0000"},
         {20, "1.0000"},  {21, "0"},      {22, "0.0000"},   {23, "0.0000"},   {24, "0.00000"},
         {25, "2265.0000"}, {26, "0.0000"}};
    fill(c, 14, 18, "0.0000");
  }
  {
    cells& c = m["charge-states"];
    fill(c, 11, 49, "0.0000");
  }
  m["hbook1"] = {{10, "1"}, {11, "100"}, {12, "-10.000"}, {13, "10.0000"}, {14, " "}};
  m["hbook2"] = {{10, "1"},        {11, "100"}, {12, "-10.0000"}, {13, "10.0000"}, {14, "2"},
                 {15, "100"},      {16, "-10.0000"}, {17, "10.0000"}, {18, " "}};
  m["velto"] = {{10, "1"}, {11, "0"}};
  m["epax"] = {{10, "0"}, {11, "1.0000"}, {12, "1.5000"}, {13, "2.0000"}};
  m["read"] = {{10, "6"}, {11, "1"}};
  fill(m["call"], 10, 24, "0.0000");
  m["loop"] = {{10, "1"}};
  {
    cells decay = {{10, "100.000"}, {11, "8.0000"}, {12, "5"},      {13, "3"},
                   {14, "0.0000"},  {15, "0.0000"}, {16, "0"}};
    m["in-flight-decay"] = decay;
    cells& c = m["decay-in-magnet"];
    c = decay;
    c.insert(c.end(), {{17, "1"}, {18, "12.000"}, {19, "6"}, {20, "400.000"}, {21, "360.000"},
                       {22, "0.000"}});
  }
  m["randomize"] = {{10, "100"}};
  m["cooler"] = {{10, "1"}, {11, "300"}, {12, "0.001"}};
  m["equilibrium_charge_states"] = {{10, "1"}, {11, "0"}, {12, "0"}};
  return m;
}

bool is_comment(const std::string& k) { return k == "*" || k == "/*" || k == "*/"; }
bool has_empty_text_cells(const std::string& k) {
  return k == "matrix" || k == "matrixfile" || k == "charge-states";
}

}  // namespace

const element_type* element_types() { return kTypes; }

int element_type_index(const char* key) {
  if (!key) return -1;
  for (int i = 0; i < kElementTypes; ++i)
    if (std::strcmp(kTypes[i].keyword, key) == 0) return i;
  return -1;
}

const std::vector<insert_command>& insert_commands() { return kInserts; }

const insert_command* insert_command_for(const char* key) {
  if (!key) return nullptr;
  for (const insert_command& c : kInserts)
    if (std::strcmp(c.keyword, key) == 0) return &c;
  return nullptr;
}

row_cells default_row(const std::string& keyword) {
  static const std::map<std::string, cells> own = own_defaults();
  row_cells r;
  if (!insert_command_for(keyword.c_str())) return r;
  r[COL_KEYWORD] = keyword;
  r[COL_NAME] = has_empty_text_cells(keyword) ? "" : " ";
  r[COL_LENGTH] = "0";
  r[COL_ENABLE] = is_comment(keyword) ? "no" : "yes";
  for (int c = COL_RES1; c <= COL_ID; ++c) r[c] = has_empty_text_cells(keyword) ? "" : " ";
  if (keyword == "cross-section") r[COL_RES1] = "";
  for (int c = COL_P01; c < kColumns; ++c) r[c] = is_comment(keyword) ? "" : "0";
  const auto it = own.find(keyword);
  if (it != own.end())
    for (const auto& [col, text] : it->second) r[col] = text;
  return r;
}
