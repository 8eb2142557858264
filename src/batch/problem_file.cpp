/*
 * Reads a problem file in two passes. DocumentBuilder first turns the parser's events into a JSON
 * document and stops at a syntax error or a repeated field, keeping the issue for read_problem to
 * fetch. read_request then walks the document, fills a ProblemRequest and throws a Fault at the
 * first thing it cannot accept, which read_problem turns back into a returned issue. Both passes
 * name a place in the same form, such as "bands[1].edges[0]".
 */
#include "batch/problem_file.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace morvane::batch {
namespace {

using Json = nlohmann::ordered_json;

// Builds the document from the parser's events, as the library's own
// builder does, and in addition refuses a field that appears twice in one
// object and keeps the position of a syntax error.
class DocumentBuilder {
 public:
  // Keeps a view, not a copy, so the text must outlive the builder; position_of reads it again
  // after an error.
  explicit DocumentBuilder(std::string_view text) : text_(text) {}

  // sax_parse calls these event methods by name, so names and signatures must stay as they are. A
  // return of false stops the parse.
  bool null() { return put(Json(nullptr)); }
  bool boolean(bool value) { return put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return put(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return put(Json(value)); }
  bool string(Json::string_t& value) { return put(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return put(Json(Json::binary_t(std::move(value)))); }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(Json::string_t& name) {
    Frame& frame = open_.back();
    const std::string path = frame.path.empty() ? name : frame.path + "." + name;
    // This must be asked before the value arrives, because place creates the member and would then
    // overwrite the earlier one.
    if (frame.value->contains(name)) {
      issue_ = ProblemIssue{path, "appears twice"};
      return false;
    }
    // Held until place uses it for the value that follows. Keys of a nested object may overwrite
    // it, since the path has been stored in the frame by then.
    key_ = name;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const Json::exception& error) {
    issue_ = ProblemIssue{position_of(position), reason_of(error)};
    return false;
  }

  Json& document() { return document_; }
  const std::optional<ProblemIssue>& issue() const { return issue_; }

 private:
  // An open container: value points into document_ and path names it in issues. The pointer stays
  // good while the frame is open, because only the innermost container grows and its parents get
  // no new element until it is closed.
  struct Frame {
    Json* value;
    std::string path;
  };

  // Where the next value goes, and its path.
  std::pair<Json*, std::string> place() {
    // No open container means this is the outermost value, the document itself.
    if (open_.empty()) return {&document_, ""};
    Frame& frame = open_.back();
    if (frame.value->is_array()) {
      // The size before the push is the index of the new element: with two elements present the
      // third gets "[2]". The null pushed next is a placeholder for the caller to fill.
      const std::string path = frame.path + "[" + std::to_string(frame.value->size()) + "]";
      frame.value->push_back(nullptr);
      return {&frame.value->back(), path};
    }
    const std::string path = frame.path.empty() ? key_ : frame.path + "." + key_;
    return {&(*frame.value)[key_], path};
  }

  bool put(Json value) {
    *place().first = std::move(value);
    return true;
  }

  bool open(Json container) {
    auto [slot, path] = place();
    *slot = std::move(container);
    open_.push_back({slot, std::move(path)});
    return true;
  }

  // Containers are built in place, so closing one only makes its parent the innermost again.
  bool close() {
    open_.pop_back();
    return true;
  }

  // The parser counts the characters read, the one it stopped at included.
  std::string position_of(std::size_t characters_read) const {
    const std::size_t at = std::min(characters_read, text_.size());
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i + 1 < at; ++i) {
      if (text_[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    }
    // With no characters read the column is 1, as columns count from 1.
    const std::size_t column = at > line_start ? at - line_start : 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }

  // The library's message without its identification and its own position.
  static std::string reason_of(const Json::exception& error) {
    std::string message = error.what();
    if (const std::size_t end = message.find("] "); end != std::string::npos) {
      message.erase(0, end + 2);
    }
    if (message.starts_with("parse error")) {
      if (const std::size_t colon = message.find(": "); colon != std::string::npos) {
        message.erase(0, colon + 2);
      }
    }
    return message;
  }

  std::string_view text_;
  Json document_;
  std::vector<Frame> open_;
  std::string key_;
  std::optional<ProblemIssue> issue_;
};

std::string join(const std::string& path, const std::string& field) {
  return path.empty() ? field : path + "." + field;
}

// Values of the document as they are checked: a fault ends the reading with
// its issue.
struct Fault {
  ProblemIssue issue;
};

// Being noreturn lets functions such as kind_of end in a call to it without a return value.
[[noreturn]] void fault(std::string path, std::string reason) {
  throw Fault{{std::move(path), std::move(reason)}};
}

double number_at(const Json& value, const std::string& path) {
  // dump shows the value as JSON, so a string keeps its quotes and "0.5" can be told from 0.5.
  if (!value.is_number()) fault(path, value.dump() + " is not a number");
  return value.get<double>();
}

// A whole number within the range of a 32-bit integer.
std::optional<std::int32_t> whole_number(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  // Works on the double, so 64.0 and 6.4e1 count as 64 just as 64 does.
  const double number = value.get<double>();
  if (std::trunc(number) != number) return std::nullopt;
  // Must come before the cast, which is undefined for a value the integer type cannot hold.
  if (number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(number);
}

Kind kind_of(const Json& value) {
  const std::string choices = R"(one of "multiband", "differentiator" or "hilbert")";
  if (value.is_string()) {
    for (const Kind kind : {Kind::multiband, Kind::differentiator, Kind::hilbert}) {
      if (value.get_ref<const std::string&>() == kind_name(kind)) return kind;
    }
  }
  fault("kind", value.dump() + " is not " + choices);
}

std::optional<Measure> target_measure(const std::string& name) {
  for (const Measure measure :
       {Measure::max_deviation, Measure::ripple_db, Measure::attenuation_db}) {
    if (name == measure_name(measure)) return measure;
  }
  return std::nullopt;
}

void read_band(const Json& value, const std::string& path, ProblemRequest& request) {
  if (!value.is_object()) fault(path, value.dump() + " is not a band, an object");
  Band band;
  // Flags rather than a look at the values, since 0 is a proper edge or desired value.
  bool has_edges = false;
  bool has_desired = false;
  std::optional<Target> target;
  std::string target_name;
  for (const auto& [name, member] : value.items()) {
    const std::string at = join(path, name);
    if (name == "edges") {
      if (!member.is_array() || member.size() != 2) {
        fault(at, member.dump() + " is not a pair of edges, [low, high]");
      }
      for (std::size_t side = 0; side < 2; ++side) {
        band.edges[side] = number_at(member[side], at + "[" + std::to_string(side) + "]");
      }
      has_edges = true;
    } else if (name == "desired") {
      band.desired = number_at(member, at);
      has_desired = true;
    } else if (name == "weight") {
      if (request.shortest) {
        fault(at,
              "a shortest-length search weighs the bands by their targets; give max_deviation, "
              "ripple_db or attenuation_db instead");
      }
      band.weight = number_at(member, at);
    } else if (const auto measure = target_measure(name)) {
      if (!request.shortest) fault(at, R"(a target needs "length": "shortest")");
      // Catches two different measures in one band; the same one twice was already refused by
      // DocumentBuilder.
      if (target) fault(at, "the band has a target already, " + target_name);
      target = Target{*measure, number_at(member, at)};
      target_name = name;
    } else {
      fault(at, "unknown field");
    }
  }
  if (!has_edges) fault(join(path, "edges"), "missing");
  if (!has_desired) fault(join(path, "desired"), "missing");
  if (request.shortest) {
    if (!target) {
      fault(path,
            "a band of a shortest-length search needs a target: max_deviation, ripple_db "
            "or attenuation_db");
    }
    // A search adds one target and one band per call, so targets[b] belongs to bands[b].
    request.targets.push_back(*target);
  }
  request.problem.bands.push_back(band);
}

ProblemRequest read_request(const Json& document) {
  if (!document.is_object()) fault("", "the problem is not a JSON object");
  ProblemRequest request;
  // The bands are only noted here and read after the loop: read_band depends on request.shortest,
  // and "length" may come after "bands" in the file.
  const Json* bands = nullptr;
  bool has_kind = false;
  bool has_length = false;
  for (const auto& [name, member] : document.items()) {
    if (name == "kind") {
      request.problem.kind = kind_of(member);
      has_kind = true;
    } else if (name == "length") {
      if (member.is_string() && member.get_ref<const std::string&>() == "shortest") {
        request.shortest = true;
      } else if (const auto length = whole_number(member)) {
        // Only wholeness is tested here; a length such as 200 passes and is left to check_problem.
        request.problem.length = *length;
      } else {
        fault(name, member.dump() + R"( is neither a whole number from 3 to 128 nor "shortest")");
      }
      has_length = true;
    } else if (name == "sampling_rate") {
      const auto rate = whole_number(member);
      if (!rate || *rate <= 0) fault(name, member.dump() + " is not a positive whole number");
      request.problem.sampling_rate = *rate;
    } else if (name == "bands") {
      if (!member.is_array()) fault(name, member.dump() + " is not an array of bands");
      bands = &member;
    } else {
      fault(name, "unknown field");
    }
  }
  if (!has_kind) fault("kind", "missing");
  if (!has_length) fault("length", "missing");
  if (bands == nullptr) fault("bands", "missing");
  for (std::size_t b = 0; b < bands->size(); ++b) {
    read_band((*bands)[b], "bands[" + std::to_string(b) + "]", request);
  }

  // A search has no length yet, so it goes through check_targets instead of check_problem.
  if (request.shortest) {
    if (auto issue = check_targets(request.problem, request.targets)) throw Fault{*issue};
  } else if (auto issue = check_problem(request.problem)) {
    throw Fault{*issue};
  }
  return request;
}

}  // namespace

std::variant<ProblemRequest, ProblemIssue> read_problem(std::string_view text) {
  DocumentBuilder builder(text);
  // Anything but white space after the document also counts as a syntax error here.
  if (!Json::sax_parse(text, &builder) || builder.issue()) {
    if (builder.issue()) return *builder.issue();
    return ProblemIssue{"", "the text is not JSON"};
  }
  try {
    return read_request(builder.document());
  } catch (const Fault& f) {
    return f.issue;
  }
}

}  // namespace morvane::batch
