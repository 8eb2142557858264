#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "driver/run_driver.hpp"
#include "text/sink.hpp"

namespace morvane::testing {

// One whole run of the program on answers given as a string, with every
// channel and file in memory.
struct Session {
  std::string console;
  std::string error;
  int status = -1;
  text::MemoryFileSystem files;

  std::string file(const std::string& name) const {
    const std::string* bytes = files.contents(name);
    return bytes == nullptr ? std::string("<no such file>") : *bytes;
  }
};

inline Session run_session(const std::string& answers, std::vector<std::string> arguments = {},
                           bool terminal = false) {
  Session s;
  std::istringstream input(answers);
  text::StringSink console;
  text::StringSink error;
  s.status = run_program({input, console, error, s.files, std::move(arguments), terminal});
  s.console = console.bytes();
  s.error = error.bytes();
  return s;
}

}  // namespace morvane::testing
