
/*
 * Collects fixed-size vector records in memory and moves them to and from the scratch file in
 * blocks, or folds them into a running hash when no file is wanted. write() fills the buffer and
 * flush() empties it into the file or the digest. Reading flushes first, so it sees what was
 * written. A failure latches and refuses further writes until create() or create_digest() starts
 * anew.
 */
#include "record/vector_file.h"

#include <span>

namespace record {

bool VectorFile::create(const std::string& name) {
  writeBuffer_.clear();
  writeBuffer_.reserve(kBufferRecords * kRecordSize);
  writers_.clear();
  writers_.reserve(kBufferRecords);
  failedRoutine_ = {};
  firstBuffered_ = 1;
  readFirst_ = readCount_ = 0;
  failed_ = false;
  digest_ = false;
  return name.empty() ? file_.create_anonymous() : file_.create_named(name);
}

void VectorFile::create_digest(std::int64_t limit) {
  // Has to come before digest_ is set, because close() clears that flag.
  close();
  writeBuffer_.reserve(kBufferRecords * kRecordSize);
  firstBuffered_ = 1;
  failed_ = false;
  digest_ = true;
  digestLimit_ = limit;
  digestSeen_ = Digest{};
}

bool VectorFile::fold_into_digest() {
  auto& d = digestSeen_;
  const auto count = static_cast<std::int64_t>(writeBuffer_.size() / kRecordSize);
  if (d.records == 0 && count > 0) d.firstCode = decode_record(writeBuffer_.data()).code;
  // FNV-1a over the record bytes.
  for (const std::uint8_t byte : writeBuffer_) d.hash = (d.hash ^ byte) * 1099511628211ull;
  d.records += count;
  firstBuffered_ += static_cast<std::int32_t>(count);
  writeBuffer_.clear();
  writers_.clear();
  // Checked per batch, not per record: with a limit of 10000 a first batch of 8192 passes and a
  // second full one, 16384 in all, fails.
  if (d.records > digestLimit_) {
    d.limitReached = true;
    failed_ = true;
    return false;
  }
  return true;
}

bool VectorFile::write(std::int32_t number, const VectorRecord& record, std::string_view routine) {
  if (failed_ || !is_open()) return false;
  const auto buffered = static_cast<std::int32_t>(writeBuffer_.size() / kRecordSize);
  if (number != firstBuffered_ + buffered) {
    // Not the next record in sequence: write what is held, then start again at `number`.
    if (!flush()) return false;
    firstBuffered_ = number;
  }
  std::uint8_t bytes[kRecordSize];
  encode_record(record, bytes);
  writeBuffer_.insert(writeBuffer_.end(), bytes, bytes + kRecordSize);
  writers_.push_back(routine);
  if (writeBuffer_.size() >= kBufferRecords * kRecordSize) return flush();
  return true;
}

bool VectorFile::flush() {
  if (failed_) return false;
  if (writeBuffer_.empty()) return true;
  if (digest_) return fold_into_digest();
  // Record 1 starts at byte 0 and record 8193 at byte 81920.
  const auto offset = static_cast<std::uint64_t>(firstBuffered_ - 1) * kRecordSize;
  const std::size_t written = file_.write_some_at(offset, writeBuffer_);
  if (written < writeBuffer_.size()) {
    failed_ = true;
    // If 25 bytes were written this gives index 2, the third record, which is the first not wholly
    // in the file.
    const std::size_t first = written / kRecordSize;
    if (first < writers_.size()) failedRoutine_ = writers_[first];
    return false;
  }
  firstBuffered_ += static_cast<std::int32_t>(writeBuffer_.size() / kRecordSize);
  writeBuffer_.clear();
  writers_.clear();
  // The read window may have been filled before these records were written, so it is dropped.
  readFirst_ = readCount_ = 0;
  return true;
}

bool VectorFile::read_slow(std::int32_t number, VectorRecord& record) {
  if (number < 1 || !file_.is_open()) return false;
  if (!writeBuffer_.empty() && !flush()) return false;
  if (readFirst_ == 0 || number < readFirst_ || number >= readFirst_ + readCount_) {
    readBuffer_.resize(kBufferRecords * kRecordSize);
    const auto base = static_cast<std::uint64_t>(number - 1) * kRecordSize;
    // The division leaves out a partial record at the end of the file.
    const auto got = static_cast<std::int32_t>(file_.read_at(base, readBuffer_) / kRecordSize);
    if (got == 0) return false;
    readFirst_ = number;
    readCount_ = got;
  }
  record = decode_record(readBuffer_.data() + static_cast<std::size_t>(number - readFirst_) * kRecordSize);
  return true;
}

// Buffered records are dropped, not written, so call flush() first to keep them. digestSeen_ is
// left alone and can still be read afterwards.
void VectorFile::close() {
  file_.close();
  digest_ = false;
  writeBuffer_.clear();
  writers_.clear();
  readFirst_ = readCount_ = 0;
}

}  // namespace record
