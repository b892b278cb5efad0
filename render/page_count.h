// How many pages the page-finding pass hands to a device, counted before any is written: a
// format of one file a page can then refuse standard output for a plot of several pages before
// a byte of it is out.
#pragma once

#include <cstdint>

#include "render/replay.h"

namespace render {

std::int32_t page_count(const PlotRecords& records);

}  // namespace render
