#include "editors/core/matrix_length.h"

#include "nucdata/sirema.h"

std::optional<double> matrix_file_length(const std::string& prefix, const std::string& file) {
  double length = 0.0;
  // The map is only read for its length; p_matrix keeps it until the next read.
  if (sirema(p_matrix, file, length, prefix, 1) != SIREMA_OK) return std::nullopt;
  return length;
}
