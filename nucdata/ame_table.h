// The AME2003 atomic-mass table ("MASS_EXP.MAS03"): reader of the fixed-column
// file, the process-wide store and its cache of formula masses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nucdata/mass_diagnostics.h"

inline constexpr int kAudiZ = 150;  // Z = 0 .. 149
inline constexpr int kAudiN = 250;  // N = A - Z = 0 .. 249
// Marks an absent nucleus; every entry not above 0 counts as absent.
inline constexpr double kAudiAbsent = -1000.0;

// Dense store of atomic masses in u, indexed [Z][N].
struct audi_table {
  std::vector<double> mass = std::vector<double>(kAudiZ * kAudiN, kAudiAbsent);
  int nuclides = 0;  // lines stored (a nucleus given twice counts twice)
};

// Entry [z][n], or kAudiAbsent outside the table.
double audi_entry(const audi_table& t, int z, int n);

// Reads the text of "MASS_EXP.MAS03": from every line (lines are taken 255
// bytes at a time, as a longer line is continued as the next) N at byte 4,
// Z at 9, A at 14, the whole atomic mass at 95 and its micro-u at 99. Lines
// without those numbers (headers, explanations, short lines) are skipped;
// lines with N or Z outside the store are ignored. `diag` gets a note for
// each line that names a nuclide but is dropped; nobody prints them.
audi_table read_audi_text(std::string_view text, diagnostics& diag);

// The process-wide AME2003 store and whether the file was read to its end.
extern audi_table mass_audi;
extern int i_read_audi_table;

// Empties the store, then reads `filename` into it: 0, or -1 when the file
// cannot be opened (the flag keeps its value).
int read_audi_table(const std::string& filename);

// Stored atomic mass of (Z, A); kAudiAbsent when the file was not read, when
// Z or N = A - Z lies outside the store, or when the nucleus is absent.
double audi_mass(int z, int a);

// Caches a computed mass at [Z][A - Z]; outside the store it prints the range
// message (without a line end) and stores nothing.
void setmymass(int z, int a, double mass);
