// /SIZE=N gives a PNG picture the resolution at which the longer side of its page is N pixels;
// without it /DPI= stands.
#include "page_out/png_size.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/run_options.h"

namespace {

TEST(PngSize, TheLongerSideFitsTheSize) {
  struct Case {
    const char* name;
    int size;
    double width;   // points
    double height;
    double wantX;
    double wantY;
  } cases[] = {
      {"no size: the resolution", 0, 842.0, 595.0, 150.0, 150.0},
      {"landscape A4 at 128", 128, 842.0, 595.0, 128 * 72.0 / 842.0, 128 * 72.0 / 842.0},
      {"portrait: the height decides", 128, 595.0, 842.0, 128 * 72.0 / 842.0, 128 * 72.0 / 842.0},
      {"a square inch at 72 is 72 dpi", 72, 72.0, 72.0, 72.0, 72.0},
      {"a page of no size keeps the resolution", 128, 0.0, 0.0, 150.0, 150.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core::RunOptions o;
    o.resolutionX = o.resolutionY = 150;
    o.pictureSize = c.size;
    const auto r = page_out::png_resolution(o, c.width, c.height);
    EXPECT_DOUBLE_EQ(r.x, c.wantX);
    EXPECT_DOUBLE_EQ(r.y, c.wantY);
    if (c.size > 0 && c.width > 0) {
      EXPECT_EQ(std::lround(std::max(c.width, c.height) / 72.0 * r.x), c.size);
    }
  }
}

}  // namespace
