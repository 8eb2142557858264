// The search for the shortest filter that meets a target in every band.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "morvane/design.hpp"
#include "support/problem_cases.hpp"

namespace morvane {
namespace {

// Runs the search for the shortest filter on a table of problems, each band carrying a target, and
// checks the outcome by brute force. The parameterised test redesigns every admissible length
// below the chosen one with the weights the search derives, and expects each to miss a target. The
// other tests cover those weights, a search that no length satisfies, a problem refused
// throughout, the conversion between measures and deviations, and the messages for targets that
// break a rule.
struct Search {
  const char* name;
  Problem problem;
  // One target per band, in band order; a different count is reported as an issue.
  std::vector<Target> targets;
};

Target ripple(double db) { return {Measure::ripple_db, db}; }
Target attenuation(double db) { return {Measure::attenuation_db, db}; }
Target deviation(double d) { return {Measure::max_deviation, d}; }

// The length is 0 throughout because the search picks it, and the bands leave out their weight
// because that follows from the targets.
std::vector<Search> searches() {
  using testing::problem_of;
  return {
      {"lowpass_48k",
       problem_of(Kind::multiband, 0, 48000, {{{0, 4000}, 1}, {{6000, 24000}, 0}}),
       {ripple(0.5), attenuation(60)}},
      {"lowpass_tight_ripple",
       problem_of(Kind::multiband, 0, 0, {{{0, 0.1}, 1}, {{0.15, 0.5}, 0}}),
       {ripple(0.01), attenuation(40)}},
      {"highpass",
       problem_of(Kind::multiband, 0, 0, {{{0, 0.2}, 0}, {{0.28, 0.5}, 1}}),
       {attenuation(50), ripple(0.2)}},
      {"bandpass",
       problem_of(Kind::multiband, 0, 0, {{{0, 0.1}, 0}, {{0.15, 0.3}, 1}, {{0.35, 0.5}, 0}}),
       {attenuation(40), ripple(1), deviation(0.02)}},
      {"hilbert", problem_of(Kind::hilbert, 0, 0, {{{0.05, 0.45}, 1}}), {deviation(0.001)}},
      {"differentiator",
       problem_of(Kind::differentiator, 0, 0, {{{0, 0.4}, 1}, {{0.45, 0.5}, 0}}),
       {deviation(0.01), deviation(0.05)}},
  };
}

// Rebuilds the problem the search designs at one length. Each weight is the largest target
// deviation over the band's own, so targets of 0.01 and 0.001 give weights of 1 and about 10, and
// the loosest band has weight 1.
Problem weighted(const Problem& problem, const ShortestDesign& result, int length) {
  Problem p = problem;
  p.length = length;
  double largest = 0.0;
  for (const double d : result.target_deviations) largest = std::max(largest, d);
  for (std::size_t b = 0; b < p.bands.size(); ++b) {
    // A band's deviation is the weighted deviation divided by its weight, so with these weights
    // all bands stand at the same multiple of their targets and meet them together.
    p.bands[b].weight = largest / result.target_deviations[b];
  }
  return p;
}

// A refused design or one whose exchange did not converge never counts as meeting the targets,
// whatever deviations it holds.
bool meets(const Design& d, const std::vector<double>& targets) {
  if (!d.designed() || d.ending != Ending::converged) return false;
  for (std::size_t b = 0; b < targets.size(); ++b) {
    // Written as a negated comparison so that a NaN deviation counts as a miss.
    if (!(d.bands[b].deviation <= targets[b])) return false;
  }
  return true;
}

class EverySearch : public ::testing::TestWithParam<Search> {};

TEST_P(EverySearch, TheChosenLengthMeetsEveryTargetAndNoShorterOneDoes) {
  const Search& s = GetParam();
  const ShortestDesign result = design_shortest(s.problem, s.targets);
  ASSERT_TRUE(result.found);
  const Design& chosen = result.design;
  const int length = chosen.problem.length;
  ASSERT_EQ(chosen.bands.size(), s.targets.size());
  EXPECT_EQ(chosen.ending, Ending::converged);
  for (std::size_t b = 0; b < s.targets.size(); ++b) {
    EXPECT_LE(chosen.bands[b].deviation, target_deviation(s.targets[b])) << "band " << b;
    // In the target's own measure too.
    const double reached = in_measure(s.targets[b].measure, chosen.bands[b].deviation);
    // An attenuation is a lower limit, since more decibels mean a smaller deviation; ripple and
    // plain deviation are upper limits.
    if (s.targets[b].measure == Measure::attenuation_db) {
      EXPECT_GE(reached, s.targets[b].value);
    } else {
      // The relative slack of 1e-12 absorbs rounding in the conversion from target to deviation
      // and back.
      EXPECT_LE(reached, s.targets[b].value * (1 + 1e-12));
    }
  }
  // The problem as designed designs the same filter.
  EXPECT_EQ(design(chosen.problem).coefficients, chosen.coefficients);

  // A symmetric filter of even length has a forced zero at half the sampling rate, where the last
  // multiband edge is placed. A last band that wants a gain there can only be met by odd lengths.
  const bool passband_at_half =
      s.problem.kind == Kind::multiband && s.problem.bands.back().desired != 0.0;
  int admissible = 0;
  for (int shorter = kShortestLength; shorter < length; ++shorter) {
    if (passband_at_half && shorter % 2 == 0) continue;
    ++admissible;
    EXPECT_FALSE(meets(design(weighted(s.problem, result, shorter)), result.target_deviations))
        << "length " << shorter;
  }
  // The search tries admissible lengths upwards and stops at the first that meets the targets,
  // hence the misses plus one. Starting from 3 with odd lengths only, a find at 21 would count 3
  // to 19, nine misses, and so ten designs.
  EXPECT_EQ(result.lengths_designed, admissible + 1);
  if (passband_at_half) {
    EXPECT_EQ(length % 2, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, EverySearch, ::testing::ValuesIn(searches()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesignShortest, WeighsTheBandsByTheirTargets) {
  const Problem p = testing::problem_of(Kind::multiband, 0, 0, {{{0, 0.1}, 1}, {{0.2, 0.5}, 0}});
  const ShortestDesign result = design_shortest(p, {deviation(0.01), deviation(0.001)});
  ASSERT_TRUE(result.found);
  EXPECT_EQ(result.design.problem.bands[0].weight, 1.0);
  // Compared exactly, so the expected value is the same division and not a literal 10, which
  // rounding could make differ.
  EXPECT_EQ(result.design.problem.bands[1].weight, 0.01 / 0.001);
}

TEST(DesignShortest, WithoutALengthThatMeetsTheTargetsReturnsTheBestOne) {
  // The gap from 0.2 to 0.21 is too narrow for 120 dB of attenuation at any permitted length.
  const Problem p = testing::problem_of(Kind::multiband, 0, 0, {{{0, 0.2}, 1}, {{0.21, 0.5}, 0}});
  const ShortestDesign result = design_shortest(p, {ripple(0.001), attenuation(120)});
  EXPECT_FALSE(result.found);
  // The last band wants 0, so even lengths are not skipped and the whole range is designed.
  EXPECT_EQ(result.lengths_designed, kLongestLength - kShortestLength + 1);
  ASSERT_TRUE(result.design.designed());
  EXPECT_EQ(result.design.ending, Ending::converged);
  // No converged length comes closer.
  const double best = result.design.bands[0].deviation;
  for (int length = kShortestLength; length <= kLongestLength; ++length) {
    const Design d = design(weighted(p, result, length));
    if (d.designed() && d.ending == Ending::converged) {
      // Band 0 can stand for both bands, because the weights fix the ratio between their
      // deviations.
      EXPECT_GE(d.bands[0].deviation, best) << "length " << length;
    }
  }
  EXPECT_EQ(result.design.coefficients.size(),
            static_cast<std::size_t>(result.design.problem.length));
}

TEST(DesignShortest, AProblemRefusedAtEveryLengthComesBackRefused) {
  // The first band ends at zero frequency, a cause of refusal that lies in the bands, so no choice
  // of length removes it.
  const Problem p = testing::problem_of(Kind::hilbert, 0, 0, {{{0, 0}, 1}, {{0.1, 0.45}, 1}});
  const ShortestDesign result = design_shortest(p, {deviation(0.1), deviation(0.1)});
  EXPECT_FALSE(result.found);
  EXPECT_EQ(result.design.refusal, RefusalCause::band_one_ends_at_zero);
}

TEST(Targets, TurnIntoDeviationsAndBack) {
  // 0.1 dB of ripple peak to peak is a deviation of about 0.57 %, 60 dB of
  // attenuation one of 0.1 %.
  EXPECT_NEAR(target_deviation(ripple(0.1)), 0.0057563991496, 1e-12);
  // 60 dB down is 10 to the power -60/20, or 0.001.
  EXPECT_DOUBLE_EQ(target_deviation(attenuation(60)), 0.001);
  EXPECT_EQ(target_deviation(deviation(0.02)), 0.02);
  for (const Target t :
       {ripple(0.1), ripple(3), attenuation(20), attenuation(96), deviation(0.3)}) {
    EXPECT_NEAR(in_measure(t.measure, target_deviation(t)), t.value, 1e-9 * t.value);
  }
  // A deviation of 1 lets the gain of a unit passband fall to 0, so the ratio of highest to lowest
  // gain has no bound.
  EXPECT_EQ(in_measure(Measure::ripple_db, 1.0), INFINITY);
}

struct TargetRule {
  const char* name;
  std::vector<Band> bands;
  std::vector<Target> targets;
  const char* message;
};

class EveryTargetRule : public ::testing::TestWithParam<TargetRule> {};

// The same broken rule must surface both ways: as an issue from the check, and as an exception
// from the search itself.
TEST_P(EveryTargetRule, IsNamedWithItsPathAndReason) {
  const TargetRule& r = GetParam();
  const Problem p = testing::problem_of(Kind::multiband, 0, 0, r.bands);
  const auto issue = check_targets(p, r.targets);
  ASSERT_TRUE(issue.has_value());
  EXPECT_EQ(issue->message(), r.message);
  EXPECT_THROW(design_shortest(p, r.targets), InvalidProblem);
}

// A passband followed by a stopband, so a ripple suits only the first band and an attenuation only
// the second.
const std::vector<Band> kLowpass = {{{0, 0.1}, 1}, {{0.2, 0.5}, 0}};

// In the too_far_apart case the weight would be 1e300 / 1e-300, which overflows a double. The last
// case shows that faults of the problem itself, here an edge above 0.5, are reported through the
// target check as well.
INSTANTIATE_TEST_SUITE_P(
    Rules, EveryTargetRule,
    ::testing::Values(
        TargetRule{
            "a_band_without_a_target", kLowpass, {ripple(1)}, "bands: 1 targets for 2 bands"},
        TargetRule{"zero",
                   kLowpass,
                   {ripple(1), attenuation(0)},
                   "bands[1].attenuation_db: 0 is not positive"},
        TargetRule{"negative",
                   kLowpass,
                   {deviation(-0.1), attenuation(40)},
                   "bands[0].max_deviation: -0.1 is not positive"},
        TargetRule{"not_finite",
                   kLowpass,
                   {ripple(INFINITY), attenuation(40)},
                   "bands[0].ripple_db: inf is not finite"},
        TargetRule{"ripple_of_a_stopband",
                   kLowpass,
                   {ripple(1), ripple(1)},
                   "bands[1].ripple_db: a ripple is for a band with a gain, and this band's "
                   "desired value is 0 (give attenuation_db or max_deviation)"},
        TargetRule{"attenuation_of_a_passband",
                   kLowpass,
                   {attenuation(40), attenuation(40)},
                   "bands[0].attenuation_db: an attenuation is for a band of gain 0, and this "
                   "band's desired value is 1 (give ripple_db or max_deviation)"},
        TargetRule{"too_far_apart",
                   kLowpass,
                   {deviation(1e300), deviation(1e-300)},
                   "bands[1].max_deviation: 1e-300 asks for a deviation too small to be weighed "
                   "against the other bands"},
        TargetRule{"a_fault_of_the_problem",
                   {{{0, 0.6}, 1}},
                   {ripple(1)},
                   "bands[0].edges[1]: 0.6 is above 0.5"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
