// Appending one record to the vector file on behalf of a decoding routine: nothing is
// written in listing mode; a failed write stops the run in the routine's name.
#pragma once

#include <string_view>

#include "app/run_context.h"
#include "pipeline/vector_record.h"

namespace pipeline {

void write_record(app::RunContext& ctx, const VectorRecord& record, std::string_view routine);

}  // namespace pipeline
