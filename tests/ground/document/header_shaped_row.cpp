#include <string>

#include "ground/document/rowtable.h"

// A row built cell by cell in its return slot. g++ 12 at -O3 took the
// zeroing that starts such a row and the reads of its cells' "has a value"
// flags for unrelated (its type-based alias analysis) and read the NAME
// cell's flag first, so the cell kept no text; the build turns that analysis
// off. Whether g++ does it depends on the function's shape and on what its
// callers see of it: this is the header row's builder as it was when the
// program lost its run title, in a file of its own as the program's was (the
// program's copy no longer shows the fault where it lives now).
row_cells header_shaped_row_for_test(int element_id) {
  row_cells r;
  r[COL_KEYWORD] = "KOLVAR";
  r[COL_NAME] = "KOLVAR";
  r[COL_LENGTH] = "0";
  r[COL_ENABLE] = "no";
  for (int c = 4; c <= 8; ++c) r[c] = " ";
  r[COL_ID] = std::to_string(element_id);
  for (int c = COL_P01; c < kColumns; ++c) r[c] = "0";
  return r;
}
