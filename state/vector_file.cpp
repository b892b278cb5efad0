
/*
 * Keeps fixed-size vector records in a file by 1-based number, gathering writes in memory and
 * reading back in blocks. Consecutive records collect in one buffer, which goes out at the offset
 * of its first record when it fills, when a number breaks the sequence or before a read. A failed
 * write of that buffer makes further writes and flushes fail until create starts afresh.
 */
#include "state/vector_file.h"

#include <span>

namespace pipeline {

bool VectorFile::create(const std::string& name) {
  writeBuffer_.clear();
  writeBuffer_.reserve(kBufferRecords * kRecordSize);
  firstBuffered_ = 1;
  readFirst_ = readCount_ = 0;
  failed_ = false;
  return name.empty() ? file_.create_anonymous() : file_.create_named(name);
}

bool VectorFile::write(std::int32_t number, const VectorRecord& record) {
  if (failed_ || !file_.is_open()) return false;
  const auto buffered = static_cast<std::int32_t>(writeBuffer_.size() / kRecordSize);
  if (number != firstBuffered_ + buffered) {
    // Not the next record in sequence: write what is held, then start again at `number`.
    if (!flush()) return false;
    firstBuffered_ = number;
  }
  std::uint8_t bytes[kRecordSize];
  encode_record(record, bytes);
  writeBuffer_.insert(writeBuffer_.end(), bytes, bytes + kRecordSize);
  if (writeBuffer_.size() >= kBufferRecords * kRecordSize) return flush();
  return true;
}

bool VectorFile::flush() {
  if (failed_) return false;
  if (writeBuffer_.empty()) return true;
  const auto offset = static_cast<std::uint64_t>(firstBuffered_ - 1) * kRecordSize;
  if (!file_.write_at(offset, writeBuffer_)) {
    failed_ = true;
    return false;
  }
  firstBuffered_ += static_cast<std::int32_t>(writeBuffer_.size() / kRecordSize);
  writeBuffer_.clear();
  // The block read earlier may hold old copies of the records just written, so it is dropped.
  readFirst_ = readCount_ = 0;
  return true;
}

bool VectorFile::read_slow(std::int32_t number, VectorRecord& record) {
  if (number < 1 || !file_.is_open()) return false;
  if (!writeBuffer_.empty() && !flush()) return false;
  if (readFirst_ == 0 || number < readFirst_ || number >= readFirst_ + readCount_) {
    readBuffer_.resize(kBufferRecords * kRecordSize);
    const auto base = static_cast<std::uint64_t>(number - 1) * kRecordSize;
    // The division cuts off a partial record at the end; less than a full block is fine, no whole
    // record fails the read.
    const auto got = static_cast<std::int32_t>(file_.read_at(base, readBuffer_) / kRecordSize);
    if (got == 0) return false;
    readFirst_ = number;
    readCount_ = got;
  }
  record = decode_record(readBuffer_.data() + static_cast<std::size_t>(number - readFirst_) * kRecordSize);
  return true;
}

// Records still in the write buffer are dropped, so flush comes first if they are wanted.
void VectorFile::close() {
  file_.close();
  writeBuffer_.clear();
  readFirst_ = readCount_ = 0;
}

}  // namespace pipeline
