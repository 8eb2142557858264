#pragma once

#include <string>

#include "engine/design.hpp"
#include "entry/design_problem.hpp"
#include "morvane/design.hpp"

namespace morvane::api {

// The problem as the entry dialogue hands it to the engine: edges divided by
// the sampling rate when they are in Hz, the last edge of a multiband filter
// at 0.5, a sampling rate of 1 for normalised edges.
DesignProblem engine_problem(const Problem& problem);

// The problem in its own units with what the engine changes in it: the last
// edge of a multiband filter at half the sampling rate.
Problem as_designed(const Problem& problem);

// Everything of the design but the filter itself (coefficients, words,
// response), which add_filter() completes. The search for the shortest
// length looks at this much of every length it designs.
Design outline(const Problem& problem, const DesignProblem& engine, const DesignOutcome& outcome);
void add_filter(Design& design, const DesignProblem& engine, DesignOutcome& outcome);

// The shortest decimal form that reads back as the same double.
std::string number_text(double value);

}  // namespace morvane::api
