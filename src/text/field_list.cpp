/*
 * Turns a parsed field list and a run of values into finished records. One loop walks the fields
 * by index: literals, blanks and record breaks go straight to a builder, while a field that takes
 * a value draws and renders the next one. Groups send the index back until their count is used up.
 */
#include "text/field_list.hpp"

#include <stdexcept>

#include "text/number_format.hpp"

namespace morvane::text {
namespace {

// Builds the records of one statement: literal text and rendered values are
// appended, while the blanks of an nX are owed and written only when
// something more follows in the same record.
class RecordBuilder {
 public:
  void skip(int columns) { owed_blanks_ += static_cast<std::size_t>(columns); }
  void append(std::string_view text) {
    // Pays the blanks owed by earlier skips: 3X before "A" gives three blanks and the A, while 3X
    // at the end of a record leaves nothing.
    current_.append(owed_blanks_, ' ');
    owed_blanks_ = 0;
    current_ += text;
  }
  void end_record() {
    records_.push_back(std::move(current_));
    current_.clear();
    owed_blanks_ = 0;
  }
  std::vector<std::string> take() { return std::move(records_); }

 private:
  std::vector<std::string> records_;
  std::string current_;
  std::size_t owed_blanks_ = 0;
};

[[noreturn]] void wrong_value(const char* field) {
  throw std::logic_error(std::string("a value of the wrong type for an ") + field + " field");
}

std::string render(const Field& f, const Value& value) {
  switch (f.kind) {
    case Field::Kind::integer:
      if (const auto* i = std::get_if<std::int32_t>(&value)) return render_integer(*i, f.width);
      wrong_value("I");
    case Field::Kind::fixed:
    case Field::Kind::exponent: {
      const auto renderer = f.kind == Field::Kind::fixed ? render_fixed : render_exponent;
      if (const auto* d = std::get_if<double>(&value)) {
        return renderer(*d, f.width, f.decimals, kDoubleDigits);
      }
      if (const auto* s = std::get_if<float>(&value)) {
        return renderer(static_cast<double>(*s), f.width, f.decimals, kSingleDigits);
      }
      wrong_value(f.kind == Field::Kind::fixed ? "F" : "E");
    }
    case Field::Kind::text:
      if (const auto* t = std::get_if<std::string_view>(&value)) return render_text(*t, f.width);
      wrong_value("A");
    default:
      throw std::logic_error("a field that takes no value");
  }
}

}  // namespace

std::vector<std::string> FieldList::records(std::span<const Value> values) const {
  RecordBuilder out;
  struct Repeat {
    int open;
    int remaining;
  };
  // The parser allows 8 open groups and an nAw can add its implicit one, so depth never passes 9.
  std::array<Repeat, 16> repeats{};
  int depth = 0;
  std::size_t next_value = 0;
  int at = 0;
  for (;;) {
    if (at == size_) {
      out.end_record();
      // Values left over restart the list: I2 with 1, 2, 3 gives three records. If no field from
      // the rescan point on takes a value, restarting would loop forever.
      if (next_value == values.size() || !rescan_takes_values_) break;
      at = rescan_;
      depth = 0;
      continue;
    }
    const Field& f = fields_[static_cast<std::size_t>(at)];
    switch (f.kind) {
      case Field::Kind::literal:
        out.append(f.literal);
        break;
      case Field::Kind::skip:
        out.skip(f.count);
        break;
      case Field::Kind::slash:
        out.end_record();
        break;
      case Field::Kind::group_open:
        repeats[static_cast<std::size_t>(depth++)] = {at, f.count};
        break;
      case Field::Kind::group_close: {
        Repeat& r = repeats[static_cast<std::size_t>(depth - 1)];
        if (--r.remaining > 0) {
          // The ++at below steps past the opening field, so its count is not loaded again: 3(...)
          // counts down 2, 1, 0 and runs its body three times.
          at = r.open;
        } else {
          --depth;
        }
        break;
      }
      default:
        if (next_value == values.size()) {
          // Running out of values ends the statement here, but the literals already appended still
          // form a record.
          out.end_record();
          return out.take();
        }
        out.append(render(f, values[next_value++]));
        break;
    }
    ++at;
  }
  return out.take();
}

}  // namespace morvane::text
