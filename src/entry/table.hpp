#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>

namespace morvane {

[[noreturn]] inline void table_index_out_of_range(int index, int capacity) {
  std::fprintf(stderr, "morvane: internal error: table index %d outside 1..%d\n", index, capacity);
  std::abort();
}

// A fixed-capacity table indexed from 1, as the design's formulas index it:
// C(j) is written c(j). Every entry starts at zero; nothing is allocated.
// An index outside 1..Capacity is a programming error and stops the program
// instead of touching memory that is not the table's.
template <typename T, int Capacity>
class Table {
 public:
  static constexpr int capacity = Capacity;

  constexpr T& operator()(int index) {
    check(index);
    return slots_[static_cast<std::size_t>(index - 1)];
  }
  constexpr const T& operator()(int index) const {
    check(index);
    return slots_[static_cast<std::size_t>(index - 1)];
  }

 private:
  static constexpr void check(int index) {
    if (index < 1 || index > Capacity) table_index_out_of_range(index, Capacity);
  }

  std::array<T, Capacity> slots_{};
};

}  // namespace morvane
