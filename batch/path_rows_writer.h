#pragma once
// The rows step,price of a long path, made and written on other threads while the steps run:
// the table then takes about as long as its steps, instead of its steps and the making and
// writing of its text one after the other.
//
// The prices travel in small blocks (a few tens of kilobytes, so that a block is still in the
// caches when it is read again) through a few buffers that go round between the threads. Two
// threads make the text of the blocks side by side and write it in the order of the blocks, each
// waiting for its turn. Only they touch the output stream until Finish() returns.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <mutex>
#include <string>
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
    filling_->prices.push_back(price);
    if (filling_->prices.size() == kBlockSize) HandOver();
  }

  // True once the output has failed (a closed pipe, a full disk): the rows after that are lost.
  bool Failed() const { return failed_.load(std::memory_order_relaxed); }

  // Hands over the last rows, waits until every row is written and flushes the stream; true when
  // the output took all of them. Nothing may be added afterwards.
  bool Finish();

 private:
  static constexpr std::size_t kBlockSize = 4096;
  static constexpr std::size_t kBuffers = 6;
  static constexpr int kTextThreads = 2;

  struct Block {
    std::vector<double> prices;
    std::uint64_t firstStep = 0;  // the step of prices[0]
    std::uint64_t turn = 0;       // its place in the output, 0, 1, 2, ...
  };

  void HandOver();
  // The text of a block's rows, in place of what `text` held.
  static void MakeText(const Block& block, std::string& text);
  void WriteBlocks();

  std::ostream& out_;
  std::uint64_t nextStep_;    // of the next row added
  std::uint64_t nextTurn_ = 0;  // of the next block handed over
  std::vector<Block> buffers_;
  Block* filling_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block*> full_;  // in the order of their rows
  std::deque<Block*> free_;
  std::uint64_t writingTurn_ = 0;  // the block whose text goes out next
  bool closing_ = false;
  bool finished_ = false;
  std::atomic<bool> failed_{false};
  std::vector<std::thread> writers_;  // started last, once everything they use exists
};

}  // namespace pricemaps::batch
