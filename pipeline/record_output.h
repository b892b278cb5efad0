// Appending one record to the vector file on behalf of a decoding routine: nothing is
// written in listing mode; a failed write stops the run in the routine's name.
#pragma once

#include <string_view>

#include "record/vector_record.h"

namespace state {
struct RunContext;
}

namespace pipeline {

void write_record(state::RunContext& ctx, const record::VectorRecord& record, std::string_view routine);

}  // namespace pipeline
