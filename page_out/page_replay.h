// The replay of a page's records into its bands: one replay of the page for each group of
// bands, each line worked out once and drawn into each band it reaches, the bands shared out
// among the threads of a worker pool.
#pragma once

#include <cstdint>
#include <span>

#include "page_out/band.h"
#include "page_out/worker_pool.h"
#include "render/plot_device.h"

namespace core {
struct RunOptions;
}

namespace page_out {

// Segment clipping against an inclusive rectangle (IICLIP); x0..y1 are replaced by the clipped
// end points. False when nothing of the segment is visible.
bool clip_segment(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax, std::int32_t& x0,
                  std::int32_t& y0, std::int32_t& x1, std::int32_t& y1);

// Replays the page into consecutive bands, the first of which starts at raster row
// firstBandStart. Each band is clipped to its own rows widened by half the pen width, so its
// dots are those a replay of the page into that band alone would give. A record that cannot
// be read stops the run in the name of RASTER.
void RASTER(const render::Page& page, const core::RunOptions& options, std::span<Band> bands, float sy, float sx,
            std::int32_t firstBandStart, const RasterGeometry& g, WorkerPool& pool);

}  // namespace page_out
