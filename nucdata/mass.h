// Nuclear mass tables and the mass lookup: the AME2003 atomic masses
// ("MASS_EXP.MAS03") or the older mass-excess table ("masswbn"), with the
// droplet-model formula for every nucleus that the table in use lacks.
//
// The readers are pure functions over text. The named entry points below them
// use the process-wide tables, print on standard output and end the process on
// the fatal errors (-51 file missing, -52 out of memory, -57 table not loaded).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nucdata/kolvar_abort.h"
#include "nucdata/mymass.h"

using diagnostics = std::vector<std::string>;

// MeV per u.
inline constexpr double kMevPerU = 931.4940428;

// ---------------------------------------------------------------- AME2003 --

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

// ------------------------------------------------------ older table masswbn --

// One element's block: mass excesses in MeV of A = a_1st .. a_1st + no_ncl - 1
// in ncldata[1 .. no_ncl]; ncldata[0] is not used.
struct s_elmnt {
  int z = 0;
  int a_1st = 0;
  int no_ncl = 0;
  std::vector<double> ncldata;
};

// The element blocks in strictly increasing Z.
using mass_list = std::vector<s_elmnt>;

enum class masswbn_alloc_error { none, record, values };

struct masswbn_table {
  mass_list blocks;
  // Memory ran out for a block record or its values; reading stopped there.
  masswbn_alloc_error alloc_error = masswbn_alloc_error::none;
};

// Reads the free-format text of "masswbn": blocks of Z, Amin, Amax and the
// Amax - Amin + 1 mass excesses. Reading stops quietly at a header that is
// not three integers; it stops with a message in `diag` (text to print as it
// stands; `file_name` names the file there) at a block out of Z order, at a
// block with Amax below Amin (not stored) and at a block whose values end
// early (stored with the values read).
masswbn_table read_masswbn_text(std::string_view text, const std::string& file_name,
                                diagnostics& diag);

// Mass excess of (z, a) from `list`; 0.0 when it has none, for z <= 0,
// z > 125 or a < z.
double masswbn_excess(const mass_list& list, int z, int a);

// Head of the process-wide older table; empty until bldlist stores a block.
extern mass_list p_mass;

// Builds the older table from `c_file` into *p_entry when that is still
// empty. Prints the reader's messages. Ends the process with -51 when the
// file cannot be opened and with -52 when memory runs out.
void bldlist(const std::string& c_file, mass_list* p_entry);

// Mass excess in MeV of (z, a) from p_mass, 0.0 when it has none. Ends the
// process with -57 when no block was ever stored.
double masdef(int z, int a);

// ------------------------------------------------------------------ lookup --

// Table in use: 2 the AME2003 store, 1 the older table.
extern int i_sel_mass_table;

// Atomic mass in u of the nucleus (Z, A) from the table in use, else from the
// droplet formula (with the AME2003 store announced on standard output and
// cached). NaN where the formula has no value (A < 1, Z < 0, A < Z, N or
// Z above 258).
double simass(int z, int a);

// Start-up: the AME2003 table from data_dir + "MASS_EXP.MAS03", else the
// older table from data_dir + "masswbn"; sets i_sel_mass_table and announces
// the choice. `data_dir` ends in "/". Returns true; when neither file opens
// the process has ended with -51.
bool load_mass_tables(const std::string& data_dir);

// Canonical text of the tables, for golden tests and inspection.
std::string dump_audi_table(const audi_table& t);
std::string dump_masswbn(const masswbn_table& t);
