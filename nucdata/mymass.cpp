// Droplet-model mass excess with an empirical, deformation-damped shell
// correction.
#include "nucdata/mymass.h"

#include <cmath>
#include <limits>

namespace {

// Model constants.
constexpr double a1 = 15.96;  // volume
constexpr double a2 = 20.69;  // surface
constexpr double a3 = 0.0;    // curvature
constexpr double zj = 36.8;   // symmetry J
constexpr double q = 17.0;    // neutron skin Q
constexpr double rz = 1.18;   // radius constant r0
constexpr double zk = 240.0;  // compressibility K
constexpr double zl = 100.0;  // L
constexpr double zm = 0.0;    // M

constexpr double kThird = 0.3333333333333333;
constexpr double kFiveThirds = 1.6666666666666667;

// Magic numbers; index 0 is not used.
constexpr double xmn[11] = {0, 0, 2, 8, 14, 28, 50, 82, 126, 184, 258};

// Finds the shell with xmn[i] < n <= xmn[i+1]; n = 20 gives i = 4, between 14 and 28. The result
// is 0 at both ends of the shell, because sq[i] is the slope of the chord between them.
double shell_term(double n, const double* sq) {
  int i = 1;
  while (i < 9 && n > xmn[i + 1]) ++i;
  return sq[i] * (n - xmn[i]) - 0.6 * (std::pow(n, kFiveThirds) - std::pow(xmn[i], kFiveThirds));
}

}  // namespace

droplet_energy droplet(double z, double a, const shape_factors& f) {
  const double c1 = 0.8639870399999999 / rz;
  const double c2 = c1 * c1 / 168.0 * (0.5 / zj + 9.0 / zk);
  const double c3 = 2.5 * c1 * (0.99 / rz) * (0.99 / rz);
  const double c4 = 0.763608822138538 * c1;
  const double c4p = c4 / 1.25992105;
  const double c5 = c1 * c1 / q / 64.0;
  const double t3 = 0.1875 * c1 / q;
  const double t4 = 2.25 * zj / q;
  const double t5 = 2.0 * a2 / zk;
  const double t6 = zl / zk;
  const double t7 = c1 / zk;
  const double t8 = zj * t4;
  const double t9 = 0.5 * zk;
  const double t10 = 0.5 * zm;

  const double x = std::pow(a, kThird);
  const double x2 = x * x;
  // This is (N - Z) / A, the relative neutron excess.
  const double i = 1.0 - 2.0 * z / a;

  droplet_energy r;
  // The three results build on each other: epsilon uses delta, and the energy uses both.
  const double d = (t3 * z / x2 * f.bv + i) / (t4 / x * f.bs + 1.0);
  const double eps = -t5 / x * f.bs + t6 * d * d + t7 * z * z / (x2 * x2) * f.bc;
  r.delta = d;
  r.epsilon = eps;
  r.e = a * (zj * d * d - a1 - t9 * eps * eps + t10 * d * d * d * d) + x2 * (t8 * d * d + a2) * f.bs +
        a3 * x * f.bk + z * z * (c1 / x * f.bc - c2 * x * f.br - c3 / a - f.bw * c5) - c4p * z;
  return r;
}

droplet_mass dropmas(double z, double a, double e) {
  const double n = a - z;
  const double i = (n - z) / a;
  const double hld = 12.0 / std::sqrt(a);
  const double bd = 10.0 / a;

  const long whole_a = static_cast<long>(a);
  const long whole_z = static_cast<long>(z);
  const long whole_n = static_cast<long>(n);
  // Even Z and N lower the mass, odd Z and N raise it by the same amount, and odd A lies between.
  // For A = 16, hld is 3 and bd 0.625, giving -2.375 and +2.375.
  double evod = bd - hld;
  if (whole_a % 2 != 0) evod = bd;
  if (whole_z % 2 != 0 && whole_n % 2 != 0) evod = hld - bd;

  double odod = 0.0;
  // Extra term for odd Z equal to N: Z = 7, A = 14 adds 30 / 14 = 2.14.
  if (n == z && whole_n % 2 != 0) odod = 30.0 / a;

  droplet_mass m;
  m.pmas = 8.07169 * n + 7.28922 * z + e + 30.0 * std::fabs(i) - 0.00001433 * std::pow(z, 2.39);
  m.cmas = m.pmas + (evod + odod);
  return m;
}

// Energy of the deformed shape relative to esph, which the caller must have computed for the same
// z and a.
double defmass(double z, double a, double alpha, double esph) {
  const double a2_ = alpha * alpha;
  const double a3_ = a2_ * alpha;
  shape_factors f;
  f.bs = 1.0 + 0.4 * a2_ - 0.038095238 * a3_;
  f.bc = 1.0 - 0.2 * a2_ - 0.038095238 * a3_;
  f.bk = 1.0 + 0.4 * a2_ - 0.152380952 * a3_;
  f.br = f.bk;
  f.bv = 1.0 - 0.2 * a2_ - 0.019047619 * a3_;
  f.bw = 1.0;
  return droplet(z, a, f).e - esph;
}

double empshl(double z, double a, double esph) {
  // Chord slopes of 0.6 n^(5/3) across each shell; shell_term subtracts the curve itself.
  double sq[10] = {};
  for (int i = 1; i <= 9; ++i)
    sq[i] = 0.6 * (std::pow(xmn[i + 1], kFiveThirds) - std::pow(xmn[i], kFiveThirds)) / (xmn[i + 1] - xmn[i]);

  const double n = a - z;
  const double x = std::pow(a, kThird);
  // 1.58740105 is 2^(2/3), so the sum is divided by (A / 2)^(2/3).
  const double s = 5.8 * ((shell_term(n, sq) + shell_term(z, sq)) * 1.58740105 / (x * x) - 0.325 * x);

  const double alpha1 = 0.444 * 2.236067977 / x;
  const double alpha2 = 2.0 * alpha1;
  const double e1 = defmass(z, a, alpha1, esph);
  const double e2 = defmass(z, a, alpha2, esph);
  // The cubic e t^2 - f t^3 passes through e1 at t = 1 and e2 at t = 2.
  const double e = 2.0 * e1 - e2 / 4.0;
  const double f = e1 - e2 / 4.0;
  // Near t = 0 the scanned curve behaves as s + (e - 3s) t^2. If e is at least 3s it does not fall
  // away from the sphere, and the undamped correction s stands.
  if (!(e < 3.0 * s)) return s;

  // The step is accumulated, so the scan stops one short of t = 2.
  double shell = s;
  for (double t = 0.01; t <= 2.0; t += 0.01) {
    // The shell part starts at s for t = 0, fades with growing deformation and changes sign near t
    // = 0.71.
    const double v = e * t * t - f * t * t * t + std::exp(-t * t) * (1.0 - 2.0 * t * t) * s;
    // The first rise means the previous step was the lowest point so far; its value is the
    // correction.
    if (v - shell > 0.0) return shell;
    shell = v;
  }
  // Reached when the curve never rose during the scan, so no minimum was found and no correction
  // is given.
  return 0.0;
}

double mymass(double z, double a) {
  const double n = a - z;
  // Outside these bounds the formula divides by zero, takes fractional powers
  // of negative numbers or runs past the magic-number table.
  if (!(a >= 1.0 && z >= 0.0 && n >= 0.0 && z <= 258.0 && n <= 258.0))
    return std::numeric_limits<double>::quiet_NaN();
  // One undeformed energy serves both steps: dropmas builds the mass on it, and empshl uses it as
  // the zero of the deformation energy.
  const double esph = droplet(z, a, shape_factors{}).e;
  const droplet_mass m = dropmas(z, a, esph);
  const double shell = empshl(z, a, esph);
  return m.cmas + shell;
}
