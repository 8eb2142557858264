#pragma once

#include <cstdint>

#include "engine/constants.hpp"
#include "engine/dense_grid.hpp"
#include "entry/design_problem.hpp"
#include "entry/table.hpp"

namespace morvane {

// Why the exchange stopped. Only a fall of the deviation is reported to the
// user (by the caller, with the convergence-failure message); every ending
// goes on to the final cosine transform of the last interpolation.
enum class ExchangeEnding { converged, deviation_fell, iteration_limit };

struct ExchangeResult {
  // Grid indices of the extremal set, ascending, in 1..M+1; entry M+2 holds
  // the sentinel point_count + 1.
  Table<std::int32_t, kTermCapacity> extremals;
  // Magnitude of the weighted error at the extremals of the last interpolation.
  double deviation = 0.0;
  // a(1..M) of A(f) = a(1) + a(2) cos(2 pi f) + ... + a(M) cos(2 pi (M-1) f);
  // a(M+1) and a(M+2) are 0 when M <= 3.
  Table<double, kTermCapacity> cosine_coefficients;
  ExchangeEnding ending = ExchangeEnding::converged;
  int iterations = 0;  // interpolations carried out, at most iteration_limit
};

// The extremal set the exchange starts from: M grid indices spread evenly
// from 1 upward (truncated), then the last grid point.
Table<std::int32_t, kTermCapacity> initial_extremal_set(int point_count, int term_count);

// Finds the weighted minimax approximation of the grid's targets by a cosine
// series of M = symmetry.term_count terms. Of the problem it reads edges(1),
// edges(2 * band_count) and band_count. Prints nothing.
ExchangeResult run_exchange(const SymmetryCase& symmetry, const DenseGrid& grid,
                            const DesignProblem& problem);

}  // namespace morvane
