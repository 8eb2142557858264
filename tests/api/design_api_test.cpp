// The library against the interactive program: the same problem gives the
// same numbers to the bit, and the same report text.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "api/engine_problem.hpp"
#include "engine/design.hpp"
#include "morvane/design.hpp"
#include "report/fixed_point.hpp"
#include "report/impulse_report.hpp"
#include "response/response_table.hpp"
#include "support/captured_report.hpp"
#include "support/dialogue_answers.hpp"
#include "support/problem_cases.hpp"
#include "support/session.hpp"

namespace morvane {
namespace {

using testing::ProblemCase;

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// The words of the scaled listing by tap: "C(   1) =   .337E-02 = C(  24)
// 01D9" gives one, "C(   1) = -.12E-02   FFBD    C(  20) =   .12E-02   0043"
// two, and the zero middle tap "C(  11) =  0.0   0000" one.
std::map<int, std::string> printed_words(const std::string& listing) {
  std::map<int, std::string> words;
  std::istringstream tokens(listing);
  std::string token;
  while (tokens >> token) {
    if (token != "C(") continue;
    std::string tap, equals, value, next;
    tokens >> tap >> equals >> value >> next;
    if (next == "=") {  // the mirror partner of a symmetric pair
      std::string c, partner;
      tokens >> c >> partner >> next;
    }
    words[std::stoi(tap)] = next;
  }
  return words;
}

class EveryCase : public ::testing::TestWithParam<ProblemCase> {};

// The stages of the interactive report, run one by one on the same problem,
// against what design() returns: the coefficients as the listing completes
// them, the band deviations, the scale and its gain, the words the scaled
// listing prints, and the 101 gains of the response table.
TEST_P(EveryCase, TheLibraryHasTheNumbersOfTheReportStagesToTheBit) {
  const Problem& problem = GetParam().problem;
  const Design design = morvane::design(problem);

  const DesignProblem engine = api::engine_problem(problem);
  DesignOutcome outcome = design_filter(engine);
  ASSERT_EQ(design.designed(), outcome.refusal == Refusal::none);
  EXPECT_EQ(design.term_count, outcome.symmetry.term_count);
  EXPECT_EQ(design.antisymmetric, outcome.symmetry.antisymmetric);
  EXPECT_EQ(design.odd_length, outcome.symmetry.odd_length);
  if (!design.designed()) {
    EXPECT_TRUE(design.coefficients.empty());
    EXPECT_TRUE(design.words.empty());
    EXPECT_FALSE(design.refusal_reason.empty());
    return;
  }
  EXPECT_EQ(bits(design.deviation), bits(outcome.exchange.deviation));
  EXPECT_EQ(design.iterations, outcome.exchange.iterations);

  testing::CapturedReport captured;
  write_impulse_response(captured.writer, engine, outcome.symmetry, outcome.c);
  const int n = problem.length;
  ASSERT_EQ(design.coefficients.size(), static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    EXPECT_EQ(bits(design.coefficients[static_cast<std::size_t>(k - 1)]), bits(outcome.c(k)))
        << "C(" << k << ")";
  }

  const BandDeviations bands = band_deviations(engine, outcome.exchange.deviation);
  ASSERT_EQ(design.bands.size(), problem.bands.size());
  for (int b = 1; b <= engine.band_count; ++b) {
    const BandResult& band = design.bands[static_cast<std::size_t>(b - 1)];
    EXPECT_EQ(bits(band.deviation), bits(static_cast<double>(bands.deviation(b))));
    if (problem.kind == Kind::multiband) {
      EXPECT_EQ(bits(band.deviation_db), bits(static_cast<double>(bands.deviation_db(b))));
    } else {
      EXPECT_TRUE(std::isnan(band.deviation_db));
    }
  }

  CoefficientScaling scaling;
  const std::size_t listing_start = captured.file_bytes().size();
  const bool goes_on =
      write_fixed_point_coefficients(captured.writer, engine, outcome.symmetry, outcome.c, scaling);
  EXPECT_EQ(bits(design.scale), bits(scaling.scale));
  EXPECT_EQ(bits(design.scale_gain_db), bits(scaling.scale_gain_db));

  // Every word the scaled listing prints, by its tap.
  const std::map<int, std::string> printed =
      printed_words(captured.file_bytes().substr(listing_start));
  ASSERT_EQ(design.words.size(), static_cast<std::size_t>(n));
  if (goes_on) {
    // Symmetric listings print one word per pair, antisymmetric ones both.
    EXPECT_EQ(printed.size(),
              static_cast<std::size_t>(design.antisymmetric ? n : design.term_count));
    for (const auto& [tap, hex] : printed) {
      EXPECT_EQ(
          hex_form(static_cast<std::uint16_t>(design.words[static_cast<std::size_t>(tap - 1)])),
          hex)
          << "C(" << tap << ")";
    }
    // A symmetric listing prints one word for both taps of a pair.
    if (!design.antisymmetric) {
      for (int j = 1; j <= n; ++j) {
        EXPECT_EQ(design.words[static_cast<std::size_t>(j - 1)],
                  design.words[static_cast<std::size_t>(n - j)])
            << "C(" << j << ")";
      }
    }

    const FrequencyResponse response = write_response_table(
        captured.writer, engine, outcome.symmetry, outcome.c, scaling.scale_gain_db);
    ASSERT_EQ(design.response.size(), static_cast<std::size_t>(kResponsePoints));
    for (int i = 1; i <= kResponsePoints; ++i) {
      const ResponsePoint& point = design.response[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(bits(point.frequency), bits(response.frequency(i)));
      EXPECT_EQ(bits(point.gain_db), bits(response.gain_db(i))) << "point " << i;
    }
  } else {
    // Every coefficient zero: no scale, every word 0, no response.
    EXPECT_EQ(design.scale, 0.0);
    for (const std::int16_t word : design.words) EXPECT_EQ(word, 0);
    for (const ResponsePoint& point : design.response)
      EXPECT_EQ(point.gain_db, -std::numeric_limits<double>::infinity());
  }
}

INSTANTIATE_TEST_SUITE_P(Problems, EveryCase, ::testing::ValuesIn(testing::problem_cases()),
                         [](const auto& info) { return info.param.name; });

std::vector<ProblemCase> dialogue_cases() {
  std::vector<ProblemCase> cases;
  for (ProblemCase& c : testing::problem_cases()) {
    if (c.dialogue) cases.push_back(std::move(c));
  }
  return cases;
}

class EveryDialogueCase : public ::testing::TestWithParam<ProblemCase> {};

// The report of the library is the part of the interactive program's output
// file that follows the entry of the problem, byte for byte.
TEST_P(EveryDialogueCase, TheReportIsWhatTheInteractiveProgramWritesAfterTheEntry) {
  const ProblemCase& c = GetParam();
  const std::string report = morvane::report(c.problem, c.detailed_plot);
  const auto session = testing::run_session(testing::dialogue_answers(c.problem, c.detailed_plot));
  ASSERT_EQ(session.status, 0) << session.error;
  const std::string file = session.file("out.txt");
  ASSERT_GE(file.size(), report.size());
  EXPECT_EQ(file.substr(file.size() - report.size()), report);
  // What comes before is the header and the transcript of the entry alone.
  const std::string before = file.substr(0, file.size() - report.size());
  EXPECT_TRUE(before.ends_with("\r\n")) << before;
  EXPECT_EQ(before.find("*****"), std::string::npos);
  EXPECT_EQ(before.find("FAILURE TO CONVERGE"), std::string::npos);
  EXPECT_EQ(before.find("CANNOT BE DESIGNED"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Problems, EveryDialogueCase, ::testing::ValuesIn(dialogue_cases()),
                         [](const auto& info) { return info.param.name; });

// The table is meant to reach every way a design can end; this keeps it so.
TEST(ProblemCases, ReachEveryEndingOfADesign) {
  std::map<std::string, int> seen;
  for (const ProblemCase& c : testing::problem_cases()) {
    const Design d = design(c.problem);
    if (!d.designed()) {
      seen["refused"] += 1;
    } else if (d.scale == 0.0) {
      seen["zero scale"] += 1;
    } else if (d.ending == Ending::deviation_fell) {
      seen["deviation fell"] += 1;
    } else if (d.ending == Ending::iteration_limit) {
      seen["iteration limit"] += 1;
    } else {
      seen["converged"] += 1;
    }
  }
  for (const char* ending :
       {"refused", "zero scale", "deviation fell", "iteration limit", "converged"}) {
    EXPECT_GT(seen[ending], 0) << ending;
  }
}

TEST(Design, ReturnsTheProblemAsDesignedWithTheLastMultibandEdgeAtHalfTheRate) {
  const Problem normalised =
      testing::problem_of(Kind::multiband, 21, 0, {{{0, 0.1}, 1, 1}, {{0.2, 0.3}, 0, 1}});
  EXPECT_EQ(design(normalised).problem.bands[1].edges[1], 0.5);
  const Problem in_hz =
      testing::problem_of(Kind::multiband, 21, 44101, {{{0, 4000}, 1, 1}, {{6000, 9000}, 0, 1}});
  const Design d = design(in_hz);
  EXPECT_EQ(d.problem.bands[1].edges[1], 22050.5);
  // The designed problem designs the same filter.
  EXPECT_EQ(design(d.problem).coefficients, d.coefficients);
  // Other kinds keep their last edge.
  const Problem hilbert = testing::problem_of(Kind::hilbert, 21, 0, {{{0.05, 0.4}, 1, 1}});
  EXPECT_EQ(design(hilbert).problem.bands[0].edges[1], 0.4);
}

TEST(Design, ADifferentiatorBandWeightDividesItsDeviation) {
  // The dialogue weighs every differentiator band 1; the library takes the
  // weight it is given, which shares the weighted deviation out differently.
  Problem p =
      testing::problem_of(Kind::differentiator, 30, 0, {{{0, 0.2}, 1, 1}, {{0.3, 0.5}, 0, 1}});
  const Design even = design(p);
  p.bands[1].weight = 4;
  const Design weighted = design(p);
  EXPECT_NEAR(weighted.bands[1].deviation * 4, weighted.deviation, 1e-7 * weighted.deviation);
  EXPECT_LT(weighted.bands[1].deviation, even.bands[1].deviation);
  EXPECT_GT(weighted.bands[0].deviation, even.bands[0].deviation);
}

TEST(Design, TenBandsFitTheEngineTablesAtEveryLongLength) {
  // Ten bands that cover the whole range put the most points on the grid:
  // 16 per cosine term and one more per band, within its 1060 entries.
  for (const Kind kind : {Kind::multiband, Kind::differentiator, Kind::hilbert}) {
    for (const int length : {125, 126, 127, 128}) {
      Problem p;
      p.kind = kind;
      p.length = length;
      for (int b = 0; b < kMostBands; ++b) p.bands.push_back({{b * 0.05, (b + 1) * 0.05}, 1, 1});
      const DesignProblem engine = api::engine_problem(p);
      const SymmetryCase symmetry = derive_symmetry_case(engine);
      const DenseGrid grid = build_dense_grid(engine, symmetry);
      EXPECT_LE(grid.point_count, grid_density * symmetry.term_count + kMostBands)
          << "kind " << static_cast<int>(kind) << " length " << length;
      EXPECT_LT(grid.point_count, kGridCapacity);
      EXPECT_NO_THROW(design(p));
    }
  }
}

TEST(Design, OneBandDesigns) {
  const Design hilbert = design(testing::problem_of(Kind::hilbert, 31, 0, {{{0.05, 0.45}, 1, 1}}));
  ASSERT_TRUE(hilbert.designed());
  EXPECT_EQ(hilbert.ending, Ending::converged);
  EXPECT_LT(hilbert.bands[0].deviation, 0.01);
  // A full-band Hilbert transformer of even length keeps its gain up to the
  // highest frequency.
  const Design full = design(testing::problem_of(Kind::hilbert, 32, 0, {{{0.02, 0.5}, 1, 1}}));
  ASSERT_TRUE(full.designed());
  EXPECT_GT(full.response.back().gain_db, -1.0);
}

TEST(Design, RefusesAProblemTheEngineCannotDesign) {
  const Design d = design(
      testing::problem_of(Kind::differentiator, 20, 0, {{{0, 0}, 1, 1}, {{0.1, 0.5}, 1, 1}}));
  EXPECT_FALSE(d.designed());
  EXPECT_EQ(d.refusal, RefusalCause::band_one_ends_at_zero);
  EXPECT_EQ(d.refused_band, 1);
  EXPECT_NE(d.refusal_reason.find("zero frequency"), std::string::npos);
}

TEST(Design, ThrowsOnAProblemThatBreaksARule) {
  const Problem p = testing::problem_of(Kind::multiband, 2, 0, {{{0, 0.5}, 1, 1}});
  try {
    design(p);
    FAIL() << "no exception";
  } catch (const InvalidProblem& e) {
    EXPECT_EQ(e.issue().path, "length");
    EXPECT_STREQ(e.what(), "length: 2 is outside 3 to 128");
  }
  EXPECT_THROW(report(p), InvalidProblem);
}

struct Rule {
  const char* name;
  Problem problem;
  const char* path;
  const char* reason;
};

class EveryRule : public ::testing::TestWithParam<Rule> {};

TEST_P(EveryRule, IsNamedWithItsPathAndReason) {
  const auto issue = check_problem(GetParam().problem);
  ASSERT_TRUE(issue.has_value());
  EXPECT_EQ(issue->path, GetParam().path);
  EXPECT_EQ(issue->reason, GetParam().reason);
}

Problem lowpass(int length = 21, int rate = 0, std::vector<Band> bands = {}) {
  if (bands.empty()) bands = {{{0, 0.1}, 1, 1}, {{0.2, 0.5}, 0, 1}};
  return testing::problem_of(Kind::multiband, length, rate, std::move(bands));
}

INSTANTIATE_TEST_SUITE_P(
    Problems, EveryRule,
    ::testing::Values(
        Rule{"length_too_short", lowpass(2), "length", "2 is outside 3 to 128"},
        Rule{"length_too_long", lowpass(129), "length", "129 is outside 3 to 128"},
        Rule{"negative_rate", lowpass(21, -8000), "sampling_rate", "-8000 is not positive"},
        Rule{"edge_below_zero", lowpass(21, 0, {{{-0.1, 0.1}, 1, 1}}), "bands[0].edges[0]",
             "-0.1 is below 0"},
        Rule{"edge_above_half", lowpass(21, 0, {{{0, 0.1}, 1, 1}, {{0.6, 0.5}, 0, 1}}),
             "bands[1].edges[0]", "0.6 is above 0.5"},
        Rule{"edge_above_half_the_rate", lowpass(21, 48000, {{{0, 24001}, 1, 1}}),
             "bands[0].edges[1]", "24001 is above 24000, half the sampling rate"},
        Rule{"edges_decrease_in_a_band", lowpass(21, 0, {{{0.2, 0.1}, 1, 1}}), "bands[0].edges[1]",
             "0.1 is below bands[0].edges[0], 0.2"},
        Rule{"bands_overlap", lowpass(21, 8000, {{{0, 2000}, 1, 1}, {{1500, 4000}, 0, 1}}),
             "bands[1].edges[0]", "1500 is below bands[0].edges[1], 2000"},
        Rule{"edge_not_finite", lowpass(21, 0, {{{0, NAN}, 1, 1}}), "bands[0].edges[1]",
             "nan is not finite"},
        Rule{"desired_not_finite", lowpass(21, 0, {{{0, 0.5}, INFINITY, 1}}), "bands[0].desired",
             "inf is not finite"},
        Rule{"zero_weight", lowpass(21, 0, {{{0, 0.1}, 1, 1}, {{0.2, 0.5}, 0, 0}}),
             "bands[1].weight", "0 is not positive"},
        Rule{"negative_weight", lowpass(21, 0, {{{0, 0.5}, 1, -3}}), "bands[0].weight",
             "-3 is not positive"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckProblem, CountsTheBands) {
  Problem none = lowpass();
  none.bands.clear();
  EXPECT_EQ(check_problem(none)->message(), "bands: there is no band");
  Problem eleven = lowpass();
  eleven.bands.assign(11, Band{{0.5, 0.5}, 0, 1});
  EXPECT_EQ(check_problem(eleven)->message(), "bands: 11 bands, more than 10");
  Problem ten = eleven;
  ten.bands.pop_back();
  EXPECT_FALSE(check_problem(ten).has_value());
}

TEST(CheckProblem, TakesTheBoundsThemselves) {
  // Edges of 0 and of half the rate, bands of no width, and touching bands.
  EXPECT_FALSE(check_problem(lowpass(3, 0, {{{0, 0}, 1, 1}, {{0, 0.5}, 0, 1}})).has_value());
  EXPECT_FALSE(
      check_problem(lowpass(128, 8000, {{{0, 1000}, 1, 1}, {{1000, 4000}, 0, 1}})).has_value());
}

}  // namespace
}  // namespace morvane
