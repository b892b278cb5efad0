// The scratch file of vector records. Records are written strictly in sequence and read back
// in sequence, so both directions go through a buffer of many records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "record/vector_record.h"

namespace record {

class VectorFile {
 public:
  // Creates the scratch file: under the given name (an existing file is refused) or, with an
  // empty name, under a unique name of its own.
  bool create(const std::string& name);
  // The errno of a failed create.
  int create_error() const { return file_.create_error(); }
  // Keeps no records, only their number, the first record's code and a digest of all of
  // them; writes fail once more than `limit` records were written (the link guess decodes
  // with it, and stops a candidate whose plot would grow without bound).
  void create_digest(std::int64_t limit);
  bool is_open() const { return file_.is_open() || digest_; }
  // What the digest has seen (records written and flushed).
  struct Digest {
    std::int64_t records = 0;
    std::int16_t firstCode = 0;
    std::uint64_t hash = 14695981039346656037ull;
    bool limitReached = false;
    bool operator==(const Digest&) const = default;
  };
  const Digest& digest() const { return digestSeen_; }

  // Appends record `number` (count + 1) on behalf of `routine` (a name of static storage).
  // False when the write failed.
  bool write(std::int32_t number, const VectorRecord& record, std::string_view routine = {});
  // Writes what is buffered; false on failure.
  bool flush();
  // After a failed write: the routine that wrote the first record that did not reach the
  // file (empty when not known).
  std::string_view failed_routine() const { return failedRoutine_; }

  // A fixed limit on the number of records, 0 for the default that grows with the input.
  void set_record_limit(std::int64_t limit) { recordLimit_ = limit; }
  std::int64_t record_limit() const { return recordLimit_; }
  // Reads record `number` (1-based). False when it cannot be read. Records held in the read
  // buffer are decoded in place: readers go through every record once per pass or band.
  bool read(std::int32_t number, VectorRecord& record) {
    if (readFirst_ != 0 && number >= readFirst_ && number < readFirst_ + readCount_ && writeBuffer_.empty()) {
      record = decode_record(readBuffer_.data() + static_cast<std::size_t>(number - readFirst_) * kRecordSize);
      return true;
    }
    return read_slow(number, record);
  }
  void close();

 private:
  bool read_slow(std::int32_t number, VectorRecord& record);
  bool fold_into_digest();

  static constexpr std::size_t kBufferRecords = 8192;
  platform::ScratchFile file_;
  std::vector<std::uint8_t> writeBuffer_;
  std::vector<std::string_view> writers_;  // the routine of every buffered record
  std::string_view failedRoutine_;
  std::int64_t recordLimit_ = 0;
  std::int32_t firstBuffered_ = 1;  // record number of the first buffered record
  std::vector<std::uint8_t> readBuffer_;
  std::int32_t readFirst_ = 0;      // record number of readBuffer_[0], 0 = empty
  std::int32_t readCount_ = 0;
  bool failed_ = false;
  bool digest_ = false;
  std::int64_t digestLimit_ = 0;
  Digest digestSeen_;
};

}  // namespace record
