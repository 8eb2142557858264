#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace morvane::testing {

// The given lines, each followed by CR LF, as the output file holds them.
inline std::string crlf_lines(std::initializer_list<std::string_view> lines) {
  std::string bytes;
  for (const std::string_view line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

inline int count_of(std::string_view haystack, std::string_view needle) {
  int count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

}  // namespace morvane::testing
