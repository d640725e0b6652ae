// Brho and energy of a section, and the text conversions of its windows.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>

#include "ground/document/sections.h"

TEST(Sections, BrhoOfCarbonAt400MevPerU) {
  const double brho = brho_from_energy(400.0, 12.0, 6);
  // The two texts differ in form: format_brho pads to nine characters with six decimals, real_text
  // gives eight significant digits and no padding.
  EXPECT_EQ(format_brho(brho), " 6.347176");
  EXPECT_EQ(real_text(brho), "6.3471762");
}

TEST(Sections, EnergyFromBrhoInvertsBrhoFromEnergy) {
  // Brho as shown has seven digits: the energy comes back to six.
  char e[32];
  std::snprintf(e, sizeof e, "%.3f", energy_from_brho(6.347176, 12.0, 6));
  EXPECT_STREQ(e, "400.000");
  struct Case {
    double e, a;
    int q;
  };
  const Case cases[] = {{1.0, 1.007, 1}, {100.0, 40.0, 18}, {1000.0, 238.05, 92}, {0.5, 4.0, 2}};
  for (const auto& c : cases) {
    const double brho = brho_from_energy(c.e, c.a, c.q);
    // The tolerance scales with the energy, 1e-9 for 1000 and 5e-13 for 0.5, so small energies are
    // held as tightly as large ones.
    EXPECT_NEAR(energy_from_brho(brho, c.a, c.q), c.e, c.e * 1e-12) << c.e;
  }
}

TEST(Sections, NoGuardForZeroChargeOrMass) {
  // Nothing is thrown or replaced here: a caller that needs a finite number must check the charge
  // and mass before the call.
  EXPECT_TRUE(std::isinf(brho_from_energy(100.0, 12.0, 0)));
  EXPECT_TRUE(std::isnan(energy_from_brho(1.0, 0.0, 6)) ||
              std::isinf(energy_from_brho(1.0, 0.0, 6)));
  EXPECT_EQ(brho_from_energy(0.0, 12.0, 6), 0.0);
}

TEST(Sections, DefaultNames) {
  EXPECT_EQ(default_section_name(0), "section00");
  EXPECT_EQ(default_section_name(29), "section29");
}

TEST(Sections, TextThatIsNoNumberIsZero) {
  EXPECT_EQ(decimal_value("abc"), 0.0);
  EXPECT_EQ(decimal_value(""), 0.0);
  EXPECT_EQ(decimal_value(nullptr), 0.0);
  EXPECT_EQ(decimal_value(" 12.5xyz"), 12.5);
  EXPECT_TRUE(std::isinf(decimal_value("inf")));
  EXPECT_EQ(integer_value("7.9"), 7);
  EXPECT_EQ(integer_value("x"), 0);
  EXPECT_EQ(integer_value("99999999999999"), INT_MAX);
  EXPECT_EQ(integer_value("-99999999999999"), INT_MIN);
  EXPECT_EQ(truncate_to_int(-6.9), -6);
  EXPECT_EQ(truncate_to_int(1e300), INT_MAX);
  EXPECT_EQ(truncate_to_int(NAN), 0);
}

TEST(Sections, Formats) {
  EXPECT_EQ(real_text(0.0), "0.0000000");
  EXPECT_EQ(real_text(12.0), "12.000000");
  // 1e300 has 301 digits before the point, then come the point and six decimals, 308 in all;
  // nothing is cut to the usual width of nine.
  EXPECT_EQ(format_brho(1e300).size(), 308u);
  EXPECT_EQ(format_brho(INFINITY), "      inf");
}
