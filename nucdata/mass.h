// The mass lookup: the AME2003 atomic masses (ame_table.h) or the older
// mass-excess table (masswbn_table.h), with the droplet-model formula
// (mymass.h) for every nucleus that the table in use lacks.
//
// The tables' readers are pure functions over text. The named entry points
// use the process-wide tables, print on standard output and end the process on
// the fatal errors (-51 file missing, -52 out of memory, -57 table not loaded).
#pragma once

#include <string>

#include "nucdata/ame_table.h"
#include "nucdata/kolvar_abort.h"
#include "nucdata/masswbn_table.h"
#include "nucdata/mymass.h"

// MeV per u.
inline constexpr double kMevPerU = 931.4940428;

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
