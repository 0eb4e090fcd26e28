/*
 * Turns blocks of prices into CSV rows on worker threads while the caller goes on adding. Buffers
 * circle from free_ to filling_ to full_ and back; mutex_ guards both queues and the turn
 * counters, and one condition variable signals the changes to them. HandOver() and Finish() belong
 * to the adding thread alone.
 */
#include "batch/path_rows_writer.h"

#include <ostream>
#include <system_error>

#include "batch/csv_writer.h"

namespace pricemaps::batch {

// The queues hold pointers into buffers_, so that vector must not grow after this. One buffer is
// filled at once and five stay free.
PathRowsWriter::PathRowsWriter(std::ostream& out, std::uint64_t firstStep)
    : out_(out), nextStep_(firstStep), buffers_(kBuffers) {
  for (Block& buffer : buffers_) {
    buffer.prices.reserve(kBlockSize);
    free_.push_back(&buffer);
  }
  filling_ = free_.front();
  free_.pop_front();
  filling_->firstStep = nextStep_;
  try {
    for (int k = 0; k < kTextThreads; ++k) writers_.emplace_back(&PathRowsWriter::WriteBlocks, this);
  } catch (const std::system_error&) {
    // Fewer threads, or none: without one, each block is written as it is handed over.
  }
}

PathRowsWriter::~PathRowsWriter() {
  if (!finished_) Finish();
}

void PathRowsWriter::MakeText(const Block& block, std::string& text) {
  // A row is at most two numbers, a comma and a line end.
  text.resize(block.prices.size() * (2 * kLongestCsvNumber + 2));
  char* at = text.data();
  std::uint64_t step = block.firstStep;
  for (double price : block.prices) {
    at = PutCsvWhole(at, step++);
    *at++ = ',';
    at = PutCsvNumber(at, price);
    *at++ = '\n';
  }
  text.resize(static_cast<std::size_t>(at - text.data()));
}

void PathRowsWriter::HandOver() {
  nextStep_ += filling_->prices.size();
  if (writers_.empty()) {
    std::string text;
    MakeText(*filling_, text);
    if (!failed_ && !out_.write(text.data(), static_cast<std::streamsize>(text.size()))) failed_ = true;
    filling_->prices.clear();
    filling_->firstStep = nextStep_;
    return;
  }
  std::unique_lock lock(mutex_);
  filling_->turn = nextTurn_++;
  full_.push_back(filling_);
  changed_.notify_all();
  // With every other buffer still in use the caller waits here, which bounds the memory however
  // slow the output is.
  changed_.wait(lock, [&] { return !free_.empty(); });
  filling_ = free_.front();
  free_.pop_front();
  filling_->firstStep = nextStep_;
}

void PathRowsWriter::WriteBlocks() {
  std::string text;
  for (;;) {
    Block* block = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !full_.empty() || closing_; });
      // closing_ alone does not end the thread: blocks still queued are written first.
      if (full_.empty()) return;
      block = full_.front();
      full_.pop_front();
    }
    // Copied now, because once the buffer is back in free_ the caller may fill it again and give
    // it a new turn.
    const std::uint64_t turn = block->turn;
    // After a failure the text is skipped, but the turn is still taken below, or the other thread
    // would wait for ever.
    if (!failed_) MakeText(*block, text);
    std::unique_lock lock(mutex_);
    block->prices.clear();
    free_.push_back(block);
    changed_.notify_all();
    // The text goes out in the order of the blocks; the other thread meanwhile makes the next.
    changed_.wait(lock, [&] { return writingTurn_ == turn; });
    lock.unlock();
    if (!failed_ && !out_.write(text.data(), static_cast<std::streamsize>(text.size()))) failed_ = true;
    lock.lock();
    ++writingTurn_;
    changed_.notify_all();
  }
}

bool PathRowsWriter::Finish() {
  finished_ = true;
  if (!filling_->prices.empty()) HandOver();
  if (!writers_.empty()) {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
      changed_.notify_all();
    }
    for (std::thread& writer : writers_) writer.join();
  }
  out_.flush();
  if (!out_) failed_ = true;
  return !failed_;
}

}  // namespace pricemaps::batch
