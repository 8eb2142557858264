#pragma once

#include <istream>
#include <string>
#include <vector>

#include "text/sink.hpp"

namespace morvane::batch {

// Exit statuses of the batch tool.
inline constexpr int kDesigned = 0;
inline constexpr int kWriteFailed = 1;
inline constexpr int kBadProblem = 2;   // also a command line that cannot be followed
inline constexpr int kNotDesigned = 3;  // refused by the engine, or no length meets the targets

// Everything a run of the tool reaches outside itself but the files it
// names, which it opens itself.
struct ToolChannels {
  std::istream& input;                 // the problem, when its file is given as "-"
  text::Sink& output;                  // standard output
  text::Sink& error;                   // standard error: one line per failure
  std::vector<std::string> arguments;  // the command line, without the program name
};

// One run: reads the problem, designs it, writes the chosen form. Returns the
// exit status.
int run_design_tool(ToolChannels channels);

// What --help prints.
std::string help_text();

}  // namespace morvane::batch
