#pragma once

#include "engine/dense_grid.hpp"
#include "engine/impulse_response.hpp"
#include "engine/remez_exchange.hpp"
#include "entry/design_problem.hpp"

namespace morvane {

// Problems the engine declines to design because the arithmetic would
// divide by zero or break down on them.
enum class Refusal {
  none,
  zero_weight,            // kinds 1 and 3: a band weight of exactly 0 (refused_band names it)
  band_one_ends_at_zero,  // kinds 2 and 3: band 1 has the upper edge 0, where Q(f) vanishes
  too_few_grid_points,    // the grid has fewer points than the M + 1 extremals
  breakdown,              // the exchange ended with a deviation or coefficient not finite
};

struct DesignOutcome {
  SymmetryCase symmetry;
  DenseGrid grid;
  ExchangeResult exchange;
  Coefficients c;  // C(1..M), and C(M + 1) = 0 for an odd antisymmetric filter
  Refusal refusal = Refusal::none;
  int refused_band = 0;       // the band concerned, for zero_weight and band_one_ends_at_zero
  bool exchange_ran = false;  // true also for a breakdown, whose ending the caller reports first
};

// Symmetry case and grid, the checks that come before the exchange, the
// exchange, the check of its result, and the impulse response when nothing
// was refused.
DesignOutcome design_filter(const DesignProblem& problem);

}  // namespace morvane
