// The render pass: cuts the vector file into pages and hands each to the page, raster or
// screen writer of the format.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "page_out/page_writer.h"
#include "vector_out/output_context.h"

namespace page_out {

void EXTRCT(vector_out::OutputContext& ctx, PageWriter& writer);

// When a document is made: the time in SOURCE_DATE_EPOCH (seconds since 1970, taken in UTC)
// when it holds one, so that the same run gives the same bytes; else the local time now.
struct DocumentTime {
  std::tm calendar{};
  bool fixed = false;  // from SOURCE_DATE_EPOCH
};
DocumentTime document_time();

// The date of the document as MM/DD/YY.
std::string creation_date();
// The input file name as a DSC comment may carry it: trailing blanks removed, in the visible
// form of the console (^M for a control character, <C3> for a byte above 126), so the name can
// neither end the comment line nor add one.
std::string title_text(std::string_view name);

}  // namespace page_out
