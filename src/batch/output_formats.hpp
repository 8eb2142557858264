#pragma once

#include <string>
#include <vector>

#include "morvane/design.hpp"

namespace morvane::batch {

// What a search for the shortest length adds to the output: the targets and
// how each band fared.
struct SearchOutcome {
  const ShortestDesign& result;
  const std::vector<Target>& targets;
};

// The interactive program's report of the design's problem, CR LF. After a
// search a block in the same style comes first, with the length chosen and
// each band's target and deviation.
std::string report_output(const Design& design, bool detailed_plot, const SearchOutcome* search);

// Everything the design holds, and the problem as designed, which reads back
// as a problem file for the same design.
std::string json_output(const Design& design, const SearchOutcome* search);

// A header line and one row per tap: index (from 1), coefficient, word as a
// signed integer, word in hexadecimal.
std::string csv_output(const Design& design);

// A C header with the words as a static const int16_t array `name`.
std::string c_header(const Design& design, const std::string& name, const SearchOutcome* search);

// `name` as a C identifier: characters that cannot stand in one become "_",
// and a name that would begin with a digit gets "filter_" before it.
std::string c_identifier_from(const std::string& name);
bool is_c_identifier(const std::string& name);

// The word as four hexadecimal digits.
std::string hex_word(std::int16_t word);

}  // namespace morvane::batch
