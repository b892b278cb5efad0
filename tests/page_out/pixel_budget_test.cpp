// The pixel budget of raster pictures: a page over its own limit, pages that add up past the
// run's, and sides so large that their product would overflow.
#include "page_out/pixel_budget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/fatal_stop.h"

namespace page_out {
namespace {

// The sides are 64 bits wide so that a case can ask for 2^40 pixels a side.
struct Page {
  std::int64_t columns;
  std::int64_t rows;
};

// The message of the stop, or nothing when every page was taken.
std::optional<std::string> take_all(PixelBudget budget, const std::vector<Page>& pages) {
  // The budget came in by value, so the pixels taken here do not count against the caller's object
  // or a later call.
  core::Console console;
  try {
    for (const auto& p : pages) budget.take(console, p.columns, p.rows, "CCPNG");
  } catch (const core::FatalStop& stop) {
    EXPECT_EQ(stop.routine(), "CCPNG");
    // The stop's text must also be on the console's current line, not only in the exception.
    EXPECT_EQ(console.current_line(), stop.message());
    return stop.message();
  }
  return std::nullopt;
}

TEST(PixelBudget, PagesAndRunsStopAtTheirLimits) {
  const std::string page = " pixels over the limit of 100 pixels a page (TAVO_MAX_PIXELS): lower /DPI=<dpi>";
  const std::string run = " pixels over the limit of 250 pixels a run (TAVO_MAX_RUN_PIXELS): lower /DPI=<dpi>";
  // Both limits are inclusive. Pages of 100, 100 and 50 pixels make exactly 250 and pass; with 60
  // as the last the sum is 260 and that page is refused. Sides of 2^40 have a product of 2^80,
  // which does not fit in 64 bits, and must be reported as over the page limit rather than wrap to
  // a small number.
  const struct {
    const char* name;
    std::vector<Page> pages;
    std::optional<std::string> stop;
  } cases[] = {
      {"a page at the limit", {{10, 10}}, std::nullopt},
      {"a page one row over", {{10, 11}}, "Page of 10 x 11" + page},
      {"pages up to the run's limit", {{10, 10}, {10, 10}, {5, 10}}, std::nullopt},
      {"the page that goes past it", {{10, 10}, {10, 10}, {6, 10}}, "Page of 6 x 10" + run},
      {"sides whose product overflows", {{std::int64_t{1} << 40, std::int64_t{1} << 40}},
       "Page of 1099511627776 x 1099511627776" + page},
      {"one long side", {{1, 101}}, "Page of 1 x 101" + page},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(take_all(PixelBudget(100, 250), c.pages), c.stop);
  }
}

TEST(PixelBudget, TheDefaultsComeFromTheEnvironment) {
  ::setenv("TAVO_MAX_PIXELS", "100", 1);
  ::setenv("TAVO_MAX_RUN_PIXELS", "150", 1);
  core::Console console;
  const PixelBudget budget(console);
  EXPECT_TRUE(take_all(budget, {{10, 10}}) == std::nullopt);
  // Starts from zero again, since take_all works on a copy: the first page brings the run to 100,
  // the second to 200, over the 150 allowed.
  EXPECT_TRUE(take_all(budget, {{10, 10}, {10, 10}}).has_value());
  ::unsetenv("TAVO_MAX_PIXELS");
  ::unsetenv("TAVO_MAX_RUN_PIXELS");
  // With the variables unset the built-in limits apply. A page of 8000 x 8000 is 64,000,000 pixels
  // and passes, four of them in one run as well, while one more column of 8000 is refused.
  EXPECT_TRUE(take_all(PixelBudget(console), {{8000, 8000}, {8000, 8000}, {8000, 8000}, {8000, 8000}}) == std::nullopt);
  EXPECT_TRUE(take_all(PixelBudget(console), {{8000, 8001}}).has_value());
}

}  // namespace
}  // namespace page_out
