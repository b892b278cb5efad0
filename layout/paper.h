// The paper of the page formats: which one the run asks for, its size in points and the
// PostScript page box on it.
#pragma once

#include <cstdint>
#include <string_view>

namespace core {
struct RunOptions;
}

namespace layout {

// The paper name of the run without its trailing blanks ("A4", "A3", "A2", "FIT").
std::string_view paper_name(const core::RunOptions& options);
bool paper_is(const core::RunOptions& options, std::string_view name);
// Whether the page is the drawing's own size (/PAPER=FIT).
bool fit_paper(const core::RunOptions& options);

// The page size in points for /PAPER=A4, A3 or A2 (A4 for any other name).
struct PaperSize {
  double width = 595.0;
  double height = 842.0;
};
PaperSize paper_points(const core::RunOptions& options);

// PostScript page box in points.
struct PageBox {
  std::int32_t left = 20;
  std::int32_t bottom = 25;
  std::int32_t right = 575;
  std::int32_t top = 817;
};
// The box of the paper (EPS always has the A4 box; A2 keeps it too).
PageBox page_box(const core::RunOptions& options, bool eps);

}  // namespace layout
