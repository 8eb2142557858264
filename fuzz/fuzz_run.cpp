// One whole run of the program with the fuzzer's bytes as the console input.
// Every channel and file is in memory. Besides what the sanitizers catch, a
// run must return, with status 0 or 1, and no line it writes may show a
// value that is not a number or infinite ("nan", "inf" in any letter case):
// the report prints such values as asterisks. The one place where typed text
// comes back is the output file name, which is left out of the search.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/run_driver.hpp"
#include "text/sink.hpp"

namespace {

using morvane::text::StringSink;

// The problems one input may design. Answers for a problem take some thirty
// bytes, so without a bound one input could ask for a hundred designs; the
// console refuses to be written once the next problem starts running, which
// ends the run as a failed console does.
constexpr int kProblemsPerInput = 4;

class BoundedConsole : public StringSink {
 public:
  bool write(std::string_view bytes) override {
    if (refused_) return false;
    if (bytes.find("RUNNING") != std::string_view::npos && ++problems_ > kProblemsPerInput) {
      refused_ = true;
      return false;
    }
    return StringSink::write(bytes);
  }
  std::string error() const override { return "the fuzz run designed enough problems"; }

 private:
  int problems_ = 0;
  bool refused_ = false;
};

[[noreturn]] void fail(const char* what, std::string_view channel, std::string_view line) {
  std::fprintf(stderr, "fuzz_run: %s in %.*s: \"%.*s\"\n", what, static_cast<int>(channel.size()),
               channel.data(), static_cast<int>(line.size()), line.data());
  std::abort();
}

// Whether `text` holds `word`, given in lower case, in any mix of letter
// case. Setting bit 5 folds only the upper-case letter onto each lower-case
// one of the words searched for.
bool contains_folded(std::string_view text, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    std::size_t k = 0;
    while (k < word.size() && (text[at + k] | 0x20) == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

// Removes the fourteen columns of the name that follow each `label` in the
// line.
void drop_name_after(std::string& line, std::string_view label) {
  for (std::size_t at = line.find(label); at != std::string::npos;
       at = line.find(label, at + label.size())) {
    line.erase(at + label.size(), 14);
  }
}

void check_lines(std::string_view channel, std::string_view bytes) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string line(bytes.substr(start, end - start));
    start = end + 1;
    // The problem header (in the file, or on the console or the error channel
    // when one of them is the output device) and the end-of-problem menu.
    drop_name_after(line, "THIS FILE IS;   ");
    drop_name_after(line, "THE CURRENT DATA FILE IS   ");
    // The report of a run-ending error names the output file it could not
    // write: "cannot write the output file NAME: why".
    if (line.starts_with("morvane: ")) {
      constexpr std::string_view kFileLabel = "the output file ";
      const std::size_t name = line.find(kFileLabel);
      const std::size_t why = line.rfind(": ");
      if (name != std::string::npos && why != std::string::npos && why > name) {
        line.erase(name + kFileLabel.size(), why - name - kFileLabel.size());
      }
    }
    if (contains_folded(line, "nan")) fail("\"nan\"", channel, line);
    if (contains_folded(line, "inf")) fail("\"inf\"", channel, line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  BoundedConsole console;
  StringSink error;
  morvane::text::MemoryFileSystem files;
  // A name that will not open, for the CHECK THE STATUS path.
  files.refuse("locked.txt");
  // A blank file name takes the first non-blank argument; the second blank
  // one finds none left and asks on the UNIT line.
  const int status = morvane::run_program(
      {input, console, error, files, {" ", "from-command-line.txt"}, /*input_is_terminal=*/false});
  if (status != 0 && status != 1) fail("exit status not 0 or 1", "the run", std::to_string(status));

  check_lines("the console", console.bytes());
  check_lines("the error channel", error.bytes());
  for (const auto& [name, bytes] : files.files()) check_lines("a file", *bytes);
  return 0;
}
