// The render pass: cuts the vector file into pages and hands each to the page, raster or
// screen writer of the format.
#pragma once

#include <cstdint>
#include <string>

#include "app/run_context.h"
#include "page_out/page_window.h"

namespace page_out {

void EXTRCT(app::RunContext& ctx, std::int32_t records);
// Counts a page that has something drawn and hands it to the writer of the format.
void EXTRC2(app::RunContext& ctx, PageWindow page);

// Today's date as MM/DD/YY.
std::string creation_date();
// The input file name as a DSC comment may carry it: trailing blanks removed and every control
// character replaced by '?', so the name can neither end the comment line nor add one.
std::string title_text(std::string_view name);

}  // namespace page_out
