// The render pass: cuts the vector file into pages and hands each to the page, raster or
// screen writer of the format.
#pragma once

#include <string>
#include <string_view>

#include "page_out/page_writer.h"
#include "vector_out/output_context.h"

namespace page_out {

void EXTRCT(vector_out::OutputContext& ctx, PageWriter& writer);

// Today's date as MM/DD/YY.
std::string creation_date();
// The input file name as a DSC comment may carry it: trailing blanks removed, in the visible
// form of the console (^M for a control character, <C3> for a byte above 126), so the name can
// neither end the comment line nor add one.
std::string title_text(std::string_view name);

}  // namespace page_out
