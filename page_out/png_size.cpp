/*
 * Gives the set resolutions, or one dpi fitted to the page's longer side.
 */
#include "page_out/png_size.h"

#include <algorithm>

#include "core/run_options.h"

namespace page_out {

PngResolution png_resolution(const core::RunOptions& options, double width, double height) {
  const double longer = std::max(width, height);
  if (options.pictureSize <= 0 || !(longer > 0.0)) return {.x = static_cast<double>(options.resolutionX), .y = static_cast<double>(options.resolutionY)};
  // Points are 1/72 inch: 1684 pixels over 842 points give 144 dpi.
  const double dpi = options.pictureSize * 72.0 / longer;
  return {.x = dpi, .y = dpi};
}

}  // namespace page_out
