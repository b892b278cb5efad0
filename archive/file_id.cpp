/*
 * Derives an identifier from a checksum, a length and a seed text on top of zlib's CRC-32, with no
 * clock or random part.
 */
#include "archive/file_id.h"

#include <zlib.h>

#include <cstdio>

namespace archive {

std::uint32_t crc32(std::uint32_t crc, const void* bytes, std::size_t length) {
  return static_cast<std::uint32_t>(
      ::crc32_z(crc, static_cast<const Bytef*>(bytes), static_cast<z_size_t>(length)));
}

std::string file_id(std::uint32_t contentCrc, std::uint64_t length, std::string_view seed) {
  char text[48];
  // The 8, 16 and 8 digits plus two brackets make 34 characters, which fit the buffer with the
  // terminator.
  std::snprintf(text, sizeof text, "<%08X%016llX%08X>", contentCrc, static_cast<unsigned long long>(length),
                crc32(0, seed.data(), seed.size()));
  return text;
}

}  // namespace archive
