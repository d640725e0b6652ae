// Monomial numbering of transfer maps and the mappings into it from the
// numberings of the matrix file formats, plus the unit conversion of GIOS
// style coefficients (m, rad, relative) to cm, mrad and percent.
//
// Coordinates in their fixed order: x, a, y, b, p, t. A monomial index numbers
// the products of degree 1 to 5 degree by degree (1..6, 7..27, 28..83, 84..209,
// 210..461), within a degree in lexicographic order of the factors written in
// coordinate order: 1 x .. 6 t, 7 xx, 8 xa, .., 27 tt, 28 xxx, .., 83 ttt.
// Row i (1..6) of a map is the output coordinate whose degree-1 index is i.
#pragma once

#include <array>
#include <string>
#include <vector>

inline constexpr int kMonomials = 461;
// Coordinate numbers in the monomial index (0-based factor codes).
enum coordinate : int { CX = 0, CA = 1, CY = 2, CB = 3, CP = 4, CT = 5 };

// Rows 0..6 of a transfer map; entry j of rows 1..6 is the coefficient of
// monomial j (row 0 and entry 0 unused).
using matrix_rows = std::array<std::vector<double>, 7>;
// The three coefficient blocks of a GIOS file (index 1..3; 0 unused).
using gios_blocks = std::array<std::vector<double>, 4>;

// Monomial index of the product of the given coordinates (in any order), or 0
// when the degree is outside 1..5 or a factor is no coordinate.
int monomial_index(const std::vector<int>& factors);
// Letters of monomial i, e.g. "xa" for 8; "" outside 1..461.
std::string monomial_name(int i);

// Scale factor of monomial i: 100 per factor x, y, p, t and 1000 per factor a,
// b. Outside 1..461 prints "siconv: i is not in table.  i = %d" and gives 1.0.
double f(int i);

// Coefficient (i, j) *= f(i) / f(j) for rows 1..6, entries 1..matrix_size
// (bounded by the rows' length).
void siconv(matrix_rows& d_simatrix, int matrix_size);

// Monomial index of a TRANSPORT code (1 to 3 digits 1..6, non-decreasing; 1 x,
// 2 a, 3 y, 4 b, 5 path length (t), 6 momentum deviation (p)), or 0 for a code
// outside the table. The codes come from user files, so an unknown one is a
// read error of the caller, not a reason to end the program.
int ar(int i);

// Monomial index of GICO term i: for 1..83 the same product over the order
// x, a, y, b, l, d with l read as t and d as p; 84..461 map to themselves.
// Any other i is a programming error: prints "gicosyar: i not in table.  i = %d"
// and ends the process with status -72.
int gicoar(int i);

// GIOS term i (1..83) as letters over x, a, l, d, y, b, e.g. "yxa"; "" outside.
const char* gios_term(int i);

// Places GIOS blocks 1..3 (entries 1..83 in GIOS term order) into rows x, a,
// y, b and t of a zeroed map; d_length is the element length in m. Terms with
// l are dropped, d becomes 2p + p*p (products kept up to degree 3, 2 in row t),
// row t takes block 3 with reversed sign and the path-length corrections.
// Does nothing when a block or row has fewer than 84 entries.
void sigisi(const gios_blocks& d_gmatrix, matrix_rows& d_simatrix, double d_length);
