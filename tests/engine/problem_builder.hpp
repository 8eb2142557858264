#pragma once

#include <initializer_list>

#include "entry/design_problem.hpp"

namespace morvane::testing {

// One band of a test problem: its edges, desired value (or slope) and weight.
struct Band {
  double lo;
  double hi;
  double desired;
  double weight;
};

// A problem as the entry dialogue would hand it over, with normalised edges.
inline DesignProblem make_problem(FilterKind kind, int length, std::initializer_list<Band> bands) {
  DesignProblem problem;
  problem.kind = kind;
  problem.length = length;
  problem.band_count = static_cast<int>(bands.size());
  problem.edge_unit = kNormalisedEdges;
  problem.sampling_rate = 1;
  int b = 1;
  for (const Band& band : bands) {
    problem.edges(2 * b - 1) = band.lo;
    problem.edges(2 * b) = band.hi;
    problem.desired(b) = band.desired;
    problem.weight(b) = band.weight;
    ++b;
  }
  return problem;
}

}  // namespace morvane::testing
