#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane::text {

// Significant decimal digits a value is rendered from: a double carries 16,
// a single-precision value 7 (the digits beyond are written as zeros).
inline constexpr int kDoubleDigits = 16;
inline constexpr int kSingleDigits = 7;

// Each rendering is right-aligned in `width` columns; one that does not fit,
// and a real value that is not finite, fills the field with asterisks.
std::string render_integer(std::int64_t value, int width);                       // Iw
std::string render_fixed(double value, int width, int decimals, int digits);     // Fw.d
std::string render_exponent(double value, int width, int decimals, int digits);  // Ew.d
std::string render_text(std::string_view value, int width);                      // Aw

}  // namespace morvane::text
