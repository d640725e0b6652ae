// The droplet-model mass formula against its worked values and against
// values computed by hand from the formula's steps.
#include <gtest/gtest.h>

#include <cmath>

#include "nucdata/mymass.h"

namespace {

struct worked {
  double z, a, esph, cmas, shell, excess;
};

// Rounded as published: Esph and cmas to 1e-5 MeV, mymass to 1e-4 MeV.
const worked kWorked[] = {
    {82, 208, -1628.09135, -8.31754, -11.16861, -19.4862},
    {92, 238, -1806.0538, 48.38462, -1.14326, 47.2414},
    {20, 40, -341.09394, -35.54155, 2.52958, -33.0120},
    {6, 12, -85.42976, 4.10389, 1.12278, 5.2267},
};

TEST(Mymass, WorkedValues) {
  for (const worked& w : kWorked) {
    SCOPED_TRACE(testing::Message() << "Z=" << w.z << " A=" << w.a);
    const double esph = droplet(w.z, w.a, shape_factors{}).e;
    EXPECT_NEAR(esph, w.esph, 6e-5);
    EXPECT_NEAR(dropmas(w.z, w.a, esph).cmas, w.cmas, 6e-6);
    EXPECT_NEAR(empshl(w.z, w.a, esph), w.shell, 6e-6);
    EXPECT_NEAR(mymass(w.z, w.a), w.excess, 6e-5);
  }
}

// Computed step by step from the formula in double precision, independently
// of this code: mass excess, pairing-corrected droplet mass and shell term.
struct by_hand {
  double z, a, cmas, shell, excess;
  const char* what;
};
const by_hand kByHand[] = {
    {7, 14, 8.582371547, -1.536701895, 7.045669652, "N = Z odd, no scan"},
    {0, 1, 55.985669431, 1.327268202, 57.312937632, "Z = 0, rise at step 38"},
    {36, 72, -58.520498037, 2.389512651, -56.130985386, "rise at step 73"},
    {50, 120, -90.014243248, -1.839463883, -91.853707131, "no scan"},
    {16, 16, 259.351454995, 0.0, 259.351454995, "scan without a rise"},
    {120, 300, 221.475083573, -6.637200556, 214.837883017, "beyond the tables"},
};

TEST(Mymass, ByHand) {
  for (const by_hand& h : kByHand) {
    SCOPED_TRACE(testing::Message() << "Z=" << h.z << " A=" << h.a << " " << h.what);
    const double esph = droplet(h.z, h.a, shape_factors{}).e;
    EXPECT_NEAR(dropmas(h.z, h.a, esph).cmas, h.cmas, 1e-8);
    EXPECT_NEAR(empshl(h.z, h.a, esph), h.shell, 1e-8);
    EXPECT_NEAR(mymass(h.z, h.a), h.excess, 1e-8);
  }
}

TEST(Mymass, ScanWithoutRiseGivesNoShellEnergy) {
  const double esph = droplet(16, 16, shape_factors{}).e;
  EXPECT_EQ(empshl(16, 16, esph), 0.0);
  EXPECT_EQ(mymass(16, 16), dropmas(16, 16, esph).cmas);
}

TEST(Mymass, PairingOfNEqualsZ) {
  // Odd N = Z: odd-odd pairing plus 30 / A.
  {
    const double a = 26, z = 13;
    const droplet_mass m = dropmas(z, a, droplet(z, a, shape_factors{}).e);
    EXPECT_NEAR(m.cmas - m.pmas, 12.0 / std::sqrt(a) - 10.0 / a + 30.0 / a, 1e-12);
  }
  // Even N = Z: even-even pairing only.
  {
    const double a = 24, z = 12;
    const droplet_mass m = dropmas(z, a, droplet(z, a, shape_factors{}).e);
    EXPECT_NEAR(m.cmas - m.pmas, 10.0 / a - 12.0 / std::sqrt(a), 1e-12);
  }
  // Odd A.
  {
    const double a = 17, z = 8;
    const droplet_mass m = dropmas(z, a, droplet(z, a, shape_factors{}).e);
    EXPECT_NEAR(m.cmas - m.pmas, 10.0 / a, 1e-12);
  }
}

TEST(Mymass, DeformationOfTheSphereCostsNothing) {
  const double esph = droplet(50, 120, shape_factors{}).e;
  EXPECT_EQ(defmass(50, 120, 0.0, esph), 0.0);
}

TEST(Mymass, FiniteOverTheWholeRange) {
  for (int z = 0; z <= 258; z += 1)
    for (int n : {0, 1, 2, 27, 28, 29, 125, 126, 127, 257, 258}) {
      const double v = mymass(z, z + n);
      if (z + n < 1) continue;
      ASSERT_TRUE(std::isfinite(v)) << "Z=" << z << " N=" << n;
    }
}

TEST(Mymass, NoValueOutsideItsRange) {
  const double outside[][2] = {{0, 0}, {1, 0}, {-1, 5}, {5, 4}, {10, -3}, {259, 300}, {10, 269}};
  for (const auto& p : outside) EXPECT_TRUE(std::isnan(mymass(p[0], p[1]))) << p[0] << " " << p[1];
}

}  // namespace
