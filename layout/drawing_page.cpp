/*
 * Places a plot window on a page measured in points. drawing_page has SCALE fit the window into a
 * box on a named paper, while at FIT it lets fit_page derive the page size from the extents. Both
 * paths fill the same DrawingPage, whose x() and y() then turn plotter steps into points.
 */
#include "layout/drawing_page.h"

#include <cstdio>

#include "core/run_options.h"
#include "layout/paper.h"
#include "layout/scale.h"

namespace layout {

DrawingPage fit_page(const core::RunOptions& o, const render::PageWindow& page) {
  DrawingPage d;
  d.xmin = page.xmin;
  d.ymin = page.ymin;
  // At 1000 steps an inch and factor 1 a step is 0.072 points, so an extent of 5000 steps gives
  // 360 points plus two margins.
  const double trueSize = 72.0 / static_cast<double>(o.stepsPerInch);
  d.sx = trueSize * static_cast<double>(o.scaleX);
  d.sy = trueSize * static_cast<double>(o.scaleY);
  d.left = d.bottom = kFitMargin;
  d.width = static_cast<double>(static_cast<std::int64_t>(page.xmax) - page.xmin) * d.sx + 2 * kFitMargin;
  d.height = static_cast<double>(static_cast<std::int64_t>(page.ymax) - page.ymin) * d.sy + 2 * kFitMargin;
  return d;
}

PlacedPage drawing_page(const core::RunOptions& o, const render::PageWindow& page) {
  PlacedPage placed;
  DrawingPage& d = placed.page;
  if (!fit_paper(o)) {
    // A4 gives a box from 20 to 575 by 25 to 817, so SCALE gets height 792 and width 555.
    const PaperSize paper = paper_points(o);
    const PageBox box{.left = 20, .bottom = 25, .right = static_cast<std::int32_t>(paper.width) - 20,
                      .top = static_cast<std::int32_t>(paper.height) - 25};
    Scaling s = SCALE(o, page, box.top - box.bottom, box.right - box.left, 72);
    d.xmin = page.xmin;
    d.ymin = page.ymin;
    d.width = paper.width;
    d.height = paper.height;
    d.left = box.left;
    d.bottom = box.bottom;
    d.sx = s.sx;
    d.sy = s.sy;
    placed.report = std::move(s.report);
    return placed;
  }
  d = fit_page(o, page);
  char text[96];
  std::snprintf(text, sizeof text, "Processing plot %3d, page of %.1f x %.1f mm", page.page,
                d.width / kPointsPerMillimetre, d.height / kPointsPerMillimetre);
  placed.report.emplace_back(text);
  return placed;
}

}  // namespace layout
