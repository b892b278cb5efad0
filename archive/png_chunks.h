// The title chunk of a PNG picture: a tEXt chunk when the title is ISO 8859-1 text (as tEXt
// must be), else an iTXt chunk of UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace archive {

// The length, the type, the data and the CRC-32 of type and data.
std::string png_chunk(std::string_view type, std::string_view data);

// The "Title" text of the picture.
std::string png_title(std::string_view utf8);

// The length of the PNG signature and the IHDR chunk that starts every PNG: the title goes
// right after it.
inline constexpr std::size_t kPngHeaderLength = 8 + 12 + 13;

}  // namespace archive
