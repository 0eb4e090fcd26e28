#pragma once
// The prices of a long path handed from the thread that takes the random steps to a thread of
// their own, which places them in the picture while the steps go on: a path then takes about as
// long as its steps, instead of its steps and the placing of every point one after the other.
//
// The prices travel in blocks through a few buffers that go round between the two threads, in
// the order of the steps. Only the placing thread calls `place` until Finish() returns, so what
// `place` touches (the plot, a record of the path) must not be touched by the stepping thread
// meanwhile: a window, whose progress repaints the plot, draws on its own thread instead.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace pricemaps::plots {

class PricesBesideSteps {
 public:
  // `place` is called with the prices in the order they were added, block by block.
  explicit PricesBesideSteps(std::function<void(std::span<const double>)> place);
  // Waits for what was handed over to be placed (as Finish does), without passing on an error.
  ~PricesBesideSteps();
  PricesBesideSteps(const PricesBesideSteps&) = delete;
  PricesBesideSteps& operator=(const PricesBesideSteps&) = delete;

  void Add(double price) {
    filling_->push_back(price);
    if (filling_->size() == kBlockSize) HandOver();
  }

  // Hands over the last prices and waits until every one is placed; an exception that `place`
  // threw is thrown here. Nothing may be added afterwards.
  void Finish();

 private:
  static constexpr std::size_t kBlockSize = 4096;
  static constexpr std::size_t kBuffers = 4;

  void HandOver();
  void PlaceBlocks();

  std::function<void(std::span<const double>)> place_;
  std::vector<std::vector<double>> buffers_;
  std::vector<double>* filling_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<double>*> full_;  // in the order of their prices
  std::deque<std::vector<double>*> free_;
  bool closing_ = false;
  bool finished_ = false;
  std::exception_ptr failure_;  // what `place` threw; it places nothing after that
  std::thread placer_;          // started last, once everything it uses exists
};

}  // namespace pricemaps::plots
