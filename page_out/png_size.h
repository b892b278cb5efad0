// The resolution of a PNG picture: /DPI= (150 dpi unless given), or with /SIZE=N the one at
// which the longer side of the page is N pixels, the same both ways so the aspect is kept.
#pragma once

namespace core {
struct RunOptions;
}

namespace page_out {

struct PngResolution {
  double x = 0.0;  // pixels per inch
  double y = 0.0;
};

// The page is `width` x `height` points.
PngResolution png_resolution(const core::RunOptions& options, double width, double height);

}  // namespace page_out
