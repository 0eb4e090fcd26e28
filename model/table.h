#pragma once
// Small fixed-size tables indexed the way the model is written: cells and states from 1,
// coefficients from 0. The bounds check is active in debug builds and in the sanitizer build.

#include <cassert>
#include <cstddef>
#include <vector>

namespace pricemaps {

// A one-dimensional table with indices Lo..Hi.
template <class T, int Lo, int Hi>
class Table {
 public:
  static constexpr int kLow = Lo;
  static constexpr int kHigh = Hi;

  T& operator()(int i) {
    assert(i >= Lo && i <= Hi);
    return data_[static_cast<std::size_t>(i - Lo)];
  }
  const T& operator()(int i) const {
    assert(i >= Lo && i <= Hi);
    return data_[static_cast<std::size_t>(i - Lo)];
  }
  void Fill(const T& value) {
    for (auto& v : data_) v = value;
  }
  bool operator==(const Table&) const = default;

 private:
  T data_[Hi - Lo + 1]{};
};

// A two-dimensional table with rows 1..Rows and columns 1..Cols, kept on the heap
// (the matrices of the model are far too large for a stack).
template <class T, int Rows, int Cols>
class Grid {
 public:
  static constexpr int kRows = Rows;
  static constexpr int kCols = Cols;

  Grid() : data_(static_cast<std::size_t>(Rows) * Cols, T{}) {}

  T& operator()(int row, int col) {
    assert(row >= 1 && row <= Rows && col >= 1 && col <= Cols);
    return data_[static_cast<std::size_t>(row - 1) * Cols + static_cast<std::size_t>(col - 1)];
  }
  const T& operator()(int row, int col) const {
    assert(row >= 1 && row <= Rows && col >= 1 && col <= Cols);
    return data_[static_cast<std::size_t>(row - 1) * Cols + static_cast<std::size_t>(col - 1)];
  }
  void Fill(const T& value) {
    for (auto& v : data_) v = value;
  }
  bool operator==(const Grid&) const = default;

 private:
  std::vector<T> data_;
};

}  // namespace pricemaps
