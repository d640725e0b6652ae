// Droplet-model mass formula: the mass excess of a nucleus that no mass table
// holds. Z and A are doubles holding whole numbers.
#pragma once

// Factors by which a deformed shape scales the terms of the droplet energy;
// all 1 for the sphere.
struct shape_factors {
  double bs = 1.0;  // surface
  double bc = 1.0;  // Coulomb
  double bk = 1.0;  // curvature
  double br = 1.0;  // c2 term
  double bv = 1.0;  // Coulomb part of delta
  double bw = 1.0;  // c5 term
};

struct droplet_energy {
  double e = 0.0;        // droplet energy in MeV
  double delta = 0.0;    // bulk asymmetry
  double epsilon = 0.0;  // dilatation
};

struct droplet_mass {
  double pmas = 0.0;  // mass excess without pairing
  double cmas = 0.0;  // with pairing
};

// Droplet energy for the shape `f` (the sphere: all factors 1).
droplet_energy droplet(double z, double a, const shape_factors& f);

// Mass excess from the droplet energy: neutron and hydrogen excesses, Wigner,
// electron binding and pairing terms.
droplet_mass dropmas(double z, double a, double e);

// Energy of the shape with deformation alpha, relative to the sphere.
double defmass(double z, double a, double alpha, double esph);

// Empirical shell correction, damped by the deformation found by a scan.
double empshl(double z, double a, double esph);

// Mass excess in MeV of the nucleus (Z, A). Finite for A >= 1, 0 <= Z <= A and
// N, Z up to 258; NaN outside that range, where the formula has no value.
double mymass(double z, double a);
