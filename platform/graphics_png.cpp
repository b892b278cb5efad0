// The screen as a PNG file: 8-bit RGB, every row with filter 0, the image data in stored
// (uncompressed) deflate blocks. Large, but simple and exact.
#include <array>
#include <string_view>

#include "platform/graphics_framebuffer.h"

namespace platform {
namespace {

// Builds the file in memory from the inside out: rows with their filter bytes, then the zlib
// stream around them, then the chunks around that. Two checksums are involved: the CRC-32 closes
// each chunk, while the Adler-32 closes the zlib stream and covers the rows before they are split
// into blocks. The table made here is computed once, at the first call of crc32.
std::array<std::uint32_t, 256> crc_table() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  static const auto table = crc_table();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the CRC covers the type and the data but not the
  // length.
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  put32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Framebuffer& screen) {
  return encode_png_rgb(screen.rgb(), kScreenWidth, kScreenHeight);
}

// The size of `rgb` is not checked: it must hold at least width x height x 3 bytes, or the row
// copies read past its end.
std::vector<std::uint8_t> encode_png_rgb(const std::vector<std::uint8_t>& rgb, int width, int height) {
  const std::size_t row = static_cast<std::size_t>(width) * 3;

  std::vector<std::uint8_t> raw;
  raw.reserve((row + 1) * static_cast<std::size_t>(height));
  for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(r * row),
               rgb.begin() + static_cast<std::ptrdiff_t>((r + 1) * row));
  }

  std::vector<std::uint8_t> z{0x78, 0x01};  // zlib header: deflate, 32 KiB window
  constexpr std::size_t kBlock = 65535;
  // A stored block's length has 16 bits, hence the split. A 640 x 480 screen makes 480 rows of
  // 1921 bytes, 922080 in all: 14 full blocks and a last one of 4590 bytes.
  for (std::size_t pos = 0; pos < raw.size(); pos += kBlock) {
    const std::size_t n = std::min(kBlock, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);  // last-block flag, block type 0 (stored)
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    // The length is repeated with all bits inverted, low byte first like the length itself; a
    // decoder rejects the block when the two disagree.
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
             raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
  }
  std::uint32_t a = 1, b = 0;  // Adler-32 of the uncompressed data
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  // Unlike the block lengths, this checksum is stored high byte first.
  put32(z, (b << 16) | a);

  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filter 0, no interlace
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

}  // namespace platform
