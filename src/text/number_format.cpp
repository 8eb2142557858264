#include "text/number_format.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace morvane::text {
namespace {

std::string asterisks(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

std::string right_aligned(std::string text, int width) {
  if (static_cast<int>(text.size()) > width) return asterisks(width);
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// The decimal expansion of a nonzero finite magnitude, rounded to `count`
// significant digits: magnitude = 0.d1 d2 ... d_count * 10^point. All later
// rounding works on these digits, not on the binary value.
struct Expansion {
  std::string digits;
  int point = 0;
};

Expansion expand(double magnitude, int count) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, count - 1);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  // d.ddddde+XX
  Expansion e;
  const std::size_t exponent_mark = text.find('e');
  for (std::size_t i = 0; i < exponent_mark; ++i) {
    if (text[i] != '.') e.digits.push_back(text[i]);
  }
  int exponent = 0;
  std::string_view exponent_text = text.substr(exponent_mark + 1);
  if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  e.point = exponent + 1;
  return e;
}

// Rounds the expansion half away from zero so that it keeps `kept` digits
// (kept may be 0 or negative: nothing is kept but a possible carry). A carry
// out of the first digit lengthens the kept part by one, reported through
// `point`. Returns the kept digits.
std::string round_digits(const Expansion& e, int kept, int& point) {
  point = e.point;
  if (kept >= static_cast<int>(e.digits.size())) {
    return e.digits + std::string(static_cast<std::size_t>(kept) - e.digits.size(), '0');
  }
  if (kept < 0) return std::string();
  std::string digits = e.digits.substr(0, static_cast<std::size_t>(kept));
  if (e.digits[static_cast<std::size_t>(kept)] >= '5') {
    int i = kept - 1;
    for (; i >= 0; --i) {
      if (digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
      } else {
        ++digits[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      ++point;
    }
  }
  return digits;
}

}  // namespace

std::string render_integer(std::int64_t value, int width) {
  return right_aligned(std::to_string(value), width);
}

std::string render_text(std::string_view value, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (value.size() >= w) return std::string(value.substr(0, w));
  return std::string(w - value.size(), ' ') + std::string(value);
}

std::string render_fixed(double value, int width, int decimals, int digits) {
  if (!std::isfinite(value)) return asterisks(width);
  std::string integer_part;
  std::string fraction(static_cast<std::size_t>(decimals), '0');
  bool negative = false;
  if (value != 0.0) {
    const Expansion e = expand(std::fabs(value), digits);
    // A magnitude below 10^-(d+1) is an unsigned zero; any larger negative
    // value keeps its sign, even when it rounds to zero.
    negative = value < 0.0 && e.point > -decimals - 1;
    int point = 0;
    const std::string kept = round_digits(e, e.point + decimals, point);
    // kept holds the digits down to the last decimal; `point` of them stand
    // before the decimal point (a carry may have added one).
    const int length = static_cast<int>(kept.size());
    const int integer_digits = length - decimals;
    if (integer_digits > 0) integer_part = kept.substr(0, static_cast<std::size_t>(integer_digits));
    for (int i = 0; i < decimals; ++i) {
      const int at = integer_digits + i;
      if (at >= 0 && at < length)
        fraction[static_cast<std::size_t>(i)] = kept[static_cast<std::size_t>(at)];
    }
    const std::size_t first = integer_part.find_first_not_of('0');
    integer_part = first == std::string::npos ? std::string() : integer_part.substr(first);
  }
  std::string text;
  if (negative) text += '-';
  // With no decimals a zero keeps its digit: "0.".
  if (decimals == 0 && integer_part.empty()) text += '0';
  text += integer_part;
  text += '.';
  text += fraction;
  return right_aligned(text, width);
}

std::string render_exponent(double value, int width, int decimals, int digits) {
  if (!std::isfinite(value)) return asterisks(width);
  std::string mantissa(static_cast<std::size_t>(decimals), '0');
  int exponent = 0;
  if (value != 0.0) {
    const Expansion e = expand(std::fabs(value), digits);
    mantissa = round_digits(e, decimals, exponent);
    mantissa.resize(static_cast<std::size_t>(decimals));
  }
  std::string text = value < 0.0 ? "-." : ".";
  text += mantissa;
  // Beyond two digits the exponent takes the place of its letter.
  const int magnitude = std::abs(exponent);
  if (magnitude <= 99) text += 'E';
  text += exponent < 0 ? '-' : '+';
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return right_aligned(text, width);
}

}  // namespace morvane::text
