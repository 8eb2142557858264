#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvane::text {

// One value of a statement. A `float` is a single-precision value: it is
// rendered from its 7 significant digits, a `double` from 16.
using Value = std::variant<std::int32_t, double, float, std::string_view>;

// One field of a field list, as the parser lays it out: groups become an
// opening and a closing field that point at each other.
struct Field {
  enum class Kind : std::uint8_t {
    literal,      // "text"
    skip,         // nX
    integer,      // Iw
    fixed,        // Fw.d
    exponent,     // Ew.d
    text,         // Aw
    slash,        // /
    group_open,   // n( ... the repeat count is `count`
    group_close,  // )
  };
  Kind kind = Kind::literal;
  bool implicit = false;  // the group of nAw, which is no rescan point
  int count = 0;          // nX: n; group_open: repeat count
  int width = 0;
  int decimals = 0;
  int partner = 0;  // index of the matching group_open / group_close
  std::string_view literal;

  constexpr bool takes_value() const {
    return kind == Kind::integer || kind == Kind::fixed || kind == Kind::exponent ||
           kind == Kind::text;
  }
};

// A layout written in the report's field notation, for instance
//   FieldList{R"(/, " BAND # ", I2, " IS A PASSBAND")"}
// It is parsed while the program is compiled: a malformed list is a compile
// error, so every layout in the code is checked before it ever runs.
class FieldList {
 public:
  static constexpr int kCapacity = 64;

  consteval FieldList(const char* notation) { parse(std::string_view(notation)); }

  // The records that the statement writes with these values (without any
  // line ends; the channel decides how a record reaches its device).
  std::vector<std::string> records(std::span<const Value> values) const;
  std::vector<std::string> records(std::initializer_list<Value> values) const {
    return records(std::span<const Value>(values.begin(), values.size()));
  }

  constexpr int size() const { return size_; }
  constexpr const Field& field(int index) const { return fields_[static_cast<std::size_t>(index)]; }

 private:
  // Any throw during constant evaluation stops the compilation with a
  // message pointing at the malformed list.
  consteval void require(bool holds, const char* why) {
    if (!holds) throw why;
  }
  consteval void fail(const char* why) { require(false, why); }

  consteval void skip_blanks(std::string_view s, std::size_t& at) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\t')) ++at;
  }

  consteval int number(std::string_view s, std::size_t& at) {
    if (at >= s.size() || s[at] < '0' || s[at] > '9') fail("a number is expected");
    int value = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
      value = value * 10 + (s[at] - '0');
      if (value > 10000) fail("a number is too large");
      ++at;
    }
    return value;
  }

  consteval Field& add(Field::Kind kind) {
    if (size_ >= kCapacity) fail("the field list is too long");
    Field& f = fields_[static_cast<std::size_t>(size_++)];
    f.kind = kind;
    return f;
  }

  consteval void parse(std::string_view s) {
    std::array<int, 8> open{};
    int depth = 0;
    std::size_t at = 0;
    bool expect_item = true;
    for (;;) {
      skip_blanks(s, at);
      if (at >= s.size()) break;
      const char c = s[at];
      if (!expect_item) {
        if (c == ',') {
          ++at;
          expect_item = true;
          continue;
        }
        if (c == ')') {
          if (depth == 0) fail("an unmatched closing parenthesis");
          ++at;
          const int opening = open[static_cast<std::size_t>(--depth)];
          Field& close = add(Field::Kind::group_close);
          close.partner = opening;
          fields_[static_cast<std::size_t>(opening)].partner = size_ - 1;
          continue;
        }
        if (c != '/') fail("a comma is expected between fields");
      }
      if (c == '/') {
        add(Field::Kind::slash);
        ++at;
        expect_item = false;
        continue;
      }
      if (c == '"') {
        const std::size_t end = s.find('"', at + 1);
        if (end == std::string_view::npos) fail("an unterminated literal");
        add(Field::Kind::literal).literal = s.substr(at + 1, end - at - 1);
        at = end + 1;
        expect_item = false;
        continue;
      }
      int repeat = 1;
      bool counted = false;
      if (c >= '0' && c <= '9') {
        repeat = number(s, at);
        counted = true;
        if (repeat < 1) fail("a repeat count must be 1 or more");
      }
      if (at >= s.size()) fail("a field is expected");
      const char code = s[at++];
      if (code == '(') {
        if (depth >= static_cast<int>(open.size())) fail("groups are nested too deeply");
        open[static_cast<std::size_t>(depth++)] = size_;
        add(Field::Kind::group_open).count = repeat;
        expect_item = true;
        continue;
      }
      if (code == 'X') {
        if (!counted) fail("nX needs its count");
        add(Field::Kind::skip).count = repeat;
      } else if (code == 'I' || code == 'A') {
        const int width = number(s, at);
        if (width < 1) fail("a field width must be 1 or more");
        const bool group = counted && repeat > 1;
        const int opening = size_;
        if (group) {
          Field& g = add(Field::Kind::group_open);
          g.count = repeat;
          g.implicit = true;
        } else if (counted) {
          fail("a repeat count of 1 is written without its number");
        }
        add(code == 'I' ? Field::Kind::integer : Field::Kind::text).width = width;
        if (group) {
          Field& close = add(Field::Kind::group_close);
          close.partner = opening;
          close.implicit = true;
          fields_[static_cast<std::size_t>(opening)].partner = size_ - 1;
        }
      } else if (code == 'F' || code == 'E') {
        if (counted) fail("repeat an F or E field with a group");
        const int width = number(s, at);
        if (at >= s.size() || s[at] != '.') fail("Fw.d and Ew.d need their decimals");
        ++at;
        const int decimals = number(s, at);
        if (width < 1) fail("a field width must be 1 or more");
        Field& f = add(code == 'F' ? Field::Kind::fixed : Field::Kind::exponent);
        f.width = width;
        f.decimals = decimals;
      } else {
        fail("an unknown field");
      }
      expect_item = false;
    }
    if (depth != 0) fail("an unclosed group");
    if (expect_item && size_ > 0) fail("the list ends with a comma");
    rescan_ = 0;
    for (int i = size_ - 1, level = 0; i >= 0; --i) {
      const Field& f = fields_[static_cast<std::size_t>(i)];
      if (f.kind == Field::Kind::group_close) {
        if (level == 0 && !f.implicit) {
          rescan_ = f.partner;
          break;
        }
        ++level;
      } else if (f.kind == Field::Kind::group_open) {
        --level;
      }
    }
    for (int i = rescan_; i < size_; ++i) {
      if (fields_[static_cast<std::size_t>(i)].takes_value()) rescan_takes_values_ = true;
    }
  }

  std::array<Field, kCapacity> fields_{};
  int size_ = 0;
  int rescan_ = 0;  // where the list starts again when values remain at its end
  bool rescan_takes_values_ = false;
};

}  // namespace morvane::text
