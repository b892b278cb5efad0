// The viewer (/FMT=VIEW): a resizable window that draws the pages sharp at its own size, with
// wheel zoom about the cursor, panning, a rubber band, pens and pages at hand.
#pragma once

#include <memory>

#include "page_out/page_writer.h"

namespace preview {

// The render pass's writer for the viewer: the window opens at begin, the pages are collected
// as they come, and the user looks at them after the last one.
std::unique_ptr<page_out::PageWriter> viewer_pages(vector_out::OutputContext& ctx);

}  // namespace preview
