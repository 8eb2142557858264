/*
 * Runs the console dialogue that fills a DesignProblem field by field. enter_problem wraps the
 * caller's writer, input and problem in a short-lived Dialogue, whose run method fixes the order
 * of the questions. The band count settles how many edges, band values and weights follow, and the
 * edge unit and rate settle how each edge is converted. Answers are read straight into the
 * problem, checked there and asked for again when refused.
 */
#include "entry/problem_entry.hpp"

#include "text/field_list.hpp"

namespace morvane {
namespace {

using text::EntryResult;
using text::FieldList;

constexpr FieldList kMessage = R"~(/, " PLEASE USE PROPER ENTRY FORMAT.", /)~";

// The limits in this text are repeated in run, which passes 2 and 5 to ask_integer, so both must
// change together. Five bands need 10 edges and 5 band values, which fit kEdgeCapacity and
// kBandCapacity.
constexpr FieldList kBandCountQuestion =
    R"~(/, " ENTER THE NUMBER OF BANDS, FROM 2 TO 5.", /, " THIS INCLUDES PASSBANDS + STOPBANDS", /)~";
constexpr FieldList kBandCountEcho = R"~(" THE NUMBER OF BANDS = ", I4)~";

constexpr FieldList kLengthQuestion = R"~(/, " ENTER THE FILTER LENGTH, FROM 3 TO 128.", /)~";
constexpr FieldList kLengthEcho = R"~(" THE FILTER LENGTH  = ", I5)~";

// The ~ in the raw string delimiter is needed: the text holds a closing parenthesis followed by a
// quote, which would end a plain raw string early.
constexpr FieldList kEdgeUnitQuestion =
    R"~(/, " WILL YOU DEFINE BAND EDGES IN:", /, 15X, "1.     NORMALIZED SAMPLE RATE", /, 15X, "2.     FREQUENCY (HZ)")~";

constexpr FieldList kRateQuestion = R"~(/, " ENTER THE SAMPLING RATE IN HZ.", /)~";
constexpr FieldList kRateEcho = R"~(" THE SAMPLING RATE IS ", I20)~";
constexpr FieldList kHzEdgesPrompt = R"~(/, " ENTER THE BAND EDGES IN Hz.", /)~";
constexpr FieldList kHzEdgesHeading = R"~(/, " THE BAND EDGES ARE IN Hz.", /)~";
constexpr FieldList kNormalisedEdgesHeading =
    R"~(/, " BAND EDGES ARE NORMALIZED TO THE SAMPLING RATE.")~";
constexpr FieldList kNormalisedEdgesPrompt =
    R"~(/, " ENTER THE BAND EDGES IN NORMALIZED SAMPLE RATE.", /, 20X, " THE LIMITS ARE 0.0 TO 0.5")~";

constexpr FieldList kEdgePrompt = R"~(" EDGE # ", I2)~";
constexpr FieldList kNormalisedEdgeEcho = R"~(10X, " EDGE # ", I2, " = ", F7.4)~";
constexpr FieldList kHzEdgeEcho = R"~(10X, " EDGE # ", I2, " = ", F20.3)~";
constexpr FieldList kNewEdgeSet =
    R"~(/, "    ***   NEW SET OF EDGE DATA   ***", /, "   THE FOLDING FREQUENCY WAS EXCEEDED")~";

constexpr FieldList kSlopeHeading = R"~(/, " ENTER THE DESIRED SLOPE FOR EACH BAND.", /)~";
constexpr FieldList kFunctionHeading = R"~(/, " ENTER THE NUMBER FOR EACH BAND FUNCTION")~";
constexpr FieldList kFunctionLegend = R"~(15X, " 1 =  PASSBAND.", /, 15X, " 0 =  STOPBAND.", /)~";
constexpr FieldList kFunctionHeadingInFile = R"~(/)~";
constexpr FieldList kBandPrompt = R"~(" BAND # ", I2)~";
constexpr FieldList kPassbandEcho = R"~(" BAND # ", I2, " IS A PASSBAND")~";
constexpr FieldList kStopbandEcho = R"~(" BAND # ", I2, " IS A STOPBAND")~";

constexpr FieldList kEvenLengthWarning =
    R"~(/, /, 2X, " WARNING !!  IN GENERAL, FILTERS", " OF EVEN NUMBERED LENGTH ", /, 14X, " HAVING A PASSBAND WHICH INCLUDES THE FOLDING", /, 14X, " FREQUENCY WILL NOT PRODUCE GOOD RESULTS DUE", /, 14X, " TO THE ALGORITHM USED IN THIS PROGRAM.", /, /)~";
constexpr FieldList kRippleNote =
    R"~(/, " THE RIPPLE IS INVERSLY", " PROPORTIONAL TO FREQUENCY IN THESE BANDS.")~";

constexpr FieldList kWeightPrompt = R"~(/, " ENTER THE RELATIVE RIPPLE IN EACH BAND", /)~";
constexpr FieldList kWeightHeading = R"~(/, " THE RELATIVE RIPPLE CONSTANTS ARE:")~";
constexpr FieldList kWeightEcho = R"~(" BAND # ", I2, " RIPPLE CONSTANT = ", F10.2)~";

constexpr FieldList kRunning = R"~(/, 20X, "  **********    RUNNING    **********", /)~";

// Holds references only, so the writer, input and problem must outlive it.
class Dialogue {
 public:
  Dialogue(text::ReportWriter& writer, text::ConsoleInput& input, DesignProblem& problem)
      : writer_(writer), input_(input), p_(problem) {}

  void run() {
    ask_integer(kBandCountQuestion, p_.band_count, 2, 5);
    writer_.write_file(kBandCountEcho, {p_.band_count});
    ask_integer(kLengthQuestion, p_.length, 3, kLargestFilterLength);
    writer_.write_file(kLengthEcho, {p_.length});
    // Each band has a lower and an upper edge: 3 bands give 6 edges, with band b at 2b - 1 and 2b.
    const int edge_count = 2 * p_.band_count;
    // The rate stays 1 unless Hz is chosen. This clears the rate of an earlier problem and lets
    // edge * rate give back a normalised edge unchanged.
    p_.sampling_rate = 1;
    ask_integer(kEdgeUnitQuestion, p_.edge_unit, kNormalisedEdges, kEdgesInHz);
    if (p_.edge_unit == kEdgesInHz) {
      ask_integer(kRateQuestion, p_.sampling_rate, 1, INT32_MAX);
      writer_.write_file(kRateEcho, {p_.sampling_rate});
      writer_.write_console(kHzEdgesPrompt);
      writer_.write_file(kHzEdgesHeading);
    } else {
      writer_.write_file(kNormalisedEdgesHeading);
      writer_.write_console(kNormalisedEdgesPrompt);
    }
    enter_edges(edge_count);
    // The last edge of a multiband filter becomes 0.5, the folding frequency, whatever was
    // entered. This has to follow enter_edges, which would overwrite it.
    if (p_.kind == kMultibandFilter) p_.edges(edge_count) = 0.5;
    enter_band_functions();
    // Needs the band values, so it follows enter_band_functions. Only the last band counts: length
    // 32 with a last value of 1 warns, while length 33 or a last value of 0 does not.
    if (p_.length % 2 == 0 && p_.desired(p_.band_count) != 0.0) {
      writer_.write_both(kEvenLengthWarning);
    }
    if (p_.kind == kDifferentiator) writer_.write_console(kRippleNote);
    enter_weights();
    writer_.write_console(kRunning);
  }

 private:
  // Asks until the answer lies in lo..hi. An input error brings the message
  // first; an answer out of range only the question again. The answer goes
  // straight into the field, so an empty entry leaves whatever it held.
  void ask_integer(const FieldList& question, std::int32_t& field, std::int32_t lo,
                   std::int32_t hi) {
    for (;;) {
      writer_.write_console(question);
      if (input_.read_integer(field) == EntryResult::input_error) {
        writer_.write_console(kMessage);
      } else if (field >= lo && field <= hi) {
        return;
      }
    }
  }

  void enter_edges(int edge_count) {
    // The index advances only after an edge is accepted, so that a refusal can send it back to 1.
    for (int i = 1; i <= edge_count;) {
      writer_.write_console(kEdgePrompt, {i});
      double& edge = p_.edges(i);
      bool failed = input_.read_real(edge) == EntryResult::input_error;
      if (!failed) {
        // Edges are stored normalised: at a rate of 8000 an entry of 1000 becomes 0.125. Dividing
        // before the check lets the limits 0 and 0.5 serve both units.
        if (p_.edge_unit == kEdgesInHz) edge = edge / static_cast<double>(p_.sampling_rate);
        // Equal neighbours pass, so a band may touch the next one. The test on i keeps index 0
        // away from the table, which would stop the program.
        failed = edge < 0.0 || edge > 0.5 || (i >= 2 && p_.edges(i - 1) > edge);
      }
      if (failed) {
        writer_.write_console(kMessage);
        // One refused edge discards the whole set; this notice separates the abandoned echoes in
        // the file from the new ones.
        writer_.write_file(kNewEdgeSet);
        i = 1;
        continue;
      }
      if (p_.edge_unit == kEdgesInHz) {
        writer_.write_file(kHzEdgeEcho, {i, edge * static_cast<double>(p_.sampling_rate)});
      } else {
        writer_.write_file(kNormalisedEdgeEcho, {i, edge});
      }
      ++i;
    }
  }

  // A band value other than 1 or 0 brings back the heading of a
  // passband/stopband filter, whatever the kind; an input error the heading
  // of the problem's own kind.
  void enter_band_functions() {
    // Starts true so that the first round shows the heading of the problem's own kind;
    // enter_each_band_function sets it again before each false return.
    bool kind_heading = true;
    for (;;) {
      if (kind_heading && p_.kind == kDifferentiator) {
        writer_.write_console(kSlopeHeading);
      } else {
        writer_.write_console(kFunctionHeading);
        writer_.write_console(kFunctionLegend);
        writer_.write_file(kFunctionHeadingInFile);
      }
      if (enter_each_band_function(kind_heading)) return;
    }
  }

  // Returns true once every band has been accepted. A false return makes the caller begin again at
  // band 1, whichever band was refused.
  bool enter_each_band_function(bool& kind_heading) {
    for (std::int32_t b = 1; b <= p_.band_count; ++b) {
      writer_.write_console(kBandPrompt, {b});
      double& desired = p_.desired(b);
      if (input_.read_real(desired) == EntryResult::input_error) {
        writer_.write_console(kMessage);
        kind_heading = true;
        return false;
      }
      if (desired != 1.0 && desired != 0.0) {
        kind_heading = false;
        return false;
      }
      writer_.write_file(desired == 1.0 ? kPassbandEcho : kStopbandEcho, {b});
    }
    return true;
  }

  void enter_weights() {
    if (p_.kind != kDifferentiator) {
      writer_.write_console(kWeightPrompt);
      writer_.write_file(kWeightHeading);
    }
    for (std::int32_t b = 1; b <= p_.band_count;) {
      writer_.write_console(kBandPrompt, {b});
      if (p_.kind == kDifferentiator) {
        // No answer is read for a differentiator; storing 1.0 also replaces a weight left by an
        // earlier problem.
        p_.weight(b) = 1.0;
        ++b;
        continue;
      }
      // There is no range check, so a zero is accepted here; write_refusal has the message for a
      // zero weight.
      if (input_.read_real(p_.weight(b)) == EntryResult::input_error) {
        writer_.write_console(kMessage);
        b = 1;
        continue;
      }
      writer_.write_file(kWeightEcho, {b, p_.weight(b)});
      ++b;
    }
  }

  text::ReportWriter& writer_;
  text::ConsoleInput& input_;
  DesignProblem& p_;
};

}  // namespace

void enter_problem(text::ReportWriter& writer, text::ConsoleInput& input, DesignProblem& problem) {
  Dialogue(writer, input, problem).run();
}

}  // namespace morvane
