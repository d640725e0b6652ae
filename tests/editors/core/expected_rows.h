// The default cells of the 42 insertable types, written out from the
// editors' documentation independently of the program's own tables.
#pragma once

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ground/document/rowtable.h"

namespace expected {

// Per type: "col=text" or "from-to=text" (step 2 with "from-to/2=text");
// text "''" is an empty cell, "_" a single blank.
inline const std::map<std::string, std::string>& overrides() {
  // Built on the first call and shared by reference afterwards. A type with an empty string keeps
  // the base cells of row() unchanged apart from the id. Tokens are split at white space, so a
  // text cannot hold a blank itself, which is why "''" and "_" exist. Where a type runs over
  // several literals, the blank before the closing quote separates two tokens: without it
  // "19=0.0000" and "20=0.0000" would join into one token that puts "0.000020=0.0000" in column
  // 19.
  static const std::map<std::string, std::string> m = {
      {"end", ""},
      {"save", ""},
      {"expected-value", ""},
      {"reset", ""},
      {"endloop", ""},
      {"focus", ""},
      {"beam",
       "10=1000 11=400.000 12=0.0000 13=12.000 14=6 15=0 16=0 17=0.0000 18=0.0000 19=0.0000 "
       "20=0.0000 21=0.0000 22=0 23=0.0000 24=0.0000 25=0.0000 26=0.0000 27=0.0000 28=0 "
       "29=0.0000 30=0.0000 31=0.0000 32=0.0000 33=0.0000"},
      {"drift", "2=0.000"},
      {"drift-in-gas", "2=0.000 10=27.0000 11=13.0000 12=100.0000 13=1.0000 14=1.0000"},
      {"coll", "10=1 11=0.0000 12=0.0000 13=10.0000 14=10.0000 15=0.0000"},
      {"slit", "10=-10.0000 11=10.0000 12=-10.0000 13=10.0000"},
      {"matrix",
       "1='' 4='' 5='' 6='' 7='' 8='' 10=-1 11=1 12=1 13=8.0000 14=5 15=100.0000"},
      {"target",
       "10=9.0000 11=4 12=100.0000 13=1 14=8.0000 15=5 16=1.0000 17=1.0000 18=1.0000 "
       "19=1.0000 20=1.0000 21=0.0000 22=1850.0 23=0 24=0 25=0 26=180"},
      {"reaction-target",
       "10=9.0000 11=4 12=100.0000 13=1 14=8.0000 15=5 16=1 17=1.0000 18=1.0000 19=1.0000 "
       "20=1.0000 21=1.0000 22=0.0000 23=1850.0 24=0 25=0 26=0 27=180"},
      {"wedge",
       "10=27.0000 11=13 12=100.0000 13=10.0000 14=0.0000 15=1.0000 16=1.0000 17=1.0000 "
       "18=1.0000 19=0 20=0.0000 21=0.0000 22=0.0000 23=2700. 24=0.0000"},
      {"fragment", "4=_ 10=0 11=0 12-48/2=0 13-49/2=0.0000"},
      {"br-slit",
       "10=0.0000 11=0 12=0.0000 13=0.0000 14=0.0000 15=0.0000 16=0.0000 17=0.0000 "
       "18=0.0000 19=0.0000 20=0.0000 21=0.0000"},
      {"stop", "10=0.0000 11=0"},
      {"rand", "10-16=0.0000"},
      {"shift", "10-15=0.0000"},
      {"matter",
       "10=12.0000 11=6 12=100.0000 13=0 14=0.0000 15=0.0000 16=0.0000 17=0.0000 18=0.0000 "
       "19=1.0000 20=1.0000 21=0 22=0.0000 23=0.0000 24=0.00000 25=2265.0000 26=0.0000"},
      {"table", "10=0 11-47/2=0 12-48/2=0"},
      {"matrixfile", "1='' 4='' 5='' 6='' 7='' 8=''"},
      {"primary-beam", "10=0"},
      {"charge-states", "1='' 4='' 5='' 6='' 7='' 8='' 10=0 11-48=0.0000 49=0.0000"},
      {"hbook1", "10=1 11=100 12=-10.000 13=10.0000 14=_"},
      {"hbook2",
       "10=1 11=100 12=-10.0000 13=10.0000 14=2 15=100 16=-10.0000 17=10.0000 18=_"},
      {"option", "10=0 11=0 12=0 13=0 14=0 15=0 16=0"},
      {"velto", "10=1 11=0"},
      {"epax", "10=0 11=1.0000 12=1.5000 13=2.0000"},
      {"cross-section", "4='' 10=0 11=0 12-47=0"},
      {"read", "10=6 4=_ 11=1 12=0 13=0 14=0"},
      {"call", "4=_ 5=_ 6=_ 10-24=0.0000"},
      {"loop", "10=1"},
      {"in-flight-decay",
       "2=0 10=100.000 11=8.0000 12=5 13=3 14=0.0000 15=0.0000 16=0"},
      {"decay-in-magnet",
       "2=0 10=100.000 11=8.0000 12=5 13=3 14=0.0000 15=0.0000 16=0 17=1 18=12.000 19=6 "
       "20=400.000 21=360.000 22=0.000"},
      {"randomize", "10=100"},
      {"cooler", "10=1 11=300 12=0.001"},
      {"equilibrium_charge_states", "10=1 11=0 12=0"},
      {"*", "3=no 10-49=''"},
      {"/*", "3=no 10-49=''"},
      {"*/", "3=no 10-49=''"},
  };
  return m;
}

// The 50 cells, column 9 holding `id`.
inline std::vector<std::string> row(const std::string& keyword, int id) {
  std::vector<std::string> r(kColumns, "0");
  r[0] = keyword;
  r[1] = " ";
  r[2] = "0";
  r[3] = "yes";
  for (int c = 4; c <= 8; ++c) r[c] = " ";
  // at() throws for a keyword without an entry, so a misspelt type fails the test instead of being
  // compared with the bare base cells.
  std::istringstream in(overrides().at(keyword));
  std::string token;
  while (in >> token) {
    // Each token needs its '='; the first one parts the columns from the text, so a text may hold
    // further ones.
    const auto eq = token.find('=');
    std::string cols = token.substr(0, eq), text = token.substr(eq + 1);
    if (text == "''") text = "";
    if (text == "_") text = " ";
    int step = 1;
    // For "12-48/2=0" the step is 2 and the columns shrink to "12-48", which then fills 12, 14 and
    // so on up to 48; the token "13-49/2" takes the odd columns in between.
    if (const auto slash = cols.find('/'); slash != std::string::npos) {
      step = std::atoi(cols.c_str() + slash + 1);
      cols.resize(slash);
    }
    // atoi stops at the dash, so "12-48" gives 12 here. A single column leaves both ends equal and
    // the loop below runs once.
    int from = std::atoi(cols.c_str()), to = from;
    if (const auto dash = cols.find('-'); dash != std::string::npos)
      to = std::atoi(cols.c_str() + dash + 1);
    // No range check: the last column must stay below kColumns, as 49 does for 50 cells. A later
    // token overwrites an earlier one for the same column.
    for (int c = from; c <= to; c += step) r[c] = text;
  }
  // Written after the overrides, so the id stands whatever they put in column 9.
  r[9] = std::to_string(id);
  return r;
}

}  // namespace expected
