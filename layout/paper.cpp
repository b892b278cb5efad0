/*
 * Turns the run's paper option into a page size and a page box in points. The comparisons go
 * through paper_name, which drops trailing blanks but keeps case, so "A3  " matches "A3" and "a3"
 * falls back to A4.
 */
#include "layout/paper.h"

#include <cmath>

#include "core/run_options.h"

namespace layout {

std::string_view paper_name(const core::RunOptions& options) {
  std::string_view name = options.paperSize;
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

bool paper_is(const core::RunOptions& options, std::string_view name) { return paper_name(options) == name; }

bool fit_paper(const core::RunOptions& options) { return paper_is(options, "FIT"); }

PaperSize paper_points(const core::RunOptions& options) {
  // A3 and A2 are A4 enlarged by the square root of two, once and twice, in whole points.
  PaperSize p;
  if (paper_is(options, "A3")) {
    // 841.46 by 1190.77 is cut to 841 by 1190.
    p.width = std::trunc(std::sqrt(2.0) * 595.0);
    p.height = std::trunc(std::sqrt(2.0) * 842.0);
  } else if (paper_is(options, "A2")) {
    p.width = 2.0 * 595.0;
    p.height = 2.0 * 842.0;
  }
  return p;
}

PageBox page_box(const core::RunOptions& options, bool eps) {
  PageBox box;
  // The A3 box ends at 841 - 20 = 821 and 1190 - 25 = 1165.
  if (!eps && paper_is(options, "A3")) {
    box.right = static_cast<std::int32_t>(std::sqrt(2.0) * 595) - 20;
    box.top = static_cast<std::int32_t>(std::sqrt(2.0) * 842) - 25;
  }
  return box;
}

}  // namespace layout
