#include "driver/problem_report.hpp"

namespace morvane {

void ProblemReport::design_and_report(text::ReportWriter&, text::ConsoleInput&,
                                      const DesignProblem&) {}

}  // namespace morvane
