// Golden-file comparison for the plot tests: the text must equal the file
// under tests/plots/histo/golden/; KOLVAR_REGENERATE=1 writes it instead.
#pragma once

#include <string>

#include "support/files.h"

inline void expect_golden(const std::string& name, const std::string& text) {
  expect_golden_file(test_area_dir("plots/histo") / "golden" / name, text);
}
