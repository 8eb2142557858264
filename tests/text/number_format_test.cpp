/*
 * Checks how numbers and text are turned into fixed-width fields. Fixed-point values are first
 * reduced to a number of significant digits that depends on their precision, then rounded to the
 * requested decimals, so both steps shape the result. A number that does not fit yields a field
 * full of asterisks, whereas text is cut. The fixed and exponent tables share one row type and run
 * at double precision; single precision has its own test.
 */
#include "text/number_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvane::text {
namespace {

// One table row for either suite. In the fixed suite decimals counts places after the point; in
// the exponent suite it counts mantissa digits.
struct Rendering {
  double value;
  int width;
  int decimals;
  const char* expected;
};

class FixedRendering : public ::testing::TestWithParam<Rendering> {};

TEST_P(FixedRendering, RoundsHalfAwayOnTheDecimalExpansion) {
  const Rendering& r = GetParam();
  EXPECT_EQ(render_fixed(r.value, r.width, r.decimals, kDoubleDigits), r.expected)
      << r.value << " in F" << r.width << "." << r.decimals;
}

// The zero before the point is dropped when decimals follow, but kept when there are none, as in
// "0." for 0.4. Width is judged after rounding: 0.9995 at three decimals becomes 1.000, which
// needs five characters, so width 4 gives asterisks and width 5 fits. Likewise 1234.50 needs seven
// and overflows a field of six.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedRendering,
    ::testing::Values(
        Rendering{0.5, 7, 4, "  .5000"}, Rendering{1.0, 7, 4, " 1.0000"},
        Rendering{0.0049999, 5, 3, " .005"}, Rendering{123456.7891, 15, 3, "     123456.789"},
        Rendering{1234.5, 6, 2, "******"}, Rendering{0.0, 10, 2, "       .00"},
        Rendering{-3.0, 10, 2, "     -3.00"}, Rendering{0.25, 7, 4, "  .2500"},
        Rendering{-0.00004, 7, 4, " -.0000"},   // rounds to zero, keeps its sign
        Rendering{-0.000004, 7, 4, "  .0000"},  // below 10^-(d+1): unsigned
        Rendering{-0.0, 7, 4, "  .0000"}, Rendering{1000.0, 20, 0, "               1000."},
        Rendering{0.4, 5, 0, "   0."}, Rendering{0.5, 5, 0, "   1."},
        Rendering{0.125, 5, 2, "  .13"},    // an exact half goes away from zero
        Rendering{0.0445, 6, 3, "  .045"},  // 0.04449999... has 16 digits 4450...
        Rendering{-0.0445, 6, 3, " -.045"},
        Rendering{9.9996, 7, 3, " 10.000"},  // the carry lengthens the integer part
        Rendering{0.9995, 4, 3, "****"}, Rendering{0.9995, 5, 3, "1.000"},
        Rendering{-173.25784, 15, 4, "      -173.2578"}, Rendering{3999.99991, 10, 1, "    4000.0"},
        Rendering{0.0006, 7, 3, "   .001"}, Rendering{1e300, 15, 3, "***************"}));

TEST(FixedRendering, AValueThatIsNotFiniteFillsTheField) {
  // Negative infinity gets no sign, only asterisks across the full width.
  EXPECT_EQ(render_fixed(-std::numeric_limits<double>::infinity(), 15, 4, kDoubleDigits),
            "***************");
  EXPECT_EQ(render_fixed(std::nan(""), 6, 2, kDoubleDigits), "******");
  EXPECT_EQ(render_exponent(std::numeric_limits<double>::infinity(), 15, 8, kDoubleDigits),
            "***************");
}

TEST(FixedRendering, ASingleValueIsRenderedFromSevenDigits) {
  // 0.1f is 0.100000001490116...; 16 digits would round .10000000015 up at
  // ten decimals, 7 digits give a plain .1.
  EXPECT_EQ(render_fixed(static_cast<double>(0.1f), 15, 10, kSingleDigits), "    .1000000000");
  EXPECT_EQ(render_fixed(static_cast<double>(0.1f), 15, 10, kDoubleDigits), "    .1000000015");
  // The float holds 12345678 exactly, but seven digits leave 1.234568 times 10^7, so the last
  // integer place is filled with a zero.
  EXPECT_EQ(render_fixed(static_cast<double>(12345678.0f), 15, 3, kSingleDigits),
            "   12345680.000");
}

class ExponentRendering : public ::testing::TestWithParam<Rendering> {};

TEST_P(ExponentRendering, KeepsDSignificantDigits) {
  const Rendering& r = GetParam();
  EXPECT_EQ(render_exponent(r.value, r.width, r.decimals, kDoubleDigits), r.expected) << r.value;
}

// The mantissa lies below one, so 1.0 is written as .1 with exponent +01. Rounding can raise the
// exponent: 0.999999999 has nine nines, and eight digits carry it to .10000000E+01. A three-digit
// exponent takes the place of the letter E, keeping the length the same: 1.0e-120 ends in -119.
// Zero is given exponent +00.
INSTANTIATE_TEST_SUITE_P(Cases, ExponentRendering,
                         ::testing::Values(Rendering{1.0, 15, 8, "  .10000000E+01"},
                                           Rendering{-0.00123, 15, 8, " -.12300000E-02"},
                                           Rendering{0.0, 15, 8, "  .00000000E+00"},
                                           Rendering{123.456, 15, 8, "  .12345600E+03"},
                                           Rendering{0.999999999, 15, 8, "  .10000000E+01"},
                                           Rendering{1.0e-120, 15, 8, "  .10000000-119"},
                                           Rendering{0.999969482421875, 15, 8, "  .99996948E+00"},
                                           Rendering{0.0, 15, 7, "   .0000000E+00"},
                                           Rendering{-1.0, 15, 8, " -.10000000E+01"},
                                           Rendering{1.0e100, 15, 8, "  .10000000+101"},
                                           Rendering{-1.0e-5, 5, 8, "*****"}));

TEST(IntegerRendering, RightAlignsAndOverflowsIntoAsterisks) {
  EXPECT_EQ(render_integer(3, 4), "   3");
  EXPECT_EQ(render_integer(-123, 4), "-123");
  EXPECT_EQ(render_integer(100, 2), "**");
  EXPECT_EQ(render_integer(0, 3), "  0");
  // The sign and ten digits fill the width of 11 exactly, so this is the tightest fit before
  // asterisks.
  EXPECT_EQ(render_integer(-2147483648LL, 11), "-2147483648");
}

// Short text is padded on the left, so it ends at the right edge; long text keeps its leading
// characters.
TEST(TextRendering, CutsOrPadsOnTheLeft) {
  EXPECT_EQ(render_text("out.txt", 14), "       out.txt");
  EXPECT_EQ(render_text("a very long file name", 4), "a ve");
  EXPECT_EQ(render_text("*", 1), "*");
}

}  // namespace
}  // namespace morvane::text
