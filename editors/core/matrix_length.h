// Length of the element that a transfer-matrix file describes, as the matrix
// editor's "set" needs it.
#pragma once

#include <optional>
#include <string>

// Reads the file found at prefix followed directly by file (first order) and
// returns its length in cm; nothing when the reader does not succeed.
std::optional<double> matrix_file_length(const std::string& prefix, const std::string& file);
