#include "vector_out/record_reader.h"

#include <algorithm>

#include "app/fatal_stop.h"

namespace vector_out {

RecordReader::RecordReader(app::RunContext& ctx, std::string_view routine, std::int32_t first, std::int32_t last)
    : ctx_(ctx), routine_(routine), first_(std::max(first, 1)), last_(last), number_(first_) {}

bool RecordReader::next(pipeline::VectorRecord& record) {
  if (number_ > last_) return false;
  if (!ctx_.vectors.read(static_cast<std::int32_t>(number_), record)) app::fail(ctx_.console, "Read error temporary data file", routine_);
  ++number_;
  return true;
}

}  // namespace vector_out
