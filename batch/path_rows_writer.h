#pragma once
// The rows step,price of a long path, written on a second thread while the steps run: the
// table then takes about as long as its steps or as the making and writing of its text,
// whichever is longer, instead of both one after the other.
//
// The prices travel in small blocks (a few tens of kilobytes, so that a block is still in the
// caches when the writing thread reads it) through a few buffers that go round between the two
// threads. Only the writing thread touches the output stream until Finish() returns.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <mutex>
#include <thread>
#include <vector>

namespace pricemaps::batch {

class PathRowsWriter {
 public:
  // Rows are numbered from `firstStep` on, one for each Add.
  PathRowsWriter(std::ostream& out, std::uint64_t firstStep);
  // Waits for what was handed over to be written (as Finish does).
  ~PathRowsWriter();
  PathRowsWriter(const PathRowsWriter&) = delete;
  PathRowsWriter& operator=(const PathRowsWriter&) = delete;

  // The price of the next row.
  void Add(double price) {
    filling_->push_back(price);
    if (filling_->size() == kBlockSize) HandOver();
  }

  // True once the output has failed (a closed pipe, a full disk): the rows after that are lost.
  bool Failed() const { return failed_.load(std::memory_order_relaxed); }

  // Hands over the last rows, waits until every row is written and flushes the stream; true when
  // the output took all of them. Nothing may be added afterwards.
  bool Finish();

 private:
  static constexpr std::size_t kBlockSize = 4096;
  static constexpr std::size_t kBuffers = 4;

  void HandOver();
  void WriteBlocks();

  std::ostream& out_;
  std::uint64_t nextStep_;
  std::vector<std::vector<double>> buffers_;
  std::vector<double>* filling_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<double>*> full_;  // in the order of their rows
  std::deque<std::vector<double>*> free_;
  bool closing_ = false;
  bool finished_ = false;
  std::atomic<bool> failed_{false};
  std::thread writer_;  // started last, once everything it uses exists
};

}  // namespace pricemaps::batch
