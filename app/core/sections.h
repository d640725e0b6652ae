// The 30 magnetic-rigidity sections: the conversions between kinetic energy and
// Brho, and the text conversions that the section and field windows and the
// project file share.
#pragma once

#include <array>
#include <string>

#include "app/core/settings.h"

using section_array = std::array<section_data, kSections>;

// Brho in Tm of a particle of mass a (u) and charge state q at kinetic energy e
// (MeV/u). No guard for q = 0 or a = 0: the result is then inf or nan.
double brho_from_energy(double e, double a, int q);

// Kinetic energy in MeV/u of a particle of mass a and charge state q with
// rigidity brho; the inverse of brho_from_energy.
double energy_from_brho(double brho, double a, int q);

// "section%02d" of the index: the name after start-up, New and Open.
std::string default_section_name(int i);

// Decimal value of the text's beginning (0 for text that is no number),
// as atof reads it: "inf" and "nan" are numbers too, so every value the
// writer prints reads back.
double decimal_value(const char* text);
// Integer value of the text's beginning (0 for none), held at the ends of
// int's range instead of overflowing.
int integer_value(const char* text);
// A double truncated toward zero, held at the ends of int's range; nan is 0.
int truncate_to_int(double v);

// "%#.8g": eight significant digits, always with a point.
std::string real_text(double v);
// "%9.6f": how the windows show Brho.
std::string format_brho(double v);
