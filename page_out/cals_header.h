// The header of a CALS Type 1 raster file: 16 records of 128 bytes, each a keyword, ": " and
// its value filled with blanks; the records after "notes" are blank. The CCITT Group 4 data of
// the page follows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace page_out {

struct CalsPage {
  std::string_view source;   // srcdocid: the plot file the page was drawn from
  std::string_view figure;   // figid: which page of the plot file, "1" ...
  std::int32_t width = 0;    // pixels a row
  std::int32_t height = 0;   // rows
  std::int32_t dpi = 300;
};

inline constexpr std::size_t kCalsRecord = 128;
inline constexpr std::size_t kCalsHeader = 16 * kCalsRecord;

// The 2048 bytes. Values are cut to fit their record and keep only printable ASCII.
std::string cals_header(const CalsPage& page);

}  // namespace page_out
