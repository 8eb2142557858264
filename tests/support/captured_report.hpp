#pragma once

#include <sstream>
#include <string>

#include "text/console_input.hpp"
#include "text/report_writer.hpp"
#include "text/sink.hpp"

namespace morvane::testing {

// A report writer whose console, error channel and output file ("out.txt")
// all live in memory, with console answers taken from a string.
struct CapturedReport {
  explicit CapturedReport(std::string answers = "")
      : answers_stream(std::move(answers)),
        writer(console, error, files),
        input(answers_stream, writer, false) {
    writer.open_file("out.txt");
  }

  const std::string& console_bytes() const { return console.bytes(); }
  std::string file_bytes() const {
    const std::string* bytes = files.contents("out.txt");
    return bytes == nullptr ? std::string() : *bytes;
  }

  text::StringSink console;
  text::StringSink error;
  text::MemoryFileSystem files;
  std::istringstream answers_stream;
  text::ReportWriter writer;
  text::ConsoleInput input;
};

}  // namespace morvane::testing
