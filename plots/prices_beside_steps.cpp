/*
 * Buffers circle between the stepping and the placing thread through two queues under one mutex. A
 * buffer sits in one queue or is held by one thread, so its prices are written and read without
 * the lock. Finish hands over the part-filled buffer, closes the circle and joins.
 */
#include "plots/prices_beside_steps.h"

#include <utility>

namespace pricemaps::plots {

PricesBesideSteps::PricesBesideSteps(std::function<void(std::span<const double>)> place)
    : place_(std::move(place)), buffers_(kBuffers) {
  for (auto& buffer : buffers_) buffer.reserve(kBlockSize);
  filling_ = &buffers_[0];
  for (std::size_t i = 1; i < kBuffers; ++i) free_.push_back(&buffers_[i]);
  placer_ = std::thread([this] { PlaceBlocks(); });
}

PricesBesideSteps::~PricesBesideSteps() {
  if (finished_) return;
  try {
    Finish();
  } catch (...) {
    // A destructor cannot pass the error on; the caller that wanted it called Finish.
  }
}

void PricesBesideSteps::HandOver() {
  std::unique_lock lock(mutex_);
  full_.push_back(filling_);
  changed_.notify_all();
  // With all four buffers full or being placed the stepping thread waits here, so at most 4 · 4096
  // = 16384 prices are pending.
  changed_.wait(lock, [this] { return !free_.empty(); });
  filling_ = free_.front();
  free_.pop_front();
}

void PricesBesideSteps::PlaceBlocks() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !full_.empty() || closing_; });
    if (full_.empty()) return;  // closing, and everything placed
    std::vector<double>* block = full_.front();
    full_.pop_front();
    // After a failure blocks are still emptied and freed, or HandOver could wait forever.
    if (!failure_) {
      lock.unlock();
      try {
        place_(std::span<const double>(*block));
      } catch (...) {
        lock.lock();
        failure_ = std::current_exception();
        lock.unlock();
      }
      lock.lock();
    }
    block->clear();
    free_.push_back(block);
    changed_.notify_all();
  }
}

void PricesBesideSteps::Finish() {
  if (finished_) return;
  finished_ = true;
  {
    std::lock_guard lock(mutex_);
    if (!filling_->empty()) full_.push_back(filling_);
    closing_ = true;
  }
  changed_.notify_all();
  placer_.join();
  // Read without the lock: the join ended the only thread that writes it.
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace pricemaps::plots
