#pragma once

#include <string_view>
#include <variant>
#include <vector>

#include "morvane/design.hpp"

namespace morvane::batch {

// A problem as a problem file states it.
struct ProblemRequest {
  Problem problem;
  bool shortest = false;        // "length": "shortest"
  std::vector<Target> targets;  // one per band when shortest
};

// Reads a JSON problem file. A text that is no JSON gets an issue whose path
// is the position ("line 3, column 5"); a document without the form of a
// problem, or with a value out of range, one whose path names the field
// ("bands[1].edges[0]"); an issue about the document as a whole has an empty
// path.
std::variant<ProblemRequest, ProblemIssue> read_problem(std::string_view text);

}  // namespace morvane::batch
