#include "engine/dense_grid.hpp"

#include <cmath>

namespace morvane {

SymmetryCase derive_symmetry_case(const DesignProblem& problem) {
  const int n = problem.length;
  SymmetryCase symmetry;
  symmetry.antisymmetric = problem.kind != kMultibandFilter;
  symmetry.odd_length = n - 2 * (n / 2) == 1;
  symmetry.term_count = n / 2;
  if (symmetry.odd_length && !symmetry.antisymmetric) symmetry.term_count += 1;
  return symmetry;
}

double desired_value(const DesignProblem& problem, double f, int b) {
  if (problem.kind == kDifferentiator) return problem.desired(b) * f;
  return problem.desired(b);
}

double WATE(const DesignProblem& problem, double f, int b) {
  if (problem.kind == kDifferentiator && problem.desired(b) >= slope_weight_threshold) {
    return problem.weight(b) / f;
  }
  return problem.weight(b);
}

double case_factor(const SymmetryCase& symmetry, double f) {
  if (!symmetry.antisymmetric) return symmetry.odd_length ? 1.0 : std::cos(pi_single * f);
  return symmetry.odd_length ? std::sin(two_pi_single * f) : std::sin(pi_single * f);
}

DenseGrid build_dense_grid(const DesignProblem& problem, const SymmetryCase& symmetry) {
  DenseGrid grid;
  grid.spacing = 0.5 / static_cast<double>(grid_density * symmetry.term_count);

  grid.frequency(1) = problem.edges(1);
  if (symmetry.antisymmetric && problem.edges(1) < grid.spacing) grid.frequency(1) = grid.spacing;

  // The points of a band are reached by adding the spacing to the previous
  // point; the rounding of these sums decides how many points fit below the
  // upper edge. The last regular point is then replaced by the edge itself.
  int j = 1;
  for (int b = 1; b <= problem.band_count; ++b) {
    const double hi = problem.edges(2 * b);
    do {
      const double f = grid.frequency(j);
      grid.target(j) = desired_value(problem, f, b);
      grid.weighting(j) = WATE(problem, f, b);
      ++j;
      grid.frequency(j) = f + grid.spacing;
    } while (!(grid.frequency(j) > hi));

    grid.frequency(j - 1) = hi;
    grid.target(j - 1) = desired_value(problem, hi, b);
    grid.weighting(j - 1) = WATE(problem, hi, b);

    if (b < problem.band_count) grid.frequency(j) = problem.edges(2 * b + 1);
  }
  grid.point_count = j - 1;

  // The two cases whose factor vanishes at f = 0.5 lose a last point that
  // comes too close to it.
  if (symmetry.antisymmetric == symmetry.odd_length && grid.point_count >= 1 &&
      grid.frequency(grid.point_count) > 0.5 - grid.spacing) {
    grid.point_count -= 1;
  }

  if (symmetry.antisymmetric || !symmetry.odd_length) {
    for (int i = 1; i <= grid.point_count; ++i) {
      const double q = case_factor(symmetry, grid.frequency(i));
      grid.target(i) = grid.target(i) / q;
      grid.weighting(i) = grid.weighting(i) * q;
    }
  }
  return grid;
}

}  // namespace morvane
