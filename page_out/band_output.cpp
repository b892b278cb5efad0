/*
 * Drives a page from drawn bands to written bytes. Bands are handled in groups that share one set
 * of buffers: each group is cleared, drawn by RASTER, coded on the pool and then written in band
 * order by the calling thread. The last row of a group is carried over, since coding a band may
 * refer to the row before it.
 */
#include "page_out/band_output.h"

#include <algorithm>
#include <cstdio>

#include "core/console.h"
#include "core/run_options.h"
#include "page_out/page_replay.h"
#include "page_out/worker_pool.h"

namespace page_out {

namespace {

// Band buffers held at once: A3 at 600 dpi fits whole; a longer page is drawn in groups.
constexpr std::size_t kBandMemory = 12u << 20;

void show_progress(core::Console& console, const RasterGeometry& g, std::int32_t bandStart) {
  char progress[16];
  // Dividing by rows - 1 makes the last row 100%; a page of one row shows 0.0% and avoids a
  // division by zero.
  const double done = g.rows > 1 ? 100.0 * bandStart / (g.rows - 1) : 0.0;
  std::snprintf(progress, sizeof progress, "%5.1f%%", done);
  console.overprint(progress);
}

}  // namespace

void run_bands(const render::OutputContext& out, const render::Page& page, float sy, float sx,
               const RasterGeometry& g, BandCoder& coder) {
  const std::int64_t H = std::max(g.bandHeight, 1);
  // Rounded up so that a partial last band counts: 1000 rows at height 240 make 5 bands.
  const std::int64_t bandCount = g.rows > 0 ? (g.rows + H - 1) / H : 0;
  if (bandCount > 0) {
    // 12 MiB holds 76 buffers of 163840 bytes, and a shorter page allocates only the bands it has.
    const std::int64_t groupSize =
        std::min<std::int64_t>(bandCount, std::max<std::size_t>(1, kBandMemory / Band::kSize));
    const auto threads = std::min<std::int64_t>(pool_threads(out.options.rasterThreads), groupSize);
    WorkerPool pool(static_cast<std::int32_t>(threads));
    std::vector<Band> bands(static_cast<std::size_t>(groupSize));
    std::vector<CodedBand> coded(static_cast<std::size_t>(groupSize));
    std::vector<std::uint8_t> previous;  // the last row of the group before
    auto start_of = [&](std::int64_t band) { return static_cast<std::int32_t>(band * H); };

    for (std::int64_t first = 0; first < bandCount; first += groupSize) {
      const auto n = static_cast<std::int32_t>(std::min(groupSize, bandCount - first));
      show_progress(out.console, g, start_of(first));
      // New bands start out zeroed, so only later groups need clearing.
      if (first > 0) pool.run(n, [&](std::int32_t i) { bands[static_cast<std::size_t>(i)].DINIT(); });
      RASTER(page, out.options, std::span(bands).first(static_cast<std::size_t>(n)), sy, sx, start_of(first), g, pool);
      // Coding starts after the whole group is drawn, because band k reads the last row of band k
      // - 1.
      pool.run(n, [&](std::int32_t i) {
        const auto k = static_cast<std::size_t>(i);
        const auto before = i == 0 ? std::span<const std::uint8_t>(previous)
                                   : bands[k - 1].row(g.bandHeight - 1, g.rowBytes);
        coded[k].clear();
        coder.code(start_of(first + i), bands[k], before, coded[k]);
      });
      for (std::int32_t i = 0; i < n; ++i) {
        // The group's first band was already shown before drawing began.
        if (i > 0) show_progress(out.console, g, start_of(first + i));
        coder.write(coded[static_cast<std::size_t>(i)]);
      }
      const auto last = bands[static_cast<std::size_t>(n - 1)].row(g.bandHeight - 1, g.rowBytes);
      // Copied, not kept as a span, because the next group clears and redraws these buffers.
      previous.assign(last.begin(), last.end());
    }
  }
  out.console.overprint("done  ");
}

}  // namespace page_out
