// Notes of the mass-table readers, one text per note.
#pragma once

#include <string>
#include <vector>

using diagnostics = std::vector<std::string>;
