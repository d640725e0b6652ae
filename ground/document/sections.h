// The 30 magnetic-rigidity sections: the conversions between kinetic energy and
// Brho, and the text conversions that the section and field windows and the
// project file share.
#pragma once

#include <array>
#include <string>

#include "ground/text/number_text.h"
#include "ground/document/settings.h"

using section_array = std::array<section_data, kSections>;

// The X colour name of each section: the element list colours a section's
// rows with it, and the beam-line drawing draws the section in it.
extern const char* const kSectionColours[kSections];

// Brho in Tm of a particle of mass a (u) and charge state q at kinetic energy e
// (MeV/u). No guard for q = 0 or a = 0: the result is then inf or nan.
double brho_from_energy(double e, double a, int q);

// Kinetic energy in MeV/u of a particle of mass a and charge state q with
// rigidity brho; the inverse of brho_from_energy.
double energy_from_brho(double brho, double a, int q);

// "section%02d" of the index: the name after start-up, New and Open.
std::string default_section_name(int i);
// The 30 sections with their default names and every value 0.
section_array default_sections();

// "%9.6f": how the windows show Brho.
std::string format_brho(double v);
