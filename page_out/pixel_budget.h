// How many pixels the raster pictures of one run may take: a page of a few tiny plot bytes at a
// high /DPI= (or /PAPER=FIT around a huge drawing) would otherwise take seconds and gigabytes
// of memory each, and the pages of a plot add up.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/console.h"

namespace page_out {

// 64 million pixels a page (A4 at about 800 dpi, A3 at 575 dpi: 256 MB of picture) and four
// such pages a run, unless TAVO_MAX_PIXELS and TAVO_MAX_RUN_PIXELS say otherwise.
inline constexpr std::int64_t kPagePixels = 64'000'000;
inline constexpr std::int64_t kRunPixels = 256'000'000;

class PixelBudget {
 public:
  // The budgets of the environment; a value that is no number is ignored with a warning.
  explicit PixelBudget(core::Console& console);
  PixelBudget(std::int64_t page, std::int64_t run) : page_(page), run_(run) {}

  // Takes a picture of columns x rows pixels from the budget, before it is drawn; stops the
  // run in `routine` when the page or the run would go past its budget.
  void take(core::Console& console, std::int64_t columns, std::int64_t rows, std::string_view routine);

 private:
  std::int64_t page_;
  std::int64_t run_;
  std::int64_t used_ = 0;
};

}  // namespace page_out
