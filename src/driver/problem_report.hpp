#pragma once

#include "engine/design.hpp"
#include "entry/design_problem.hpp"
#include "text/console_input.hpp"
#include "text/report_writer.hpp"

namespace morvane {

// The design and the report of one entered problem, stage after stage, from
// the first line after RUNNING to the closing line of the report. The
// design's tables are kept here for the whole run; each problem overwrites
// them.
class ProblemReport {
 public:
  void design_and_report(text::ReportWriter& writer, text::ConsoleInput& input,
                         const DesignProblem& problem);

 private:
  DesignOutcome design_;
};

}  // namespace morvane
