// The older mass table ("masswbn"): free-format blocks of mass excesses, one
// block per element, and the process-wide list of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nucdata/mass_diagnostics.h"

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
