/*
 * Counts picture pixels against a page limit and a run limit, and stops the run before an
 * oversized picture is drawn. Each accepted page adds to used_, so one object has to serve all
 * pages for the run limit to hold.
 */
#include "page_out/pixel_budget.h"

#include <limits>
#include <string>

#include "core/fatal_stop.h"
#include "core/limit_setting.h"

namespace page_out {
namespace {

// Half the 64-bit range, so a limit of this size still leaves room for the page_ + 1 in take().
constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max() / 2;

}  // namespace

PixelBudget::PixelBudget(core::Console& console)
    : page_(core::limit_from_environment(console, "TAVO_MAX_PIXELS", "pixels", kPagePixels, kLargest)),
      run_(core::limit_from_environment(console, "TAVO_MAX_RUN_PIXELS", "pixels", kRunPixels, kLargest)) {}

void PixelBudget::take(core::Console& console, std::int64_t columns, std::int64_t rows, std::string_view routine) {
  // Both sides are checked against their own limit first, so the product cannot overflow.
  const std::int64_t pixels = columns > page_ || rows > page_ ? page_ + 1 : columns * rows;
  const auto size = std::to_string(columns) + " x " + std::to_string(rows) + " pixels";
  if (pixels > page_) {
    core::fail(console,
               "Page of " + size + " over the limit of " + std::to_string(page_) +
                   " pixels a page (TAVO_MAX_PIXELS): lower /DPI=<dpi>",
               routine);
  }
  // Compares with what is left, as used_ + pixels could overflow; at the defaults four full pages
  // pass and a fifth fails.
  if (pixels > run_ - used_) {
    core::fail(console,
               "Page of " + size + " over the limit of " + std::to_string(run_) +
                   " pixels a run (TAVO_MAX_RUN_PIXELS): lower /DPI=<dpi>",
               routine);
  }
  used_ += pixels;
}

}  // namespace page_out
