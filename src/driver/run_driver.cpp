/*
 * Runs the interactive program: it asks for an output file, then repeats a round of choosing a
 * filter kind, entering the problem, designing it and writing its report, until the user stops.
 * One RunDriver keeps the writer, the input and the problem for the whole run, so a round starts
 * from what the last one left. A RunEnded thrown during a round is caught in run and gives status
 * 1, while leaving through a menu gives 0.
 */
#include "driver/run_driver.hpp"

#include <memory>

#include "driver/problem_report.hpp"
#include "entry/problem_entry.hpp"
#include "text/console_input.hpp"
#include "text/field_list.hpp"
#include "text/report_writer.hpp"
#include "text/run_ended.hpp"

namespace morvane {
namespace {

using text::EntryResult;
using text::FieldList;

constexpr FieldList kBanner = R"~(9X, 61("*"), /,
   9X, "*", 59X, "*", /,
   9X, "*", 25X, "MORVANE", 27X, "*", /,
   9X, "*", 59X, "*", /,
   9X, "*", 2X, "A PROGRAM FOR DESIGNING OPTIMAL FINITE ", "IMPULSE RESPONSE", "  *", /,
   9X, "*", 59X, "*", /,
   9X, "*", 22X, "DIGITAL FILTERS", 22X, "*", /,
   9X, "*", 59X, "*", /,
   9X, 61("*"))~";

constexpr FieldList kFileQuestion =
    R"~(1X, " WHAT IS THE NAME FOR THE DISK OUTPUT FILE? ", /, "   THE GENERAL FORM IS  D:NNNNNNNN.EEE", /)~";
constexpr FieldList kCheckStatusGap = R"~(1X, /)~";
constexpr FieldList kCheckStatus = R"~(1X, " ***  CHECK THE STATUS OF THE OUTPUT UNIT ***")~";

// A14 matches the 14 characters open_output_file reads for the name.
constexpr FieldList kProblemHeader =
    R"~(/, /, 18X, " ***   START OF THE NEXT FILTER PROBLEM   ***", /, 27X, "THIS FILE IS;   ", A14, /)~";

constexpr FieldList kOptionMenu =
    R"~(/, 10X, "YOUR AVAILABLE OPTIONS ARE:", /, 15X, "1.   MULTIPLE PASSBAND + STOPBAND. (10 MAX.)", /, 15X, "2.   DIFFERENTIATOR.", /, 15X, "3.   HILBERT TRANSFORMER.", /, 15X, "4.   EXIT FROM THE PROGRAM.")~";
constexpr FieldList kOptionQuestion = R"~("   CHOOSE AN OPTION BY NUMBER.")~";
constexpr FieldList kMessage = R"~(/, " PLEASE USE PROPER ENTRY FORMAT.", /)~";

constexpr FieldList kBandpassKindLine = R"~(" BANDPASS FILTER", /)~";
constexpr FieldList kDifferentiatorKindLine = R"~(" DIFFERENTIATOR", /)~";
constexpr FieldList kHilbertKindLine = R"~(" HILBERT TRANSFORMER", /)~";

constexpr FieldList kEndOfProblemMenu =
    R"~(/, " THE CURRENT DATA FILE IS   ", A14, /, /, 10X, "ENTER 1 TO USE THIS FILE NAME", /, 10X, "ENTER 2 TO START A NEW FILE.", /, 10X, "ENTER 3 TO STOP.", /)~";

constexpr std::string_view kNameMissing = "File name missing or blank - please enter file name\r\n";
constexpr std::string_view kUnitPrompt = "UNIT 44? ";
constexpr std::size_t kUnitAnswerLimit = 80;
constexpr std::string_view kStopLine = "Stop - Program terminated.\r\n";

// Strips spaces only, not tabs. A text of nothing but spaces becomes empty, which the callers take
// as no answer.
std::string without_blanks_around(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

class RunDriver {
 public:
  explicit RunDriver(RunChannels& channels)
      : channels_(channels),
        writer_(channels.console, channels.error, channels.files),
        input_(channels.input, writer_, channels.input_is_terminal) {}

  int run() {
    try {
      writer_.write_console(kBanner);
      // choose_kind hands this variable to read_integer, so it is given a value first. Answer 2 of
      // the closing menu sets it again; answer 1 keeps the last kind.
      problem_.kind = kMultibandFilter;
      open_output_file();
      for (;;) {
        write_problem_header();
        if (!choose_kind()) return stop();
        write_kind_line();
        enter_problem(writer_, input_, problem_);
        report_.design_and_report(writer_, input_, problem_);
        const char answer = end_of_problem_menu();
        if (answer == '3') {
          writer_.close_file();
          return stop();
        }
        // Answer 1 matches neither test, so the file stays open and the next report follows in it.
        if (answer == '2') {
          writer_.close_file();
          problem_.kind = kMultibandFilter;
          open_output_file();
        }
      }
    } catch (const text::RunEnded& ended) {
      return end_with_error(ended.what());
    }
  }

 private:
  void open_output_file() {
    for (;;) {
      writer_.write_console(kFileQuestion);
      output_file_name_ = input_.read_characters(14);
      std::string name = without_blanks_around(output_file_name_);
      if (name.empty()) name = name_from_command_line();
      // A file that cannot be opened brings the question back, and nothing is written to a file
      // before one is open.
      if (writer_.open_file(name)) return;
      writer_.write_console(kCheckStatusGap);
      writer_.write_console(kCheckStatus);
      writer_.write_console(kCheckStatusGap);
    }
  }

  // A blank answer takes the next command-line argument that is not blank;
  // when none is left the name is asked for on the prompt's own line.
  std::string name_from_command_line() {
    while (next_argument_ < channels_.arguments.size()) {
      // An argument is used up even if its file then fails to open, so the next blank answer moves
      // on to the one after it.
      std::string name = without_blanks_around(channels_.arguments[next_argument_++]);
      if (!name.empty()) return name;
    }
    for (;;) {
      text::CarriageControlChannel& console = writer_.console();
      // Raw text does not go through a field list, so a line still pending has to be ended first.
      console.end_pending_line();
      console.write_raw(kNameMissing);
      console.write_raw(kUnitPrompt);
      std::string name = without_blanks_around(input_.read_line_on_prompt(kUnitAnswerLimit));
      if (!name.empty()) return name;
    }
  }

  void write_problem_header() {
    writer_.write_file(kProblemHeader, {std::string_view(output_file_name_)});
  }

  // False when the user chooses to leave the program.
  bool choose_kind() {
    writer_.write_console(kOptionMenu);
    for (;;) {
      writer_.write_console(kOptionQuestion);
      if (input_.read_integer(problem_.kind) == EntryResult::input_error) {
        writer_.write_console(kMessage);
        continue;
      }
      if (problem_.kind == 4) return false;
      // A number outside 1 to 4 repeats the question without a message, while an entry that is no
      // proper number gets one.
      if (problem_.kind >= 1 && problem_.kind <= 3) return true;
    }
  }

  void write_kind_line() {
    switch (problem_.kind) {
      case kMultibandFilter:
        writer_.write_file(kBandpassKindLine);
        break;
      case kDifferentiator:
        writer_.write_file(kDifferentiatorKindLine);
        break;
      // choose_kind lets only 1 to 3 through, so this is the Hilbert transformer.
      default:
        writer_.write_file(kHilbertKindLine);
        break;
    }
  }

  char end_of_problem_menu() {
    for (;;) {
      writer_.write_console(kEndOfProblemMenu, {std::string_view(output_file_name_)});
      const char answer = input_.read_characters(1).front();
      if (answer == '1' || answer == '2' || answer == '3') return answer;
    }
  }

  int stop() {
    // The file is closed before the stop line is written, so a RunEnded from closing reaches run
    // and gives status 1 without a "Stop" on the console.
    writer_.close_file();
    text::CarriageControlChannel& console = writer_.console();
    console.end_pending_line();
    console.write_raw(kStopLine);
    // The stop line carries its own CR LF, so no line is left to be ended.
    console.set_line_pending(false);
    console.flush();
    return 0;
  }

  // The run cannot go on: the pending console line is ended, the output file
  // flushed and closed, and one line on the error channel says why.
  int end_with_error(std::string report) {
    try {
      writer_.console().end_pending_line();
      writer_.console().flush();
    } catch (const text::RunEnded&) {
      // The console itself failed; the report below says so.
    }
    // A try block of its own, so that a failed console does not keep the file from being closed.
    try {
      writer_.close_file();
    } catch (const text::RunEnded& closing) {
      // Closing may fail for the reason already being reported, which is then not said twice.
      if (report != closing.what()) report += std::string("; ") + closing.what();
    }
    const std::string line = "morvane: " + report + "\n";
    channels_.error.write(line);
    channels_.error.flush();
    return 1;
  }

  RunChannels& channels_;
  // Must stay above input_, which takes a reference to it: members are built in the order they are
  // declared.
  text::ReportWriter writer_;
  text::ConsoleInput input_;
  DesignProblem problem_;
  ProblemReport report_;
  std::string output_file_name_ = std::string(14, ' ');
  std::size_t next_argument_ = 0;
};

}  // namespace

int run_program(RunChannels channels) {
  // The design tables are large; they live on the heap for the whole run.
  auto driver = std::make_unique<RunDriver>(channels);
  return driver->run();
}

}  // namespace morvane
