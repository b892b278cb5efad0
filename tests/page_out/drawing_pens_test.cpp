// The pens, numbers and file names the PDF, SVG and PNG devices share.
#include "page_out/drawing_pens.h"

#include <gtest/gtest.h>

#include "core/run_options.h"
#include "page_out/page_files.h"

namespace page_out {
namespace {

TEST(DrawingPage, FurtherPagesAreNumberedBeforeTheExtension) {
  struct Case {
    const char* name;
    int page;
    const char* want;
  };
  // Only a dot in the last part of the path starts an extension, so the one in "my.dir" does not
  // count. Without an extension the number goes at the end.
  for (const auto& c : {Case{"house.svg", 1, "house.svg"}, Case{"house.svg", 2, "house.2.svg"},
                        Case{"HOUSE.SVG", 12, "HOUSE.12.SVG"}, Case{"out/plot", 3, "out/plot.3"},
                        Case{"my.dir/plot", 2, "my.dir/plot.2"}, Case{"a.b.png", 2, "a.b.2.png"},
                        Case{"out/multi3-2.svg", 2, "out/multi3-2.2.svg"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(page_file_name(c.name, c.page), c.want);
  }
}

TEST(DrawingPage, PenColoursAndWidths) {
  core::RunOptions o;
  EXPECT_EQ(pen_colour_text(0), "#ffffff");
  EXPECT_EQ(pen_colour_text(1), "#000000");
  EXPECT_EQ(pen_colour_text(6), "#ff00ff");
  EXPECT_EQ(pen_colour_text(8), "#808080");
  EXPECT_EQ(pen_colour_text(9), "#808080");
  // Without given widths a pen is 0.25 mm wide.
  EXPECT_DOUBLE_EQ(pen_width(o, 3), 0.25 * layout::kPointsPerMillimetre);
  o.widthGiven = true;
  // The widths are tenths of a millimetre, counted from pen 0: pen 3 takes the fourth value, 4, or
  // 0.4 mm. Pen 9 has no entry of its own and takes the last one, as it shares the grey of pen 8.
  o.penDotWidth = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_DOUBLE_EQ(pen_width(o, 3), 0.4 * layout::kPointsPerMillimetre);
  EXPECT_DOUBLE_EQ(pen_width(o, 9), 0.9 * layout::kPointsPerMillimetre);
}

TEST(DrawingPage, ShortReals) {
  EXPECT_EQ(short_real(210.0, 2), "210");
  EXPECT_EQ(short_real(148.5, 2), "148.5");
  EXPECT_EQ(short_real(297.04, 2), "297.04");
  // Zeros are cut only after the decimal point; those of a whole number stay.
  EXPECT_EQ(short_real(100.0, 0), "100");
  EXPECT_EQ(short_real(72.0 / 2540.0, 10), "0.0283464567");
}

}  // namespace
}  // namespace page_out
