// How many pages the render pass hands to a writer, counted before any is written: a format
// of one file a page can then refuse standard output for a plot of several pages before a byte
// of it is out.
#pragma once

#include <cstdint>

#include "vector_out/output_context.h"

namespace page_out {

std::int32_t page_count(vector_out::OutputContext& ctx);

}  // namespace page_out
