/*
 * Computes output units per plotter step for both axes and the console lines that report them. The
 * scale starts true to size; unless the run gives a scale, the tighter of the height and width
 * limits replaces it. The user's factors and the aspect ratio are multiplied in last.
 */
#include "layout/scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/real_text.h"
#include "core/run_options.h"
#include "layout/paper.h"

namespace layout {

namespace {

// (v - origin) in single precision; the difference is formed exactly first.
float offset(std::int32_t v, std::int32_t origin) { return static_cast<float>(static_cast<std::int64_t>(v) - origin); }

}  // namespace

Scaling SCALE(const core::RunOptions& o, const render::PageWindow& page, std::int32_t height, std::int32_t width,
              std::int16_t dpi, float aspect) {
  Scaling result;
  char number[16];
  std::snprintf(number, sizeof number, "%3d", page.page);
  std::string processing = std::string("Processing plot ") + number;

  const float trueSize = static_cast<float>(dpi) / static_cast<float>(o.stepsPerInch);
  float s = trueSize;
  std::string factor;
  if (!o.scaleGiven) {
    // A zero extent in one direction sets no limit; with both zero the page stays true to size.
    const float dy = offset(page.ymax, page.ymin);
    const float dx = offset(page.xmax, page.xmin) * aspect;
    const float inf = std::numeric_limits<float>::infinity();
    // With height 792, width 555 and aspect 1, a window 10000 steps in X by 5000 in Y has limits
    // 0.0555 and 0.1584; the smaller one keeps both directions inside.
    const float byY = dy > 0.0f ? static_cast<float>(height) / dy : inf;
    const float byX = dx > 0.0f ? static_cast<float>(width) / dx : inf;
    s = std::min(byY, byX);
    if (std::isinf(s)) s = trueSize;
    processing += ", scaled to fit ";
    processing += paper_name(o);
    processing += " paper size";
    // Relative to true size: 1000 steps an inch * 0.0555 / 72 is about 0.77.
    factor = "Scaling factor=" + core::real_text(static_cast<float>(o.stepsPerInch) * s / dpi);
  }
  result.report.push_back(std::move(processing));
  if (!factor.empty()) result.report.push_back(std::move(factor));
  // dx was multiplied by aspect for the fit, so sx needs it too, or the X extent would miss the
  // fitted width.
  result.sx = s * aspect * o.scaleX;
  result.sy = s * o.scaleY;
  return result;
}

}  // namespace layout
