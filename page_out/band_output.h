// The coded bytes of one band, made on a worker thread, and the band loop that draws a page's
// bands, has them coded in parallel and writes them out in order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "page_out/band.h"
#include "vector_out/number_text.h"
#include "render/output_context.h"
#include "render/plot_device.h"

namespace page_out {

// Bytes of a band as the writer would send them. What depends on the bands before (the last
// compression method announced, the last line length) is left to the writing: `splice` is
// where the band's first such command would go, `first` and `last` are the values of the
// band's first and last coded row (0 for none).
struct CodedBand {
  std::vector<std::uint8_t> bytes;
  std::size_t splice = 0;
  std::int64_t first = 0;
  std::int64_t last = 0;

  CodedBand& put(std::uint8_t byte) {
    bytes.push_back(byte);
    return *this;
  }
  CodedBand& put(int byte) { return put(static_cast<std::uint8_t>(byte)); }
  CodedBand& write(std::span<const std::uint8_t> b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  CodedBand& write(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  CodedBand& decimal(std::int32_t value) {
    const auto text = vector_out::I10STR(value);
    return write(std::string_view(text));
  }
  void clear() {
    bytes.clear();
    splice = 0;
    first = last = 0;
  }
};

// How a raster writer turns its bands into bytes.
class BandCoder {
 public:
  virtual ~BandCoder() = default;
  // Codes the band that starts at raster row bandStart; previousRow is the last row of the
  // band before (empty for the first band). Runs on worker threads, several bands at once:
  // it may read only its arguments and the coder's own constant settings.
  virtual void code(std::int32_t bandStart, const Band& band, std::span<const std::uint8_t> previousRow,
                    CodedBand& out) const = 0;
  // Writes a coded band out; called in band order on the writer's thread.
  virtual void write(const CodedBand& band) = 0;
};

// The band loop: the page's bands are drawn (in groups when they would take too much memory,
// the page replayed once a group), coded and written in order; the progress line (which the
// writer has started with "  0.0%") shows each band's first row as it is written and ends as
// "done  ".
void run_bands(const render::OutputContext& out, const render::Page& page, float sy, float sx,
               const RasterGeometry& g, BandCoder& coder);

}  // namespace page_out
