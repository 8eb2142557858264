// The free-form number reader on one answer line of fuzzer bytes. An
// accepted real is finite; an accepted integer, printed back in decimal,
// reads as the same value; an entry that is not accepted leaves the target
// as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/console_input.hpp"

namespace {

using morvane::text::EntryResult;

[[noreturn]] void fail(const char* what, std::string_view line) {
  std::fprintf(stderr, "fuzz_number_reader: %s for the line \"%.*s\"\n", what,
               static_cast<int>(line.size()), line.data());
  std::abort();
}

constexpr std::int32_t kIntegerSentinel = -123457;
constexpr double kRealSentinel = -123457.25;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One line as the console gives it: up to the first line feed, without a
  // carriage return at its end. Blank lines never reach the reader.
  std::string_view line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.find_first_not_of(" \t") == std::string_view::npos) return 0;

  std::int32_t integer = kIntegerSentinel;
  const EntryResult integer_result = morvane::text::parse_integer_entry(line, integer);
  if (integer_result == EntryResult::accepted) {
    const std::string printed = std::to_string(integer);
    std::int32_t again = kIntegerSentinel;
    if (morvane::text::parse_integer_entry(printed, again) != EntryResult::accepted ||
        again != integer) {
      fail("an accepted integer does not read back", line);
    }
  } else if (integer != kIntegerSentinel) {
    fail("an integer entry that was not accepted changed the target", line);
  }

  double real = kRealSentinel;
  const EntryResult real_result = morvane::text::parse_real_entry(line, real);
  if (real_result == EntryResult::accepted) {
    if (!std::isfinite(real)) fail("an accepted real is not finite", line);
  } else if (real != kRealSentinel) {
    fail("a real entry that was not accepted changed the target", line);
  }
  // A plain decimal integer is a valid real entry of the same value.
  if (integer_result == EntryResult::accepted && line.find('#') == std::string_view::npos &&
      (real_result != EntryResult::accepted || real != static_cast<double>(integer))) {
    fail("an integer entry reads as another real", line);
  }
  return 0;
}
