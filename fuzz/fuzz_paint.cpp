// libFuzzer target over paint: the bytes are strokes (four coordinates and a width, doubles
// of any value, NaN and infinities too, and a colour) drawn on a small picture by three
// threads and on one, which must give the same pixels, then coded as PNG on one thread and
// on three, which must give the same bytes. No stroke may crash,
// read or write outside the picture, or take work beyond the picture's pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "paint/band_painter.h"
#include "paint/png.h"

namespace {

constexpr int kWidth = 97, kHeight = 70;
constexpr std::size_t kStrokeBytes = 5 * sizeof(double) + 3;

void draw(paint::Canvas& canvas, const std::uint8_t* data, std::size_t size, int threads) {
  paint::BandPainter painter(canvas.pixels(), threads);
  for (std::size_t at = 0; at + kStrokeBytes <= size; at += kStrokeBytes) {
    double v[5];
    std::memcpy(v, data + at, sizeof v);
    const std::uint8_t* c = data + at + sizeof v;
    painter.pen(v[4], static_cast<paint::Rgb>(c[0]) << 16 | static_cast<paint::Rgb>(c[1]) << 8 | c[2]);
    painter.line(v[0], v[1], v[2], v[3]);
  }
  painter.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  paint::Canvas one(kWidth, kHeight), three(kWidth, kHeight, paint::kWhite);
  draw(one, data, size, 1);
  draw(three, data, size, 3);
  if (std::memcmp(one.view().data, three.view().data, sizeof(paint::Rgb) * kWidth * kHeight) != 0) std::abort();
  paint::PngOptions options;
  const auto png = paint::png_bytes(one.view(), options);
  options.threads = 3;
  if (png.size() < 8 || paint::png_bytes(one.view(), options) != png) std::abort();
  return 0;
}
