
/*
 * Walks the vector file by a running record number that moves on after a successful read.
 */
#include "vector_out/record_reader.h"

#include <algorithm>

#include "core/fatal_stop.h"
#include "record/vector_file.h"

namespace vector_out {

// Numbers start at 1: first 0, last 3 gives records 1 to 3.
RecordReader::RecordReader(const OutputContext& ctx, std::string_view routine, std::int32_t first, std::int32_t last)
    : vectors_(ctx.vectors), console_(ctx.console), routine_(routine), first_(std::max(first, 1)), last_(last),
      number_(first_) {}

bool RecordReader::next(record::VectorRecord& record) {
  if (number_ > last_) return false;
  if (!vectors_.read(static_cast<std::int32_t>(number_), record)) {
    core::fail(console_, "Read error temporary data file", routine_);
  }
  // Being 64-bit, number_ can pass a last_ of 2147483647 without overflow.
  ++number_;
  return true;
}

}  // namespace vector_out
