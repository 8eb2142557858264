/*
 * Designs one problem and writes its report in a fixed order, each stage handing on what later
 * ones need: symmetry and coefficients, then the scaling, the response and the plot grid.
 */
#include "driver/problem_report.hpp"

#include "report/design_messages.hpp"
#include "report/fixed_point.hpp"
#include "report/impulse_report.hpp"
#include "response/compressed_plot.hpp"
#include "response/detailed_plot.hpp"
#include "response/response_table.hpp"

namespace morvane {

void ProblemReport::design_and_report(text::ReportWriter& writer, text::ConsoleInput& input,
                                      const DesignProblem& problem) {
  design_ = design_filter(problem);
  DesignOutcome& d = design_;
  // A convergence failure is reported but does not end the report; only a refusal does.
  if (d.exchange_ran && d.exchange.ending == ExchangeEnding::deviation_fell) {
    write_convergence_failure(writer);
  }
  if (d.refusal != Refusal::none) {
    write_refusal(writer, d.refusal, d.refused_band);
    return;
  }
  write_impulse_response(writer, problem, d.symmetry, d.c);
  write_band_table(writer, problem, d.exchange.deviation);
  CoefficientScaling scaling;
  // A false return ends the report, as the response table needs the scale gain.
  if (!write_fixed_point_coefficients(writer, problem, d.symmetry, d.c, scaling)) return;
  const FrequencyResponse response =
      write_response_table(writer, problem, d.symmetry, d.c, scaling.scale_gain_db);
  PlotGrid grid = write_compressed_plot(writer, response, problem);
  offer_detailed_plot(writer, input, grid, problem);
}

}  // namespace morvane
