#pragma once

#include "engine/constants.hpp"
#include "entry/design_problem.hpp"
#include "entry/table.hpp"

namespace morvane {

// How the symmetry of the impulse response shapes the approximation.
struct SymmetryCase {
  bool antisymmetric = false;  // kinds 2 and 3: C(N + 1 - j) = -C(j)
  bool odd_length = false;     // N is odd
  int term_count = 0;          // M: cosine terms, and independent coefficients of C
};

SymmetryCase derive_symmetry_case(const DesignProblem& problem);

// The dense set of frequencies on which the weighted error is minimised. The
// targets are already divided, and the weights multiplied, by the factor
// Q(f) that the symmetry case imposes, so the exchange approximates a plain
// cosine series. Entries beyond point_count are left as they were.
struct DenseGrid {
  double spacing = 0.0;  // step between neighbouring points of a band
  int point_count = 0;
  Table<double, kGridCapacity> frequency;  // cycles per sample, 0 to 0.5
  Table<double, kGridCapacity> target;     // desired value / Q(f)
  Table<double, kGridCapacity> weighting;  // weight * Q(f)
};

// The desired response of band b (1-based) at the normalised frequency f:
// for a differentiator the band's slope times f, otherwise the band's value.
double desired_value(const DesignProblem& problem, double f, int b);

// The weight of band b at f: for a differentiator band with a slope the
// band's weight divided by f (the ripple is relative to the response), for
// every other band its constant weight.
double WATE(const DesignProblem& problem, double f, int b);

// The case factor Q(f): 1, cos(pi f), sin(2 pi f) or sin(pi f).
double case_factor(const SymmetryCase& symmetry, double f);

DenseGrid build_dense_grid(const DesignProblem& problem, const SymmetryCase& symmetry);

}  // namespace morvane
