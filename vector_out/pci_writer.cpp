// PCI output: the vector records as a CalComp 907-class controller byte stream with the
// framing and command language the input side reads, so that the file can go to a plot
// controller or be read again by this program. Writes the whole plot, or a view that the
// preview saves.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "pipeline/clip.h"
#include "state/controller_state.h"
#include "state/transform_settings.h"
#include "vector_out/byte_sink.h"
#include "vector_out/pci_encoding.h"
#include "vector_out/record_reader.h"
#include "vector_out/units.h"
#include "vector_out/vector_writers.h"

namespace vector_out {
namespace {

// Command character values.
constexpr std::int32_t kNop = 0;
constexpr std::int32_t kSearchAddress = 1;
constexpr std::int32_t kPenDown = 2;
constexpr std::int32_t kPenUp = 3;
constexpr std::int32_t kPenSelect = 4;
constexpr std::int32_t kRadixDefinition = 7;
constexpr std::int32_t kEscape = 8;
constexpr std::int32_t kScaling = 9;

// Escape codes.
constexpr std::int32_t kSuffixLength = 2;
constexpr std::int32_t kTurnaroundDelay = 3;
constexpr std::int32_t kGoodResponse = 4;
constexpr std::int32_t kBadResponse = 5;
constexpr std::int32_t kResponseRequest = 6;

constexpr std::int32_t kUnset = 0;
constexpr std::size_t kFillerBytes = 20;
// A suffix length below this is refused on a handshaking link.
constexpr std::int32_t kShortestSuffix = 5;

// Thrown out of the packer when a screen save cannot be written; caught by CCCC only.
struct ScreenSaveAbandoned {};

enum class Flush { WithFiller, Only };

std::int32_t buffer_size_code(std::int32_t bufferSize) {
  switch (bufferSize) {
    case 256: return 11;
    case 512: return 12;
    case 1024: return 13;
    default: return 10;
  }
}

// Groups command characters into data messages no longer than the controller's buffer.
class Packer {
 public:
  Packer(OutputContext& ctx, ByteSink& sink) : ctx_(ctx), sink_(sink) { pending_.reserve(1024); }

  void WRTBUF(std::span<const std::int32_t> values) {
    const auto n = static_cast<std::int64_t>(values.size());
    const auto length = static_cast<std::int64_t>(pending_.size());
    if (length + n >= ctx_.controller.bufferSize - 2) {
      write_message(false);
      pending_.clear();
    }
    const auto bias = ctx_.controller.bias;
    const std::size_t at = pending_.size();
    pending_.resize(at + values.size());
    std::uint8_t* out = pending_.data() + at;
    for (const std::int32_t v : values) *out++ = static_cast<std::uint8_t>(v + bias);
  }
  void WRTBUF(std::initializer_list<std::int32_t> values) { WRTBUF(std::span(values.begin(), values.size())); }

  void WRTBUF(Flush mode) {
    write_message(mode == Flush::WithFiller);
    pending_.clear();
  }

  // One relative move in output steps, split into equal parts when it is long.
  void DELT(std::int64_t dy, std::int64_t dx) {
    if (dx == 0 && dy == 0) return;
    const auto& c = ctx_.controller;
    const std::int64_t parts = delta_parts(dx, dy, c.radix, c.bias);
    const std::int64_t ex = parts == 1 ? dx : core::nearest_steps(static_cast<double>(dx) / static_cast<double>(parts));
    const std::int64_t ey = parts == 1 ? dy : core::nearest_steps(static_cast<double>(dy) / static_cast<double>(parts));
    const DeltaChunk chunk = encode_delta(ex, ey, c.radix);
    if (chunk.size == 0) return;
    for (std::int64_t i = 0; i < parts; ++i) WRTBUF(chunk.view());
  }

 private:
  void write_message(bool filler) {
    const auto& p = ctx_.protocol;
    const auto& c = ctx_.controller;
    const auto bias = static_cast<std::uint8_t>(c.bias);
    sink_.put(p.syncValue);
    if (p.syncCount == 2) sink_.put(p.syncValue);
    sink_.put(bias);
    sink_.write(pending_);
    if (p.checksumOn) sink_.put(message_checksum(c.bias, pending_));
    sink_.put(p.eomValue);
    if (filler)
      for (std::size_t i = 0; i < kFillerBytes; ++i) sink_.put(bias);
    if (c.responseRequestDefined) sink_.write(trim_blanks(c.responseRequest));
  }

  OutputContext& ctx_;
  ByteSink& sink_;
  std::vector<std::uint8_t> pending_;
};

class PciWriter {
 public:
  PciWriter(OutputContext& ctx, ByteSink& sink, const pipeline::Extents& window)
      : ctx_(ctx), packer_(ctx, sink), w_(window), lastX_(window.xmin), lastY_(window.ymin) {}

  void header() {
    const auto& c = ctx_.controller;
    packer_.WRTBUF({kSearchAddress, 0, 0, 1});
    packer_.WRTBUF({kRadixDefinition, c.radix - 1});
    packer_.WRTBUF({kEscape, buffer_size_code(c.bufferSize)});
    if (c.responseRequestDefined) {
      escape_string(kResponseRequest, c.responseRequest);
      escape_string(kGoodResponse, c.goodResponse);
      escape_string(kBadResponse, c.badResponse);
      packer_.WRTBUF({kEscape, kTurnaroundDelay, core::nearest_steps(c.turnaroundDelay * 50.0f)});
      // A shorter suffix would make this very file unreadable on a handshaking link.
      if (c.responseSuffixLength >= kShortestSuffix)
        packer_.WRTBUF({kEscape, kSuffixLength, c.responseSuffixLength});
    }
    packer_.WRTBUF({kScaling, 1});
    packer_.WRTBUF({kPenSelect, 1});
    packer_.WRTBUF(Flush::WithFiller);
  }

  void origin_move() {
    if (pipeline::MODE(w_.xmax, w_.xmin, 0) != 0 || pipeline::MODE(w_.ymax, w_.ymin, 0) != 0) return;
    const auto& o = ctx_.options;
    packer_.DELT(core::nearest_steps(offset(0, w_.ymin) * o.scaleY), core::nearest_steps(offset(0, w_.xmin) * o.scaleX));
  }

  void record(const pipeline::VectorRecord& r) {
    const auto& c = ctx_.controller;
    if (r.code >= pipeline::code::kPenBase && r.code <= pipeline::code::kPenBase + 16) {
      packer_.WRTBUF({kPenSelect, core::output_pen(ctx_.options, r.code - pipeline::code::kPenBase)});
      penState_ = kUnset;
    } else if (r.code == pipeline::code::kAddressBase + 1) {
      penState_ = kUnset;
    } else if (r.code > pipeline::code::kAddressBase + 1) {
      const std::int32_t a = r.code - pipeline::code::kAddressBase;
      const std::int32_t radix = std::max(c.radix, 1);
      const std::int32_t r2 = radix * radix;
      packer_.WRTBUF({kSearchAddress, a / r2, (a % r2) / radix, a % radix});
      origin_move();
      prevX_ = prevY_ = 0;
      lastX_ = w_.xmin;
      lastY_ = w_.ymin;
      penState_ = kUnset;
    } else if (r.code == pipeline::code::kDraw || r.code == pipeline::code::kMove) {
      segment(r);
    }
  }

  void end_of_screen_save() {
    if (ctx_.plots > 1 && !ctx_.options.mergePlots) packer_.WRTBUF({kSearchAddress, 0, 10, 49});
  }

  void finish() { packer_.WRTBUF(Flush::Only); }

 private:
  void escape_string(std::int32_t code, std::string_view text) {
    std::vector<std::int32_t> values{kEscape, code};
    const auto nibbles = nibble_string(trim_blanks(text));
    values.insert(values.end(), nibbles.begin(), nibbles.end());
    packer_.WRTBUF(values);
  }

  void segment(const pipeline::VectorRecord& r) {
    const auto& o = ctx_.options;
    const auto clip = pipeline::CLIP(prevX_, prevY_, r.x, r.y, w_.xmin, w_.ymin, w_.xmax, w_.ymax);
    if (clip.inside || clip.visible) {
      const bool prevOutside =
          pipeline::MODE(w_.xmax, w_.xmin, prevX_) != 0 || pipeline::MODE(w_.ymax, w_.ymin, prevY_) != 0;
      if (prevOutside) {
        if (penState_ != kPenUp) packer_.WRTBUF({kPenUp});
        packer_.DELT(core::nearest_steps(offset(clip.y1, lastY_) * o.scaleY), core::nearest_steps(offset(clip.x1, lastX_) * o.scaleX));
        // Restores the pen: PEN DOWN when it was down, a NOP when it was never set.
        if (penState_ != kPenUp) packer_.WRTBUF({penState_ == kPenDown ? kPenDown : kNop});
      }
      lastX_ = clip.x2;
      lastY_ = clip.y2;
      if (r.code != penState_) {
        packer_.WRTBUF({r.code == pipeline::code::kDraw ? kPenDown : kPenUp});
        penState_ = r.code;
      }
      packer_.DELT(core::nearest_steps(offset(clip.y2, clip.y1) * o.scaleY), core::nearest_steps(offset(clip.x2, clip.x1) * o.scaleX));
    }
    prevX_ = r.x;
    prevY_ = r.y;
  }

  OutputContext& ctx_;
  Packer packer_;
  pipeline::Extents w_;
  std::int32_t prevX_ = 0, prevY_ = 0;
  std::int32_t lastX_, lastY_;
  std::int32_t penState_ = kUnset;
};

}  // namespace

bool CCCC(OutputContext& ctx, bool fromScreen, const pipeline::Extents& window, std::int32_t lastRecord,
          std::int32_t firstRecord, const ScreenWriteError& onScreenWriteError) {
  ByteSink sink(ctx.output, ctx.console, "WRTBUF");
  if (fromScreen) sink.on_write_error([] { throw ScreenSaveAbandoned{}; });
  RecordReader reader(ctx, "CCCC", firstRecord, lastRecord);
  PciWriter writer(ctx, sink, window);
  try {
    writer.header();
    writer.origin_move();
    pipeline::VectorRecord r;
    while (reader.next(r)) writer.record(r);
    if (fromScreen) writer.end_of_screen_save();
    writer.finish();
    sink.close();
  } catch (const ScreenSaveAbandoned&) {
    ctx.output.close();
    if (onScreenWriteError) onScreenWriteError();
    return false;
  }
  return true;
}

void write_pci(OutputContext& ctx) { CCCC(ctx, false, ctx.drawnExtents, ctx.records, 1); }

}  // namespace vector_out
