// The per-type meaning of the parameter cells 10..49 (and of the three
// reserved text cells where a type uses them), named after what the type's
// panel labels say. Every table that reads or writes a type's cells (panel,
// default row, engine-file block, import layout, length and drawing rules)
// and the tests use these names instead of bare column numbers.
#pragma once

#include "ground/document/rowtable.h"

namespace cols {

namespace beam {
inline constexpr int particles = 10;  // "Number of incident particles"
inline constexpr int energy = 11;     // MeV/u
inline constexpr int time0 = 12;      // "T0", us
inline constexpr int a = 13;
inline constexpr int z = 14;
inline constexpr int electrons = 15;
inline constexpr int xa_mode = 16;
inline constexpr int x_max = 17;
inline constexpr int a_max = 18;
inline constexpr int xa_r = 19;  // "rXA"
inline constexpr int x0 = 20;
inline constexpr int a0 = 21;
inline constexpr int yb_mode = 22;
inline constexpr int y_max = 23;
inline constexpr int b_max = 24;
inline constexpr int yb_r = 25;  // "rYB"
inline constexpr int y0 = 26;
inline constexpr int b0 = 27;
inline constexpr int et_mode = 28;
inline constexpr int e_max = 29;
inline constexpr int t_max = 30;
inline constexpr int et_r = 31;  // "rET"
inline constexpr int et_e0 = 32;
inline constexpr int et_t0 = 33;
}  // namespace beam

namespace drift_in_gas {
inline constexpr int a = 10;
inline constexpr int z = 11;
inline constexpr int thickness = 12;  // mg/cm2
inline constexpr int fkiwi = 13;
inline constexpr int fenstr = 14;
}  // namespace drift_in_gas

namespace coll {
inline constexpr int mode = 10;
inline constexpr int x0 = 11;
inline constexpr int y0 = 12;
inline constexpr int x_max = 13;
inline constexpr int y_max = 14;
inline constexpr int radius = 15;
}  // namespace coll

namespace slit {
inline constexpr int x_min = 10;
inline constexpr int x_max = 11;
inline constexpr int y_min = 12;
inline constexpr int y_max = 13;
}  // namespace slit

namespace matrix {
inline constexpr int file = COL_RES1;
inline constexpr int section = COL_P01;  // Brho selection: 0..29, -1 "other"
inline constexpr int order1 = 11;
inline constexpr int order2 = 12;
inline constexpr int a = 13;  // the "other" particle
inline constexpr int z = 14;
inline constexpr int energy = 15;
}  // namespace matrix

namespace matrixfile {
inline constexpr int directory = COL_RES1;
}  // namespace matrixfile

namespace target {
inline constexpr int at = 10;
inline constexpr int zt = 11;
inline constexpr int thickness = 12;  // mg/cm2
inline constexpr int distribution = 13;
inline constexpr int af = 14;
inline constexpr int zf = 15;
inline constexpr int fklwi = 16;
inline constexpr int fenstr = 17;
inline constexpr int fgold = 18;
inline constexpr int fwico = 19;
inline constexpr int fkauf = 20;
inline constexpr int freac = 21;
inline constexpr int density = 22;  // mg/cm3
inline constexpr int e1 = 23;
inline constexpr int e2 = 24;
inline constexpr int th_min = 25;
inline constexpr int th_max = 26;
}  // namespace target

namespace reaction_target {
inline constexpr int at = 10;
inline constexpr int zt = 11;
inline constexpr int thickness = 12;  // mg/cm2
inline constexpr int distribution = 13;
inline constexpr int af = 14;
inline constexpr int zf = 15;
inline constexpr int id = 16;
inline constexpr int fklwi = 17;
inline constexpr int fenstr = 18;
inline constexpr int fgold = 19;
inline constexpr int fwico = 20;
inline constexpr int fkauf = 21;
inline constexpr int freac = 22;
inline constexpr int density = 23;  // mg/cm3
inline constexpr int e1 = 24;
inline constexpr int e2 = 25;
inline constexpr int th_min = 26;
inline constexpr int th_max = 27;
}  // namespace reaction_target

namespace wedge {
inline constexpr int at = 10;
inline constexpr int zt = 11;
// thickness[mg/cm2] = thickness0 + thickness1 * x + thickness2 * x^2
inline constexpr int thickness0 = 12;
inline constexpr int thickness1 = 13;
inline constexpr int thickness2 = 14;
inline constexpr int fklwi = 15;
inline constexpr int fenstr = 16;
inline constexpr int fgold = 17;
inline constexpr int fwico = 18;
inline constexpr int mode_u = 19;  // inhomogeneous wedge
inline constexpr int thick_u0 = 20;
inline constexpr int thick_u1 = 21;
inline constexpr int thick_u2 = 22;
inline constexpr int density = 23;  // mg/cm3
inline constexpr int fchstr = 24;
}  // namespace wedge

namespace fragment {
inline constexpr int mode = 10;
inline constexpr int count = 11;  // "# of prm"
inline constexpr int pairs = 19;
// Fragment k = 1..pairs.
constexpr int z(int k) { return 10 + 2 * k; }
constexpr int a(int k) { return 11 + 2 * k; }
inline constexpr int file = COL_RES1;
}  // namespace fragment

namespace br_slit {
inline constexpr int a = 10;
inline constexpr int z = 11;
inline constexpr int energy = 12;  // MeV/u
inline constexpr int dbrho = 13;   // "dBrho/Brho"
inline constexpr int x0 = 14;
inline constexpr int y0 = 15;
inline constexpr int x_max = 16;
inline constexpr int y_max = 17;
inline constexpr int a0 = 18;
inline constexpr int b0 = 19;
inline constexpr int a_max = 20;
inline constexpr int b_max = 21;
}  // namespace br_slit

namespace stop {
inline constexpr int a = 10;
inline constexpr int z = 11;
}  // namespace stop

namespace rand {
inline constexpr int sigma_x = 10;
inline constexpr int sigma_a = 11;
inline constexpr int sigma_y = 12;
inline constexpr int sigma_b = 13;
inline constexpr int sigma_e = 14;
inline constexpr int sigma_t = 15;
inline constexpr int sigma_tof = 16;
}  // namespace rand

namespace shift {
inline constexpr int dx = 10;
inline constexpr int da = 11;
inline constexpr int dy = 12;
inline constexpr int db = 13;
inline constexpr int dz = 14;
inline constexpr int dtof = 15;
}  // namespace shift

namespace matter {
inline constexpr int am = 10;
inline constexpr int zm = 11;
inline constexpr int thickness = 12;  // mg/cm2
inline constexpr int mode_g = 13;
inline constexpr int g1 = 14;
inline constexpr int g2 = 15;
inline constexpr int dx = 16;
inline constexpr int dy = 17;
inline constexpr int angle = 18;
inline constexpr int fklwi = 19;
inline constexpr int fenstr = 20;
inline constexpr int mode_u = 21;  // inhomogeneous matter
inline constexpr int thick_u0 = 22;
inline constexpr int thick_u1 = 23;
inline constexpr int thick_u2 = 24;
inline constexpr int density = 25;  // mg/cm3
inline constexpr int fchstr = 26;
}  // namespace matter

namespace table {
inline constexpr int count = 10;  // "number of table entry"
inline constexpr int entries = 19;
// Entry k = 1..entries.
constexpr int ev(int k) { return 9 + 2 * k; }
constexpr int element(int k) { return 10 + 2 * k; }
}  // namespace table

namespace primary_beam {
inline constexpr int option = 10;
}  // namespace primary_beam

namespace charge_states {
inline constexpr int count = 10;  // "Number of charge states"
inline constexpr int values = 38;
// The value of charge state k = 0..values-1 ("0e", "1e", ...).
constexpr int value(int k) { return 11 + k; }
inline constexpr int file = COL_RES1;
inline constexpr int line = COL_RES2;
inline constexpr int offset = COL_RES3;
}  // namespace charge_states

namespace hbook1 {
inline constexpr int id = 10;
inline constexpr int bins = 11;
inline constexpr int x_min = 12;
inline constexpr int x_max = 13;
inline constexpr int title = 14;
}  // namespace hbook1

namespace hbook2 {
inline constexpr int x_id = 10;  // "cID"
inline constexpr int x_bins = 11;
inline constexpr int x_min = 12;
inline constexpr int x_max = 13;
inline constexpr int y_id = 14;
inline constexpr int y_bins = 15;
inline constexpr int y_min = 16;
inline constexpr int y_max = 17;
inline constexpr int title = 18;
}  // namespace hbook2

namespace option {
inline constexpr int pmatrix = 10;
inline constexpr int pcoll = 11;
inline constexpr int listmode = 12;
inline constexpr int electric = 13;
inline constexpr int debug = 14;
inline constexpr int clist = 15;
inline constexpr int order = 16;  // "Calculation order of matrix"
}  // namespace option

namespace velto {
inline constexpr int version = 10;
inline constexpr int splines = 11;  // 1: gzipped spline files
}  // namespace velto

namespace epax {
inline constexpr int version = 10;
inline constexpr int normalization = 11;
inline constexpr int u_heavy = 12;  // "u for Aproj>33 and Zfrag<Zprob"
inline constexpr int u_light = 13;  // "u for Aproj<=33 or Zfrag>=Zproj"
}  // namespace epax

namespace cross_section {
inline constexpr int mode = 10;
inline constexpr int count = 11;  // "number of xsection"
inline constexpr int triples = 12;
// Cross section k = 1..triples.
constexpr int z(int k) { return 9 + 3 * k; }
constexpr int a(int k) { return 10 + 3 * k; }
constexpr int sigma(int k) { return 11 + 3 * k; }
inline constexpr int file = COL_RES1;
}  // namespace cross_section

namespace read {
inline constexpr int beams = 10;
inline constexpr int file = COL_RES1;
inline constexpr int format = 11;
inline constexpr int save_point = 12;
inline constexpr int fragment_id = 13;
inline constexpr int ntuple_id = 14;
}  // namespace read

namespace call {
inline constexpr int library = COL_RES1;
inline constexpr int name = COL_RES2;
inline constexpr int option = COL_RES3;
inline constexpr int params = 15;
// Parameter k = 0..params-1 ("p0" ...).
constexpr int param(int k) { return 10 + k; }
}  // namespace call

namespace loop {
inline constexpr int count = 10;  // "Number of loops"
}  // namespace loop

// in-flight-decay; decay-in-magnet adds the magnet's cells.
namespace decay {
inline constexpr int length = 10;  // also written to LENGTH
inline constexpr int a = 11;
inline constexpr int z = 12;
inline constexpr int mode = 13;       // "decay mode"
inline constexpr int half_life = 14;  // ms
inline constexpr int q = 15;
inline constexpr int turn = 16;  // "turn when the decay occurs"
inline constexpr int magnet_type = 17;
inline constexpr int a_ref = 18;
inline constexpr int z_ref = 19;
inline constexpr int e_ref = 20;
inline constexpr int param1 = 21;
inline constexpr int param2 = 22;
}  // namespace decay

namespace randomize {
inline constexpr int seed = 10;
}  // namespace randomize

namespace cooler {
inline constexpr int mode = 10;
inline constexpr int energy = 11;  // MeV/u
inline constexpr int sigma = 12;   // %
}  // namespace cooler

namespace equilibrium_charge_states {
inline constexpr int mode = 10;
inline constexpr int param1 = 11;
inline constexpr int param2 = 12;
}  // namespace equilibrium_charge_states

// "*" rows: ten lines of text.
namespace comment {
inline constexpr int lines = 10;
constexpr int line(int k) { return 10 + k; }
}  // namespace comment

}  // namespace cols
