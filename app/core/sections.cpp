/*
 * Goes through the relativistic momentum per u to turn kinetic energy into rigidity and back; the
 * text conversions return a value for null or malformed text instead of reporting an error.
 */
#include "app/core/sections.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr double kAmu = 931.4940428;        // MeV
constexpr double kTwoAmu = 1862.9880856;
constexpr double kAmuSquared = 867681.1517718883;
constexpr double kC = 3.1071306;            // with kAmu: the speed of light in these units
}  // namespace

double brho_from_energy(double e, double a, int q) {
  // The root is the momentum per u, from (e + m)^2 = p^2 + m^2; for e = 100, a = 12, q = 6 it is
  // about 443.06 and Brho about 2.956.
  return std::sqrt((e + kTwoAmu) * e) * a / static_cast<double>(q) * kC / kAmu;
}

double energy_from_brho(double brho, double a, int q) {
  const double x = brho * static_cast<double>(q) * kAmu / a / kC;
  return std::sqrt(x * x + kAmuSquared) - kAmu;
}

std::string default_section_name(int i) {
  char s[32];
  std::snprintf(s, sizeof s, "section%02d", i);
  return s;
}

double decimal_value(const char* text) { return text ? std::strtod(text, nullptr) : 0.0; }

int integer_value(const char* text) {
  if (!text) return 0;
  errno = 0;
  const long v = std::strtol(text, nullptr, 10);
  // strtol has already clamped to long, which may be wider than int.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

int truncate_to_int(double v) {
  if (std::isnan(v)) return 0;
  // Casting an out-of-range double to int is undefined, so the limits are tested first.
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

std::string real_text(double v) {
  char s[64];
  std::snprintf(s, sizeof s, "%#.8g", v);
  return s;
}

std::string format_brho(double v) {
  // A huge value prints hundreds of digits in %f.
  char s[400];
  std::snprintf(s, sizeof s, "%9.6f", v);
  return s;
}
