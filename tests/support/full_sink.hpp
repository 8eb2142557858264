#pragma once

#include <string>
#include <string_view>

#include "text/sink.hpp"

namespace morvane::testing {

// A channel on a device that has filled up: nothing can be written.
class FullSink : public text::Sink {
 public:
  bool write(std::string_view) override { return false; }
  bool flush() override { return false; }
  bool close() override { return false; }
  std::string error() const override { return "No space left on device"; }
};

}  // namespace morvane::testing
