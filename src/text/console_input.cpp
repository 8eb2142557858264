#include "text/console_input.hpp"

#include <charconv>
#include <limits>

#include "text/run_ended.hpp"

namespace morvane::text {
namespace {

constexpr std::int64_t kLargestInteger = std::numeric_limits<std::int32_t>::max();

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_entry(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// The value of a string of digits in `base`, or -1 when a character is no
// digit of that base or the value passes the largest 32-bit integer.
std::int64_t digits_value(std::string_view digits, int base) {
  if (digits.empty()) return -1;
  std::int64_t value = 0;
  for (const char c : digits) {
    int digit = base;
    if (is_digit(c)) {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'z') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'Z') {
      digit = c - 'A' + 10;
    }
    if (digit >= base) return -1;
    value = value * base + digit;
    if (value > kLargestInteger + 1) return -1;
  }
  return value;
}

// The entry of a line: the characters from the first one that is not a blank
// or a tab up to the next blank, tab, comma, slash or the end of the line.
// nullopt for an empty entry (a comma or a slash comes first).
struct Entry {
  bool empty = false;
  std::string_view text;
};

Entry entry_of(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  if (start < line.size() && (line[start] == ',' || line[start] == '/')) return {true, {}};
  std::size_t end = start;
  while (end < line.size() && !ends_entry(line[end])) ++end;
  return {false, line.substr(start, end - start)};
}

// Splits off a repeat count r* and leaves the value. A count of 0, or one
// that is not an unsigned integer, is an input error; r* with nothing after
// it is an empty entry.
std::optional<EntryResult> strip_repeat(std::string_view& entry) {
  const std::size_t star = entry.find('*');
  if (star == std::string_view::npos) return std::nullopt;
  const std::string_view count = entry.substr(0, star);
  if (!all_digits(count)) return EntryResult::input_error;
  const std::int64_t r = digits_value(count, 10);
  if (r < 1 || r > kLargestInteger) return EntryResult::input_error;
  entry.remove_prefix(star + 1);
  if (entry.empty()) return EntryResult::empty;
  return std::nullopt;
}

std::optional<std::int32_t> integer_value(std::string_view text) {
  const std::size_t hash = text.find('#');
  if (hash != std::string_view::npos) {
    const std::string_view base_text = text.substr(0, hash);
    int base = 16;
    if (!base_text.empty()) {
      if (!all_digits(base_text)) return std::nullopt;
      base = static_cast<int>(digits_value(base_text, 10));
      if (base < 2 || base > 36) return std::nullopt;
    }
    const std::int64_t value = digits_value(text.substr(hash + 1), base);
    if (value < 0 || value > kLargestInteger) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!all_digits(text)) return std::nullopt;
  const std::int64_t magnitude = digits_value(text, 10);
  if (magnitude < 0 || magnitude > kLargestInteger + (negative ? 1 : 0)) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// A real entry: an optional sign, digits with at most one decimal point, and
// an optional exponent (E or D in either case, an optional sign, digits).
std::optional<double> real_value(std::string_view text) {
  std::string normal;
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int mantissa_digits = 0;
  bool point = false;
  // Where the leading nonzero digit stands, to tell an overflow from an
  // underflow.
  bool nonzero = false;
  int integer_digits = 0;
  int leading_fraction_zeros = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (is_digit(c)) {
      ++mantissa_digits;
      if (c != '0') nonzero = true;
      if (!point && nonzero) ++integer_digits;
      if (point && !nonzero) ++leading_fraction_zeros;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    normal.push_back(c);
  }
  if (mantissa_digits == 0) return std::nullopt;
  std::int64_t exponent = 0;
  if (at < text.size()) {
    const char mark = text[at++];
    if (mark != 'E' && mark != 'e' && mark != 'D' && mark != 'd') return std::nullopt;
    normal.push_back('e');
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      exponent_negative = text[at] == '-';
      normal.push_back(text[at++]);
    }
    const std::string_view digits = text.substr(at);
    if (!all_digits(digits)) return std::nullopt;
    for (const char c : digits) {
      exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
    }
    if (exponent_negative) exponent = -exponent;
    normal.append(digits);
  }
  if (!nonzero) return negative ? -0.0 : 0.0;
  double value = 0.0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    const std::int64_t magnitude =
        exponent + (integer_digits > 0 ? integer_digits : -leading_fraction_zeros);
    if (magnitude > 0) return std::nullopt;  // beyond the range of doubles
    value = 0.0;                             // nearer to zero than any double
  } else if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

template <typename Target>
EntryResult parse_entry(std::string_view line, Target& target,
                        std::optional<Target> (*value_of)(std::string_view)) {
  const Entry entry = entry_of(line);
  if (entry.empty) return EntryResult::empty;
  std::string_view text = entry.text;
  if (const auto repeat = strip_repeat(text)) return *repeat;
  const std::optional<Target> value = value_of(text);
  if (!value) return EntryResult::input_error;
  target = *value;
  return EntryResult::accepted;
}

bool is_blank_line(std::string_view line) {
  for (const char c : line) {
    if (!is_blank(c)) return false;
  }
  return true;
}

}  // namespace

EntryResult parse_integer_entry(std::string_view line, std::int32_t& target) {
  return parse_entry<std::int32_t>(line, target, integer_value);
}

EntryResult parse_real_entry(std::string_view line, double& target) {
  return parse_entry<double>(line, target, real_value);
}

ConsoleInput::ConsoleInput(std::istream& input, ReportWriter& writer, bool input_is_terminal)
    : input_(input), writer_(writer), input_is_terminal_(input_is_terminal) {}

std::optional<std::string> ConsoleInput::next_line() {
  std::string line;
  if (!std::getline(input_, line)) {
    if (input_is_terminal_) input_.clear();
    return std::nullopt;
  }
  // A script written with CR LF line ends gives the same answers.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void ConsoleInput::input_ended() { throw RunEnded("the console input ended before the answer"); }

template <typename Target>
EntryResult ConsoleInput::read_number(Target& target,
                                      EntryResult (*parse)(std::string_view, Target&)) {
  writer_.prepare_for_read();
  for (;;) {
    const std::optional<std::string> line = next_line();
    if (!line) {
      if (input_is_terminal_) return EntryResult::input_error;
      input_ended();
    }
    if (!is_blank_line(*line)) return parse(*line, target);
  }
}

EntryResult ConsoleInput::read_integer(std::int32_t& target) {
  return read_number(target, parse_integer_entry);
}

EntryResult ConsoleInput::read_real(double& target) {
  return read_number(target, parse_real_entry);
}

std::string ConsoleInput::read_characters(int width) {
  writer_.prepare_for_read();
  const std::optional<std::string> line = next_line();
  if (!line) input_ended();
  std::string answer = line->substr(0, static_cast<std::size_t>(width));
  answer.resize(static_cast<std::size_t>(width), ' ');
  return answer;
}

std::string ConsoleInput::read_line_on_prompt(std::size_t limit) {
  writer_.flush();
  const std::optional<std::string> line = next_line();
  if (!line) input_ended();
  writer_.console().set_line_pending(false);
  return line->substr(0, limit);
}

}  // namespace morvane::text
