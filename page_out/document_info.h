// What a document says of itself: when it was made and the name of its plot file.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace core {
struct RunOptions;
}

namespace page_out {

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

// The title of a PDF, SVG or PNG: the plot file's own name as typed (its last path component,
// in UTF-8), "-" for standard input.
std::string document_title(const core::RunOptions& options);

}  // namespace page_out
