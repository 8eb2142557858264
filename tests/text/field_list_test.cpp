/*
 * Walks Fortran-style layouts through records(), which takes the next value at a data field and
 * returns finished records without line ends. The layouts are constexpr, while the values arrive
 * in the call. Several cases fix what happens when values run out early or are left over.
 */
#include "text/field_list.hpp"

#include <gtest/gtest.h>

namespace morvane::text {
namespace {

using Records = std::vector<std::string>;

TEST(FieldList, LiteralsBlanksAndLineBreaks) {
  // A slash ends the current record, so a leading one gives an empty first record and a trailing
  // one an empty last record.
  constexpr FieldList layout = R"(/, 20X, "  **********    RUNNING    **********", /)";
  EXPECT_EQ(layout.records({}),
            (Records{"", "                      **********    RUNNING    **********", ""}));
  constexpr FieldList only_slash = "/";
  EXPECT_EQ(only_slash.records({}), (Records{"", ""}));
}

TEST(FieldList, BlanksOfAnXAreDroppedWhenTheRecordEnds) {
  // Blanks from X are held back until text follows: 2X shows before BAND, while 8X has nothing
  // after it and vanishes.
  constexpr FieldList layout = R"(/, /, 2X, "BAND", I3, 8X)";
  EXPECT_EQ(layout.records({1}), (Records{"", "", "  BAND  1"}));
  constexpr FieldList before_slash = R"(1X, /)";
  EXPECT_EQ(before_slash.records({}), (Records{"", ""}));
}

TEST(FieldList, TrailingTextAfterTheLastValueIsWritten) {
  constexpr FieldList layout = R"(" BAND # ", I2, " IS A PASSBAND")";
  EXPECT_EQ(layout.records({2}), (Records{" BAND #  2 IS A PASSBAND"}));
}

TEST(FieldList, TheStatementEndsAtADataFieldWithNoValueLeft) {
  constexpr FieldList layout = R"(" A = ", I3, " B = ", I3, " END")";
  // Literals before the unfilled field are still written, so B = appears but END does not.
  EXPECT_EQ(layout.records({7}), (Records{" A =   7 B = "}));
  EXPECT_EQ(layout.records({}), (Records{" A = "}));
}

TEST(FieldList, GroupsRepeat) {
  constexpr FieldList ruler = R"(9X, "].", 10(".........|"), "....")";
  const Records records = ruler.records({});
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].size(), 9u + 2 + 100 + 4);
  // Two characters of the prefix, ten of the first repeat and one of the second.
  EXPECT_EQ(records[0].substr(9, 13), "]..........|.");
  constexpr FieldList stars = R"(70("*"))";
  EXPECT_EQ(stars.records({}), (Records{std::string(70, '*')}));
  // The ~ delimiter is needed because the text itself contains )" after Hz, which would end a
  // plain raw string.
  constexpr FieldList hz = R"~(10X, "0", 5(F10.0), 3X, "FREQ. (Hz)")~";
  EXPECT_EQ(
      hz.records({800.0, 1600.0, 2400.0, 3200.0, 4000.0}),
      (Records{"          0      800.     1600.     2400.     3200.     4000.   FREQ. (Hz)"}));
}

TEST(FieldList, RepeatedTextFieldsTakeOneCharacterEach) {
  constexpr FieldList layout = R"(4A1, "|")";
  EXPECT_EQ(layout.records({std::string_view("7"), std::string_view("F"), std::string_view("F"),
                            std::string_view("E")}),
            (Records{"7FFE|"}));
}

TEST(FieldList, RemainingValuesRescanTheLastTopLevelGroup) {
  constexpr FieldList with_group = R"(" N", (I3), " X")";
  // Leftover values start a new record at (I3) and run on through X, without repeating N.
  EXPECT_EQ(with_group.records({1, 2, 3}), (Records{" N  1 X", "  2 X", "  3 X"}));
  constexpr FieldList without_group = R"(" V=", I2)";
  EXPECT_EQ(without_group.records({1, 2}), (Records{" V= 1", " V= 2"}));
  // With no data field to use up the value, rescanning could never finish, so one pass is enough.
  constexpr FieldList no_data = R"(" TEXT")";
  EXPECT_EQ(no_data.records({1}), (Records{" TEXT"}));
}

TEST(FieldList, SingleAndDoubleValuesUseTheirOwnDigits) {
  constexpr FieldList layout = "F15.10";
  EXPECT_EQ(layout.records({0.1f}), (Records{"    .1000000000"}));
  EXPECT_EQ(layout.records({0.1}), (Records{"    .1000000000"}));
}

TEST(FieldList, AValueOfTheWrongTypeIsAProgrammingError) {
  constexpr FieldList layout = "I4";
  EXPECT_THROW(layout.records({1.5}), std::logic_error);
}

}  // namespace
}  // namespace morvane::text
