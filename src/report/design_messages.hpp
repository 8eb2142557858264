#pragma once

#include "engine/design.hpp"
#include "text/report_writer.hpp"

namespace morvane {

// The exchange ended on a fall of its deviation; the report follows all the
// same.
void write_convergence_failure(text::ReportWriter& writer);

// Why the engine declined the problem; `band` names the band of a zero
// weight. Writes nothing for Refusal::none.
void write_refusal(text::ReportWriter& writer, Refusal refusal, int band);

}  // namespace morvane
