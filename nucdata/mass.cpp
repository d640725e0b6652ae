// Mass lookup over the table in use, start-up loading and the table dumps.
#include <cstdio>

#include "nucdata/mass.h"

// Stays 0 until load_mass_tables sets it; simass treats every value except 1 as the AME2003 store.
int i_sel_mass_table = 0;

double simass(int z, int a) {
  if (i_sel_mass_table == 1) {
    if (z == 6 && a == 12) return 12.0;  // the unit itself
    double excess = masdef(z, a);
    // The older table answers 0.0 both for a missing nucleus and for a stored zero, so either goes
    // to the formula. Carbon-12 has to be caught earlier for that reason.
    if (excess == 0.0) excess = mymass(z, a);
    return a + excess / kMevPerU;
  }
  double m = audi_mass(z, a);
  if (m > 0.0) return m;
  std::printf("The nucleus(Z=%d A=%d) is not in AME2003, used Myers formula instead. \n", z, a);
  m = a + mymass(z, a) / kMevPerU;
  // Once the AME2003 file is loaded, the next call for this nucleus finds the cached value and
  // prints nothing.
  setmymass(z, a, m);
  return m;
}

bool load_mass_tables(const std::string& data_dir) {
  if (read_audi_table(data_dir + "MASS_EXP.MAS03") == 0) {
    i_sel_mass_table = 2;
    std::puts("Reading mass table AME 2003.");
    return true;
  }
  // bldlist does not return when the file is missing, so the lines below run only after it was
  // opened.
  bldlist(data_dir + "masswbn", &p_mass);
  i_sel_mass_table = 1;
  std::puts("Reading old mass table masswbn.");
  return true;
}

std::string dump_audi_table(const audi_table& t) {
  std::string out = "nuclides " + std::to_string(t.nuclides) + "\n";
  char line[96];
  for (int z = 0; z < kAudiZ; ++z)
    for (int n = 0; n < kAudiN; ++n) {
      const double m = audi_entry(t, z, n);
      // Only the exact marker is left out; masses cached by setmymass are listed too, although the
      // nuclide count ignores them.
      if (m == kAudiAbsent) continue;
      std::snprintf(line, sizeof line, "Z=%3d N=%3d A=%3d %.11f\n", z, n, z + n, m);
      out += line;
    }
  return out;
}

std::string dump_masswbn(const masswbn_table& t) {
  // Indexed by the value of masswbn_alloc_error, so the order must follow that enum.
  static const char* const alloc_names[] = {"none", "record", "values"};
  std::string out = "blocks " + std::to_string(t.blocks.size()) + " alloc_error " +
                    alloc_names[static_cast<int>(t.alloc_error)] + "\n";
  char line[96];
  for (const s_elmnt& b : t.blocks) {
    std::snprintf(line, sizeof line, "z=%d a_1st=%d no_ncl=%d\n", b.z, b.a_1st, b.no_ncl);
    out += line;
    for (std::size_t i = 1; i < b.ncldata.size(); ++i) {
      std::snprintf(line, sizeof line, "  A=%lld %.6f\n", static_cast<long long>(b.a_1st) + static_cast<long long>(i) - 1,
                    b.ncldata[i]);
      out += line;
    }
  }
  return out;
}
