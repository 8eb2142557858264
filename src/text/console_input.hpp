#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "text/report_writer.hpp"

namespace morvane::text {

// The outcome of reading one free-form number.
enum class EntryResult {
  accepted,     // the target holds the new value
  empty,        // a lone comma or slash: the target keeps its value
  input_error,  // the entry has not the form of its type: the target keeps its value
};

// One free-form number from a line that holds more than blanks and tabs.
EntryResult parse_integer_entry(std::string_view line, std::int32_t& target);
EntryResult parse_real_entry(std::string_view line, double& target);

// Answers read from the console, one line each.
class ConsoleInput {
 public:
  // On a terminal the end of the input is only an input error at a number
  // prompt (the person may type on); from a file or a pipe that has ended it
  // ends the run.
  ConsoleInput(std::istream& input, ReportWriter& writer, bool input_is_terminal);

  // Empty and blank lines are passed over; the rest of the entry's line is
  // discarded.
  EntryResult read_integer(std::int32_t& target);
  EntryResult read_real(double& target);
  // The first `width` characters of the next line as they are, padded with
  // blanks.
  std::string read_characters(int width);
  // The next line, at most `limit` characters, typed on the line where the
  // prompt stands (no line break is written before this read).
  std::string read_line_on_prompt(std::size_t limit);

 private:
  template <typename Target>
  EntryResult read_number(Target& target, EntryResult (*parse)(std::string_view, Target&));
  std::optional<std::string> next_line();
  [[noreturn]] void input_ended();

  std::istream& input_;
  ReportWriter& writer_;
  bool input_is_terminal_;
};

}  // namespace morvane::text
