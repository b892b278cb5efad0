// The file identifier of a PDF trailer, made from what the file holds so that the same run
// gives the same bytes: the CRC-32 of every byte before the trailer, the number of those
// bytes and a CRC-32 of the title and date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace archive {

// Adds bytes to a running CRC-32 (the one of zlib and PNG); start from 0.
std::uint32_t crc32(std::uint32_t crc, const void* bytes, std::size_t length);

// "<...>" of 16 bytes in hexadecimal.
std::string file_id(std::uint32_t contentCrc, std::uint64_t length, std::string_view seed);

}  // namespace archive
