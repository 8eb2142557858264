/*
 * Validates a filter problem before it is designed and converts between band targets and linear
 * deviations. check_problem() goes through the problem in a fixed order and returns the first
 * fault as a field path and a reason, or nothing when the problem passes. check_targets() runs the
 * same checks for the search for the shortest length, then tests each target against the band it
 * belongs to. target_deviation() turns a target into the deviation that search compares with, and
 * in_measure() turns a reached deviation back into the target's unit. Nothing is kept between
 * calls.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "api/engine_problem.hpp"

namespace morvane {
namespace {

using api::number_text;

std::string band_path(std::size_t b) { return "bands[" + std::to_string(b) + "]"; }

std::string edge_path(std::size_t b, std::size_t side) {
  return band_path(b) + ".edges[" + std::to_string(side) + "]";
}

}  // namespace

const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::multiband:
      return "multiband";
    case Kind::differentiator:
      return "differentiator";
    case Kind::hilbert:
      return "hilbert";
  }
  return "";
}

// The name is also the last part of the field path in check_targets(), as in "bands[0].ripple_db",
// so it has to stay the field's name in the problem file.
const char* measure_name(Measure measure) {
  switch (measure) {
    case Measure::max_deviation:
      return "max_deviation";
    case Measure::ripple_db:
      return "ripple_db";
    case Measure::attenuation_db:
      return "attenuation_db";
  }
  return "";
}

// One issue comes back even when several fields are wrong. A sampling rate of 0 passes and means
// that the edges are already fractions.
std::optional<ProblemIssue> check_problem(const Problem& problem) {
  if (problem.kind != Kind::multiband && problem.kind != Kind::differentiator &&
      problem.kind != Kind::hilbert) {
    return ProblemIssue{"kind", "not a filter kind"};
  }
  if (problem.length < kShortestLength || problem.length > kLongestLength) {
    return ProblemIssue{"length", std::to_string(problem.length) + " is outside " +
                                      std::to_string(kShortestLength) + " to " +
                                      std::to_string(kLongestLength)};
  }
  if (problem.sampling_rate < 0) {
    return ProblemIssue{"sampling_rate",
                        std::to_string(problem.sampling_rate) + " is not positive"};
  }
  if (problem.bands.empty()) return ProblemIssue{"bands", "there is no band"};
  if (problem.bands.size() > static_cast<std::size_t>(kMostBands)) {
    return ProblemIssue{"bands", std::to_string(problem.bands.size()) + " bands, more than " +
                                     std::to_string(kMostBands)};
  }

  // The edges are checked as the dialogue checks them: normalised, one after
  // the other, each against the one before.
  const bool in_hz = problem.sampling_rate > 0;
  // At a rate of 8000 an edge of 1000 is checked as 0.125; the messages still quote the edge in
  // its own unit.
  const double rate = in_hz ? static_cast<double>(problem.sampling_rate) : 1.0;
  double previous = 0.0;
  std::string previous_path;
  for (std::size_t b = 0; b < problem.bands.size(); ++b) {
    const Band& band = problem.bands[b];
    for (std::size_t side = 0; side < 2; ++side) {
      const double edge = band.edges[side];
      const std::string path = edge_path(b, side);
      // This has to come before the range tests: NaN compares false with both bounds and would
      // pass them.
      if (!std::isfinite(edge)) return ProblemIssue{path, number_text(edge) + " is not finite"};
      const double normalised = in_hz ? edge / rate : edge;
      if (normalised < 0.0) return ProblemIssue{path, number_text(edge) + " is below 0"};
      if (normalised > 0.5) {
        return ProblemIssue{path, number_text(edge) + " is above " +
                                      (in_hz ? number_text(rate / 2.0) + ", half the sampling rate"
                                             : std::string("0.5"))};
      }
      // Only a decrease is refused, so a band may start where the one before ended, and its two
      // edges may be equal. The empty path marks the very first edge, which has no predecessor.
      // Edges 0, 0.2 and then 0.1 fail at bands[1].edges[0].
      if (!previous_path.empty() && normalised < previous) {
        return ProblemIssue{path, number_text(edge) + " is below " + previous_path + ", " +
                                      number_text(in_hz ? previous * rate : previous)};
      }
      previous = normalised;
      previous_path = path;
    }
    if (!std::isfinite(band.desired)) {
      return ProblemIssue{band_path(b) + ".desired", number_text(band.desired) + " is not finite"};
    }
    // The negated comparison catches NaN along with zero and negative weights; the message then
    // tells the two cases apart.
    if (!(band.weight > 0.0) || !std::isfinite(band.weight)) {
      return ProblemIssue{band_path(b) + ".weight",
                          number_text(band.weight) +
                              (std::isfinite(band.weight) ? " is not positive" : " is not finite")};
    }
  }
  return std::nullopt;
}

double target_deviation(const Target& target) {
  switch (target.measure) {
    case Measure::max_deviation:
      return target.value;
    case Measure::ripple_db: {
      // Solves r = 20 log10((1 + d) / (1 - d)) for d. A ripple of 1 dB gives a gain of about 1.122
      // and so d = 0.122 / 2.122, about 0.0575.
      const double gain = std::pow(10.0, target.value / 20.0);
      return (gain - 1.0) / (gain + 1.0);
    }
    case Measure::attenuation_db:
      // An attenuation of 40 dB gives a deviation of 0.01.
      return std::pow(10.0, -target.value / 20.0);
  }
  return 0.0;
}

double in_measure(Measure measure, double deviation) {
  switch (measure) {
    case Measure::max_deviation:
      return deviation;
    case Measure::ripple_db:
      // From a deviation of 1 on the quotient below has no finite positive value; the negated test
      // sends NaN here too.
      if (!(deviation < 1.0)) return std::numeric_limits<double>::infinity();
      return 20.0 * std::log10((1.0 + deviation) / (1.0 - deviation));
    case Measure::attenuation_db:
      return -20.0 * std::log10(deviation);
  }
  return deviation;
}

std::optional<ProblemIssue> check_targets(const Problem& problem,
                                          const std::vector<Target>& targets) {
  // The search sets the length and the weights itself.
  Problem any_length = problem;
  // With a valid length and valid weights in the copy, check_problem() can object only to the
  // other fields. The caller's problem stays as it is.
  any_length.length = kShortestLength;
  for (Band& band : any_length.bands) band.weight = 1.0;
  if (auto issue = check_problem(any_length)) return issue;

  // The loop below indexes the problem's bands by target, so the counts must agree first.
  if (targets.size() != problem.bands.size()) {
    return ProblemIssue{"bands", std::to_string(targets.size()) + " targets for " +
                                     std::to_string(problem.bands.size()) + " bands"};
  }
  double largest = 0.0;
  for (const Target& target : targets) largest = std::max(largest, target_deviation(target));
  for (std::size_t b = 0; b < targets.size(); ++b) {
    const Target& target = targets[b];
    const std::string path = band_path(b) + "." + measure_name(target.measure);
    const std::string value = number_text(target.value);
    if (!std::isfinite(target.value)) return ProblemIssue{path, value + " is not finite"};
    if (!(target.value > 0.0)) return ProblemIssue{path, value + " is not positive"};
    // A negative desired value counts as a gain too.
    const bool has_gain = problem.bands[b].desired != 0.0;
    if (target.measure == Measure::ripple_db && !has_gain) {
      return ProblemIssue{path,
                          "a ripple is for a band with a gain, and this band's desired value is 0 "
                          "(give attenuation_db or max_deviation)"};
    }
    if (target.measure == Measure::attenuation_db && has_gain) {
      return ProblemIssue{path,
                          "an attenuation is for a band of gain 0, and this band's desired value "
                          "is " +
                              number_text(problem.bands[b].desired) +
                              " (give ripple_db or max_deviation)"};
    }
    const double deviation = target_deviation(target);
    // design_shortest() gives each band the weight largest / deviation: targets of 0.1 and 0.01
    // get weights 1 and 10. A deviation that rounds to zero, as for an attenuation of 8000 dB, or
    // a quotient that overflows would leave no usable weight.
    if (!(deviation > 0.0) || !std::isfinite(largest / deviation)) {
      return ProblemIssue{path, value + " asks for a deviation too small to be weighed against " +
                                    "the other bands"};
    }
  }
  return std::nullopt;
}

}  // namespace morvane
