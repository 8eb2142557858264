#pragma once

#include <cstdio>
#include <string>

#include "morvane/design.hpp"

namespace morvane::testing {

// A real number as typed at a prompt, reading back as the same double.
inline std::string typed(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The answers that enter `problem` into the interactive program, with the
// output file out.txt, the detailed-plot answer and the stop. The dialogue
// takes 2 to 5 bands and a desired value of 1 or 0, and gives every band of
// a differentiator the weight 1.
inline std::string dialogue_answers(const Problem& problem, bool detailed_plot) {
  std::string answers = "out.txt\n";
  answers += std::to_string(static_cast<int>(problem.kind)) + "\n";
  answers += std::to_string(problem.bands.size()) + "\n";
  answers += std::to_string(problem.length) + "\n";
  if (problem.sampling_rate > 0) {
    answers += "2\n" + std::to_string(problem.sampling_rate) + "\n";
  } else {
    answers += "1\n";
  }
  for (const Band& band : problem.bands) {
    answers += typed(band.edges[0]) + "\n" + typed(band.edges[1]) + "\n";
  }
  for (const Band& band : problem.bands) answers += typed(band.desired) + "\n";
  if (problem.kind != Kind::differentiator) {
    for (const Band& band : problem.bands) answers += typed(band.weight) + "\n";
  }
  answers += detailed_plot ? "1\n" : "0\n";
  answers += "3\n";
  return answers;
}

}  // namespace morvane::testing
