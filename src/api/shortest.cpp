#include <algorithm>
#include <memory>

#include "api/engine_problem.hpp"

namespace morvane {
namespace {

// How far the design is from meeting the targets: the largest ratio of a
// band's deviation to its target. At most 1 when every target is met.
double worst_ratio(const Design& design, const std::vector<double>& targets) {
  double worst = 0.0;
  for (std::size_t b = 0; b < targets.size(); ++b) {
    worst = std::max(worst, design.bands[b].deviation / targets[b]);
  }
  return worst;
}

bool meets(const Design& design, const std::vector<double>& targets) {
  for (std::size_t b = 0; b < targets.size(); ++b) {
    if (!(design.bands[b].deviation <= targets[b])) return false;
  }
  return true;
}

}  // namespace

ShortestDesign design_shortest(const Problem& problem, const std::vector<Target>& targets) {
  if (auto issue = check_targets(problem, targets)) throw InvalidProblem(*issue);

  ShortestDesign result;
  for (const Target& target : targets) result.target_deviations.push_back(target_deviation(target));
  const double largest =
      *std::max_element(result.target_deviations.begin(), result.target_deviations.end());

  Problem candidate = problem;
  for (std::size_t b = 0; b < candidate.bands.size(); ++b) {
    candidate.bands[b].weight = largest / result.target_deviations[b];
  }
  // An even multiband filter has a zero at half the sampling rate, which its
  // last band reaches.
  const bool passband_at_half =
      problem.kind == Kind::multiband && problem.bands.back().desired != 0.0;

  // The best length so far, should none meet the targets: a converged
  // design before one that is not, then the smallest worst ratio.
  int best_length = 0;
  bool best_converged = false;
  double best_ratio = 0.0;
  Design refused;

  auto outcome = std::make_unique<DesignOutcome>();
  for (int length = kShortestLength; length <= kLongestLength; ++length) {
    if (passband_at_half && length % 2 == 0) continue;
    candidate.length = length;
    const DesignProblem engine = api::engine_problem(candidate);
    *outcome = design_filter(engine);
    result.lengths_designed += 1;
    Design attempt = api::outline(candidate, engine, *outcome);
    if (!attempt.designed()) {
      refused = std::move(attempt);
      continue;
    }
    // A design whose exchange stopped before it converged is not known to
    // be optimal, and its deviation is no bound on its error.
    const bool converged = attempt.ending == Ending::converged;
    if (converged && meets(attempt, result.target_deviations)) {
      api::add_filter(attempt, engine, *outcome);
      result.found = true;
      result.design = std::move(attempt);
      return result;
    }
    const double ratio = worst_ratio(attempt, result.target_deviations);
    const bool better = best_length == 0 || (converged && !best_converged) ||
                        (converged == best_converged && ratio < best_ratio);
    if (better) {
      best_length = length;
      best_converged = converged;
      best_ratio = ratio;
    }
  }

  if (best_length == 0) {
    result.design = std::move(refused);
    return result;
  }
  candidate.length = best_length;
  result.design = design(candidate);
  return result;
}

}  // namespace morvane
