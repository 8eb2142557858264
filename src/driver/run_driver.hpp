#pragma once

#include <istream>
#include <string>
#include <vector>

#include "text/sink.hpp"

namespace morvane {

// Everything a run reaches outside itself. The program hands in the real
// standard channels and file system; a test hands in strings and files in
// memory.
struct RunChannels {
  std::istream& input;
  text::Sink& console;
  text::Sink& error;
  text::FileSystem& files;
  std::vector<std::string> arguments;  // the command line, without the program name
  bool input_is_terminal = false;
};

// One whole run: the banner, the output file, then design problems until the
// user stops. Returns the exit status: 0 after a stop the user chose, 1 after
// an error report on the error channel.
int run_program(RunChannels channels);

}  // namespace morvane
