#include "engine/design.hpp"

#include <cmath>

namespace morvane {
namespace {

// The first band (lowest number) with a weight of exactly zero, or 0.
int first_zero_weight_band(const DesignProblem& problem) {
  for (int b = 1; b <= problem.band_count; ++b) {
    if (problem.weight(b) == 0.0) return b;
  }
  return 0;
}

bool exchange_broke_down(const ExchangeResult& exchange, int term_count) {
  if (!std::isfinite(exchange.deviation)) return true;
  for (int j = 1; j <= term_count; ++j) {
    if (!std::isfinite(exchange.cosine_coefficients(j))) return true;
  }
  return false;
}

}  // namespace

DesignOutcome design_filter(const DesignProblem& problem) {
  DesignOutcome outcome;
  outcome.symmetry = derive_symmetry_case(problem);
  outcome.grid = build_dense_grid(problem, outcome.symmetry);

  // A zero weight divides by zero at the extremals (a differentiator's
  // weights are always 1).
  if (problem.kind == kMultibandFilter || problem.kind == kHilbertTransformer) {
    if (const int band = first_zero_weight_band(problem); band > 0) {
      outcome.refusal = Refusal::zero_weight;
      outcome.refused_band = band;
      return outcome;
    }
  }
  // Band 1 ending at 0 puts its only point where the case factor is zero.
  if (problem.kind == kDifferentiator || problem.kind == kHilbertTransformer) {
    if (problem.edges(2) == 0.0) {
      outcome.refusal = Refusal::band_one_ends_at_zero;
      outcome.refused_band = 1;
      return outcome;
    }
  }
  // Fewer points than extremals would repeat extremal indices.
  if (outcome.grid.point_count < outcome.symmetry.term_count + 1) {
    outcome.refusal = Refusal::too_few_grid_points;
    return outcome;
  }

  outcome.exchange = run_exchange(outcome.symmetry, outcome.grid, problem);
  outcome.exchange_ran = true;
  if (exchange_broke_down(outcome.exchange, outcome.symmetry.term_count)) {
    outcome.refusal = Refusal::breakdown;
    return outcome;
  }

  outcome.c = impulse_response(outcome.symmetry, outcome.exchange);
  return outcome;
}

}  // namespace morvane
