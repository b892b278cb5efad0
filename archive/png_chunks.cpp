/*
 * Frames data as PNG chunks and wraps a picture's title in one, with the chunk type chosen by
 * whether the text fits Latin-1.
 */
#include "archive/png_chunks.h"

#include <cstdint>

#include "archive/file_id.h"
#include "archive/title.h"

namespace archive {

namespace {

void put_u32(std::string& out, std::uint32_t v) {
  // The most significant byte goes first, the order PNG uses for its integers.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace

std::string png_chunk(std::string_view type, std::string_view data) {
  std::string out;
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type) + std::string(data);
  out += body;
  put_u32(out, crc32(0, body.data(), body.size()));
  return out;
}

std::string png_title(std::string_view utf8) {
  bool fits = false;
  const std::string text = latin1(utf8, fits);
  // The separator is added as a char, because a zero inside the literal would end the string
  // there.
  if (fits) return png_chunk("tEXt", std::string("Title") + '\0' + text);
  // Keyword, no compression, no language tag, no translated keyword.
  return png_chunk("iTXt", std::string("Title") + '\0' + '\0' + '\0' + '\0' + '\0' + std::string(utf8));
}

}  // namespace archive
