/*
 * Translates a public problem into the engine's record, runs the engine and translates the outcome
 * back. design() validates first, then converts, designs, copies the summary and finally adds the
 * taps, words and response; the last step relies on the refusal state the summary step has set.
 * report() shares the validation and conversion but drives the report stages over in-memory
 * channels and returns the file they wrote. Bands, edges and coefficients count from 1 on the
 * engine side and from 0 in the public vectors.
 */
#include <charconv>
#include <limits>
#include <memory>
#include <sstream>

#include "api/engine_problem.hpp"
#include "api/quantised.hpp"
#include "driver/problem_report.hpp"
#include "report/fixed_point.hpp"
#include "report/impulse_report.hpp"
#include "response/response_table.hpp"
#include "text/console_input.hpp"
#include "text/report_writer.hpp"
#include "text/sink.hpp"

#ifndef MORVANE_VERSION
#error "MORVANE_VERSION must be defined by the build"
#endif

namespace morvane {

const char* version() { return MORVANE_VERSION; }

namespace api {
namespace {

// The switch has no default, so a compiler can warn when an enumerator is added but not handled;
// the return after it serves only values outside the enumeration.
Ending ending_of(ExchangeEnding ending) {
  switch (ending) {
    case ExchangeEnding::converged:
      return Ending::converged;
    case ExchangeEnding::deviation_fell:
      return Ending::deviation_fell;
    case ExchangeEnding::iteration_limit:
      return Ending::iteration_limit;
  }
  return Ending::converged;
}

RefusalCause cause_of(Refusal refusal) {
  switch (refusal) {
    case Refusal::none:
      return RefusalCause::none;
    case Refusal::zero_weight:
      return RefusalCause::zero_weight;
    case Refusal::band_one_ends_at_zero:
      return RefusalCause::band_one_ends_at_zero;
    case Refusal::too_few_grid_points:
      return RefusalCause::too_few_grid_points;
    case Refusal::breakdown:
      return RefusalCause::breakdown;
  }
  return RefusalCause::none;
}

// The band number, counted from 1, enters the text only for a zero weight; the other causes ignore
// it.
std::string reason_of(Refusal refusal, int band) {
  switch (refusal) {
    case Refusal::none:
      return "";
    case Refusal::zero_weight:
      return "band " + std::to_string(band) + " has a weight of zero";
    case Refusal::band_one_ends_at_zero:
      return "the first band ends at zero frequency, where the response of this kind must be zero";
    case Refusal::too_few_grid_points:
      return "the bands hold too few grid points for this filter length";
    case Refusal::breakdown:
      return "the exchange broke down on coinciding frequencies or an overflow";
  }
  return "";
}

}  // namespace

// Nothing is validated here, so callers run check_problem() first. The engine always gets edges as
// fractions of the sampling rate, even when edge_unit says they were given in Hz.
DesignProblem engine_problem(const Problem& problem) {
  DesignProblem engine;
  // The cast carries the number across unchanged, so the values of Kind have to stay equal to
  // those of FilterKind.
  engine.kind = static_cast<FilterKind>(problem.kind);
  engine.length = problem.length;
  engine.band_count = static_cast<std::int32_t>(problem.bands.size());
  const bool in_hz = problem.sampling_rate > 0;
  engine.edge_unit = in_hz ? kEdgesInHz : kNormalisedEdges;
  engine.sampling_rate = in_hz ? problem.sampling_rate : 1;
  int b = 1;
  for (const Band& band : problem.bands) {
    for (int side = 0; side < 2; ++side) {
      const double edge = band.edges[static_cast<std::size_t>(side)];
      // Both edges of a band sit side by side in one array counted from 1: band 2 uses entries 3
      // and 4. A low edge of 6000 Hz there, at a rate of 48000, is stored as edges(3) = 0.125.
      engine.edges(2 * b - 1 + side) =
          in_hz ? edge / static_cast<double>(engine.sampling_rate) : edge;
    }
    engine.desired(b) = band.desired;
    engine.weight(b) = band.weight;
    ++b;
  }
  // The last edge is already a fraction at this point, so 0.5 is right for either unit.
  // as_designed() makes the same change to the public problem, and the two must agree.
  if (engine.kind == kMultibandFilter && engine.band_count > 0) {
    engine.edges(2 * engine.band_count) = 0.5;
  }
  return engine;
}

// Keeps the caller's unit: at a sampling rate of 48000 the last edge becomes 24000, without a rate
// it becomes 0.5.
Problem as_designed(const Problem& problem) {
  Problem designed = problem;
  if (designed.kind == Kind::multiband && !designed.bands.empty()) {
    designed.bands.back().edges[1] =
        designed.sampling_rate > 0 ? static_cast<double>(designed.sampling_rate) / 2.0 : 0.5;
  }
  return designed;
}

// Fills what is known even for a refused problem: the refusal, the symmetry case and, if the
// exchange ran, its figures. The band results are added only when the design succeeded.
Design outline(const Problem& problem, const DesignProblem& engine, const DesignOutcome& outcome) {
  Design design;
  design.problem = as_designed(problem);
  design.refusal = cause_of(outcome.refusal);
  design.refused_band = outcome.refused_band;
  design.refusal_reason = reason_of(outcome.refusal, outcome.refused_band);
  design.antisymmetric = outcome.symmetry.antisymmetric;
  design.odd_length = outcome.symmetry.odd_length;
  design.term_count = outcome.symmetry.term_count;
  design.exchange_ran = outcome.exchange_ran;
  // When the exchange did not run, ending keeps its default of converged and the figures stay 0,
  // so they mean something only together with exchange_ran.
  if (outcome.exchange_ran) {
    design.ending = ending_of(outcome.exchange.ending);
    design.iterations = outcome.exchange.iterations;
    design.deviation = outcome.exchange.deviation;
  }
  if (!design.designed()) return design;

  const BandDeviations bands = band_deviations(engine, outcome.exchange.deviation);
  for (int b = 1; b <= engine.band_count; ++b) {
    BandResult band;
    band.deviation = bands.deviation(b);
    band.deviation_db = engine.kind == kMultibandFilter ? bands.deviation_db(b)
                                                        : std::numeric_limits<double>::quiet_NaN();
    design.bands.push_back(band);
  }
  return design;
}

// Expects a design already filled by outline() and leaves a refused one untouched. It modifies
// outcome.c, so the outcome cannot be shared as read-only.
void add_filter(Design& design, const DesignProblem& engine, DesignOutcome& outcome) {
  if (!design.designed()) return;
  const SymmetryCase& symmetry = outcome.symmetry;
  Coefficients& c = outcome.c;
  const int n = engine.length;

  // The loop below reads c(1) to c(n), so the mirror half has to be filled in before it.
  complete_mirror_half(engine, symmetry, c);
  const CoefficientScaling scaling = coefficient_scaling(symmetry, c);
  design.scale = scaling.scale;
  design.scale_gain_db = scaling.scale_gain_db;
  for (int k = 1; k <= n; ++k) {
    design.coefficients.push_back(c(k));
    // The mirror half of C holds +-C(j), so its scaled value is that of the
    // mirror partner in the listing, sign included.
    design.words.push_back(static_cast<std::int16_t>(fixed_point_word(c(k) * scaling.scale)));
  }

  // The response is evaluated from the scaled taps less the scaling gain, as
  // the report's table is; with no scale there is nothing to take back.
  Coefficients scaled = c;
  if (scaling.scale != 0.0) scale_coefficients(symmetry, scaling, scaled);
  for (int i = 1; i <= kResponsePoints; ++i) {
    const double f = response_frequency(i);
    design.response.push_back(
        {f, response_gain_db(engine, symmetry, scaled, scaling.scale_gain_db, f)});
  }
  // Runs last, once the words, the scale and the response points are all in place.
  add_quantised_response(design);
}

std::string number_text(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace api

Design design(const Problem& problem) {
  if (auto issue = check_problem(problem)) throw InvalidProblem(*issue);
  const DesignProblem engine = api::engine_problem(problem);
  // Not const, because add_filter() completes the coefficients in place.
  auto outcome = std::make_unique<DesignOutcome>(design_filter(engine));
  Design result = api::outline(problem, engine, *outcome);
  api::add_filter(result, engine, *outcome);
  return result;
}

std::string report(const Problem& problem, bool detailed_plot) {
  if (auto issue = check_problem(problem)) throw InvalidProblem(*issue);
  const DesignProblem engine = api::engine_problem(problem);

  // The stages write the console and the output file; the console is dropped
  // and the file is kept in memory. The detailed-plot question is answered
  // from a line of its own.
  text::StringSink console;
  text::StringSink error;
  text::MemoryFileSystem files;
  text::ReportWriter writer(console, error, files);
  const std::string name = "report";
  writer.open_file(name);
  std::istringstream answer(detailed_plot ? "1\n" : "0\n");
  text::ConsoleInput input(answer, writer, false);
  auto stages = std::make_unique<ProblemReport>();
  stages->design_and_report(writer, input, engine);
  writer.close_file();
  // Returned as a string of its own, since the in-memory file system ends with this call.
  return *files.contents(name);
}

}  // namespace morvane
