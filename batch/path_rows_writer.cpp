#include "batch/path_rows_writer.h"

#include <ostream>
#include <system_error>

#include "batch/csv_writer.h"

namespace pricemaps::batch {

PathRowsWriter::PathRowsWriter(std::ostream& out, std::uint64_t firstStep)
    : out_(out), nextStep_(firstStep), buffers_(kBuffers) {
  for (std::vector<double>& buffer : buffers_) {
    buffer.reserve(kBlockSize);
    free_.push_back(&buffer);
  }
  filling_ = free_.front();
  free_.pop_front();
  try {
    writer_ = std::thread(&PathRowsWriter::WriteBlocks, this);
  } catch (const std::system_error&) {
    // No thread to be had: each block is then written as it is handed over.
  }
}

PathRowsWriter::~PathRowsWriter() {
  if (!finished_) Finish();
}

void PathRowsWriter::HandOver() {
  if (!writer_.joinable()) {
    CsvWriter csv(out_);
    for (double price : *filling_) {
      csv.Whole(nextStep_++);
      csv.Char(',');
      csv.Number(price);
      csv.Char('\n');
    }
    if (!csv.Flush()) failed_ = true;
    filling_->clear();
    return;
  }
  std::unique_lock lock(mutex_);
  full_.push_back(filling_);
  changed_.notify_all();
  changed_.wait(lock, [&] { return !free_.empty(); });
  filling_ = free_.front();
  free_.pop_front();
}

void PathRowsWriter::WriteBlocks() {
  CsvWriter csv(out_);
  for (;;) {
    std::vector<double>* block = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !full_.empty() || closing_; });
      if (full_.empty()) break;
      block = full_.front();
      full_.pop_front();
    }
    if (!failed_) {
      for (double price : *block) {
        csv.Whole(nextStep_++);
        csv.Char(',');
        csv.Number(price);
        csv.Char('\n');
      }
      if (!csv.Flush()) failed_ = true;
    }
    block->clear();
    std::lock_guard lock(mutex_);
    free_.push_back(block);
    changed_.notify_all();
  }
}

bool PathRowsWriter::Finish() {
  finished_ = true;
  if (!filling_->empty()) HandOver();
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
      changed_.notify_all();
    }
    writer_.join();
  }
  out_.flush();
  if (!out_) failed_ = true;
  return !failed_;
}

}  // namespace pricemaps::batch
