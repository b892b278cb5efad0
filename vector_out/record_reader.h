// The input side every writer shares: the records of the vector file from a first to a last
// number, in order, one at a time. A record that cannot be read ends the run with "Read error
// temporary data file" and the stop line of the reading writer.
#pragma once

#include <cstdint>
#include <string_view>

#include "record/vector_record.h"
#include "vector_out/output_context.h"

namespace vector_out {

class RecordReader {
 public:
  RecordReader(const OutputContext& ctx, std::string_view routine, std::int32_t first, std::int32_t last);
  // All records of the vector file.
  RecordReader(const OutputContext& ctx, std::string_view routine) : RecordReader(ctx, routine, 1, ctx.records) {}

  // The next record; false after the last one.
  bool next(record::VectorRecord& record);
  // Starts again at the first record (the frames of a long plot read the file once each).
  void rewind() { number_ = first_; }

 private:
  record::VectorFile& vectors_;
  core::Console& console_;
  std::string_view routine_;
  std::int32_t first_;
  std::int32_t last_;
  std::int64_t number_;
};

}  // namespace vector_out
