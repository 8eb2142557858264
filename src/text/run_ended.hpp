#pragma once

#include <stdexcept>
#include <string>

namespace morvane::text {

// Thrown where the run cannot go on (a channel that cannot be written, the
// end of the console input where an answer is needed). The run driver
// catches it, closes what is open, writes the one-line report on the error
// channel and ends the process with status 1.
class RunEnded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace morvane::text
