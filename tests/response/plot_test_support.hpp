/*
 * Builds gain tables and frequency responses for the plot tests and splits captured report bytes
 * into lines.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "entry/table.hpp"
#include "response/response_table.hpp"

namespace morvane::plot_testing {

// 101 gains, every one `fill`, with `gains` from column `first` on.
inline Table<double, kResponsePoints> gains_from(int first, const std::vector<double>& gains,
                                                 double fill = NAN) {
  // The default NAN fill gives columns without a star. Columns count from 1, so first +
  // gains.size() - 1 must not exceed kResponsePoints.
  Table<double, kResponsePoints> table;
  for (int c = 1; c <= kResponsePoints; ++c) table(c) = fill;
  for (std::size_t k = 0; k < gains.size(); ++k) table(first + static_cast<int>(k)) = gains[k];
  return table;
}

inline FrequencyResponse response_of(const Table<double, kResponsePoints>& gains) {
  FrequencyResponse response;
  for (int i = 1; i <= kResponsePoints; ++i) {
    response.frequency(i) = response_frequency(i);
    response.gain_db(i) = gains(i);
  }
  return response;
}

// The records of a file channel's bytes.
inline std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // Empty records stay as empty strings, so they count in line indexes. Bytes after the last CR LF
  // are dropped.
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(bytes.substr(at, end - at));
  }
  return lines;
}

}  // namespace morvane::plot_testing
