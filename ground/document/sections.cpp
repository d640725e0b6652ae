/*
 * Converts between kinetic energy per mass unit and magnetic rigidity with the relativistic
 * energy-momentum relation, and supplies the default names and the Brho text.
 */
#include "ground/document/sections.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double kAmu = 931.4940428;        // MeV
// Twice kAmu, and the next constant is its square; all three must change together, or the two
// conversions stop being inverses.
constexpr double kTwoAmu = 1862.9880856;
constexpr double kAmuSquared = 867681.1517718883;
constexpr double kC = 3.1071306;            // with kAmu: the speed of light in these units
}  // namespace

const char* const kSectionColours[kSections] = {
    "LightSlateBlue", "red",       "green",     "yellow",         "cyan",
    "magenta",        "LightGray", "orange",    "LawnGreen",      "pink",
    "chocolate",      "SkyBlue",   "purple",    "goldenrod",      "red",
    "green",          "LightSlateBlue", "yellow", "cyan",         "magenta",
    "LightGray",      "orange",    "LawnGreen", "pink",           "chocolate",
    "SkyBlue",        "purple",    "goldenrod", "red",            "green"};

double brho_from_energy(double e, double a, int q) {
  // The root is the momentum per mass unit, in MeV. For e = 100, a = 12, q = 6 it is about 443.06,
  // which gives a Brho of about 2.956.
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

section_array default_sections() {
  section_array s;
  for (int i = 0; i < kSections; ++i) s[static_cast<std::size_t>(i)].name = default_section_name(i);
  return s;
}

std::string format_brho(double v) {
  // A huge value prints hundreds of digits in %f.
  char s[400];
  // The largest double has 309 digits before the point, so sign, point and six decimals still fit
  // the buffer.
  std::snprintf(s, sizeof s, "%9.6f", v);
  return s;
}
