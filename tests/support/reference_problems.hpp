/*
 * Gives the tests the recorded reference runs by name, either as the raw bytes of a recorded file
 * or as the problem entered in that run. A test can thus design the problem afresh and compare its
 * output with the recording.
 */
#pragma once

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "entry/design_problem.hpp"

namespace morvane::testing {

// The bytes of one file of a recorded reference run.
inline std::string read_fixture(const std::string& run, const std::string& file) {
  // Binary mode keeps the CR LF line ends that byte comparisons depend on. A file that cannot be
  // opened yields an empty string, not an error.
  std::ifstream in(std::string(MORVANE_FIXTURES) + "/" + run + "/" + file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The problem a reference run enters, as the dialogue hands it to the
// design: edges normalised, every weight 1.
inline DesignProblem reference_problem(const std::string& run) {
  const auto problem = [](FilterKind kind, int length, std::int32_t sampling_rate,
                          std::initializer_list<double> edges,
                          std::initializer_list<double> desired) {
    DesignProblem p;
    p.kind = kind;
    p.length = length;
    // A sampling rate of 1 stands for normalised edges; any other rate marks the problem as
    // entered in Hz, although the edges passed in are already divided by the rate.
    p.edge_unit = sampling_rate == 1 ? kNormalisedEdges : kEdgesInHz;
    p.sampling_rate = sampling_rate;
    p.band_count = static_cast<std::int32_t>(desired.size());
    int i = 0;
    // The index is raised before use because edges, desired values and weights count from 1.
    for (const double e : edges) p.edges(++i) = e;
    i = 0;
    for (const double d : desired) {
      p.desired(++i) = d;
      p.weight(i) = 1.0;
    }
    return p;
  };
  if (run == "lowpass24") return problem(kMultibandFilter, 24, 1, {0, .08, .16, .5}, {1, 0});
  if (run == "lowpass33_hz8000") {
    return problem(kMultibandFilter, 33, 8000, {0, 1000.0 / 8000, 1500.0 / 8000, 0.5}, {1, 0});
  }
  if (run == "differentiator20") return problem(kDifferentiator, 20, 1, {0, .3, .35, .5}, {1, 0});
  if (run == "hilbert20") return problem(kHilbertTransformer, 20, 1, {.05, .2, .3, .45}, {1, 1});
  // Every name not matched above ends here, which is how menu_reprompts gets its four bands.
  return problem(kMultibandFilter, 31, 1, {0, .1, .15, .2, .25, .3, .35, .5}, {1, 0, 1, 0});
}

}  // namespace morvane::testing
