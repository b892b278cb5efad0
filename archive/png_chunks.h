// The chunks a PNG picture carries besides its pixels: its resolution (pHYs) and its title,
// in a tEXt chunk when the title is ISO 8859-1 text (as tEXt must be), else in an iTXt chunk
// of UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace archive {

// The length, the type, the data and the CRC-32 of type and data.
std::string png_chunk(std::string_view type, std::string_view data);

// pHYs: pixels a metre along x and y, unit metre.
std::string png_resolution(double dpiX, double dpiY);

// The "Title" text of the picture.
std::string png_title(std::string_view utf8);

// The length of the PNG signature and the IHDR chunk that starts every PNG: the chunks above
// go right after it.
inline constexpr std::size_t kPngHeaderLength = 8 + 12 + 13;

}  // namespace archive
