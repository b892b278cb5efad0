// PCI output: the vector records as a CalComp 907-class controller byte stream with the
// framing and command language the input side reads, so that the file can go to a plot
// controller or be read again by this program. Writes the whole plot, or a view that the
// preview saves.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "geometry/clip.h"
#include "record/extents.h"
#include "render/output_context.h"
#include "render/replay.h"
#include "state/controller_state.h"
#include "vector_out/byte_sink.h"
#include "vector_out/devices.h"
#include "vector_out/pci_encoding.h"
#include "vector_out/pci_stream_plan.h"
#include "vector_out/units.h"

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
constexpr std::string_view kRoutine = "CCCC";
constexpr std::size_t kFillerBytes = 20;
// Room kept in a message for NOP characters that move its checksum character.
constexpr std::int32_t kChecksumRoom = 31;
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
  Packer(core::Console& console, const PciLink& link, ByteSink& sink, const PciStreamPlan& plan, bool quiet)
      : console_(console), link_(link), sink_(sink), plan_(plan), quiet_(quiet),
        reserve_(checksum_needs_care(plan.bias, link.protocol) ? kChecksumRoom : 0) {
    pending_.reserve(1024);
  }

  void WRTBUF(std::span<const std::int32_t> values) {
    // A value beyond one character would read back as another: the command is left out.
    for (const std::int32_t v : values) {
      if (v >= 0 && v <= plan_.largest_value()) continue;
      if (!quiet_ && !reportedOverflow_) console_.warning("A command that does not fit the PCI character range was left out");
      reportedOverflow_ = true;
      return;
    }
    const auto n = static_cast<std::int64_t>(values.size());
    const auto length = static_cast<std::int64_t>(pending_.size());
    if (length + n >= link_.controller.bufferSize - 2 - reserve_) {
      write_message(false);
      pending_.clear();
    }
    const auto bias = plan_.bias;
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
    const std::int64_t parts = delta_parts(dx, dy, plan_.radix, plan_.bias);
    const std::int64_t ex = parts == 1 ? dx : core::nearest_steps(static_cast<double>(dx) / static_cast<double>(parts));
    const std::int64_t ey = parts == 1 ? dy : core::nearest_steps(static_cast<double>(dy) / static_cast<double>(parts));
    const DeltaChunk chunk = encode_delta(ex, ey, plan_.radix);
    if (chunk.size == 0) return;
    for (std::int64_t i = 0; i < parts; ++i) WRTBUF(chunk.view());
  }

 private:
  void write_message(bool filler) {
    const auto& p = link_.protocol;
    const auto& c = link_.controller;
    const auto bias = static_cast<std::uint8_t>(plan_.bias);
    // A checksum character below the bias or equal to the EOM would not read back: NOP
    // characters move it.
    for (std::int32_t k = 0; k < kChecksumRoom && p.checksumOn; ++k) {
      const std::uint8_t sum = message_checksum(plan_.bias, pending_);
      if (sum >= bias && sum != p.eomValue) break;
      pending_.push_back(bias);
    }
    sink_.put(p.syncValue);
    if (p.syncCount == 2) sink_.put(p.syncValue);
    sink_.put(bias);
    sink_.write(pending_);
    if (p.checksumOn) sink_.put(message_checksum(plan_.bias, pending_));
    sink_.put(p.eomValue);
    if (filler)
      for (std::size_t i = 0; i < kFillerBytes; ++i) sink_.put(bias);
    if (c.responseRequestDefined && plan_.responseRequest) sink_.write(trim_blanks(c.responseRequest));
  }

  core::Console& console_;
  PciLink link_;
  ByteSink& sink_;
  const PciStreamPlan& plan_;
  bool quiet_;
  std::int64_t reserve_;
  bool reportedOverflow_ = false;
  std::vector<std::uint8_t> pending_;
};

// The whole plot clipped to its drawn extents, or a saved view clipped to the view: the
// window is known at begin, from the document or from the screen save.
class PciDevice final : public render::PlotDevice {
 public:
  PciDevice(const render::OutputContext& out, const PciLink& link, bool fromScreen,
            std::optional<record::Extents> window)
      : out_(out), link_(link), fromScreen_(fromScreen), view_(window),
        sink_(out.output, out.console, "WRTBUF"), plan_(plan_pci_stream(link.protocol, link.controller)),
        packer_(out.console, link, sink_, plan_, fromScreen) {
    // A screen save gives up at the first failed write instead of stopping the run.
    if (fromScreen) sink_.on_write_error([] { throw ScreenSaveAbandoned{}; });
  }

  void begin(const render::Document& document) override {
    // A screen save shows its own messages on the graphics screen.
    if (!fromScreen_)
      for (const auto& warning : plan_.warnings) out_.console.new_line(warning);
    plots_ = document.plots;
    w_ = view_.value_or(document.drawn);
    lastX_ = w_.xmin;
    lastY_ = w_.ymin;
    header();
    origin_move();
  }

  void pen(std::int32_t plotPen) override {
    packer_.WRTBUF({kPenSelect, core::output_pen(out_.options, plotPen)});
    penState_ = kUnset;
  }

  void marker(render::Marker m) override {
    if (!m.new_plot()) {
      penState_ = kUnset;
      return;
    }
    // A reader ignores an address equal to the one before it (two END OF PLOT markers in a
    // row): it keeps its position, and so does the writer.
    if (m.address == lastAddress_) return;
    lastAddress_ = m.address;
    search_address(m.address);
    origin_move();
    prevX_ = prevY_ = 0;
    lastX_ = w_.xmin;
    lastY_ = w_.ymin;
    penState_ = kUnset;
  }

  void draw(std::int32_t x, std::int32_t y) override { segment(x, y, kPenDown); }
  void move(std::int32_t x, std::int32_t y) override { segment(x, y, kPenUp); }

  void finish() override {
    if (fromScreen_ && plots_ > 1 && !out_.options.mergePlots) packer_.WRTBUF({kSearchAddress, 0, 10, 49});
    packer_.WRTBUF(Flush::Only);
    sink_.close();
  }

  std::string_view routine() const override { return kRoutine; }

 private:
  void header() {
    const auto& c = link_.controller;
    packer_.WRTBUF({kSearchAddress, 0, 0, 1});
    if (plan_.radixDefinition) packer_.WRTBUF({kRadixDefinition, plan_.radix - 1});
    packer_.WRTBUF({kEscape, buffer_size_code(c.bufferSize)});
    if (c.responseRequestDefined) {
      if (plan_.responseRequest) escape_string(kResponseRequest, c.responseRequest);
      escape_string(kGoodResponse, c.goodResponse);
      escape_string(kBadResponse, c.badResponse);
      if (plan_.turnaroundDelay) packer_.WRTBUF({kEscape, kTurnaroundDelay, core::nearest_steps(c.turnaroundDelay * 50.0f)});
      // A shorter suffix would make this very file unreadable on a handshaking link.
      if (c.responseSuffixLength >= kShortestSuffix && plan_.suffixLength)
        packer_.WRTBUF({kEscape, kSuffixLength, c.responseSuffixLength});
    }
    packer_.WRTBUF({kScaling, 1});
    packer_.WRTBUF({kPenSelect, 1});
    packer_.WRTBUF(Flush::WithFiller);
  }

  void origin_move() {
    if (geometry::MODE(w_.xmax, w_.xmin, 0) != 0 || geometry::MODE(w_.ymax, w_.ymin, 0) != 0) return;
    const auto& o = out_.options;
    packer_.DELT(core::nearest_steps(offset(0, w_.ymin) * o.scaleY), core::nearest_steps(offset(0, w_.xmin) * o.scaleX));
  }

  // The address in the stream's radix; an address whose digits do not fit one character each
  // is written in the largest radix that does, between two radix definitions.
  void search_address(std::int32_t a) {
    std::int32_t d[3];
    if (address_digits(a, plan_.radix, plan_.largest_value(), d)) {
      packer_.WRTBUF({kSearchAddress, d[0], d[1], d[2]});
      return;
    }
    const std::int32_t wide = std::min(plan_.largest_value() + 1, 256);
    address_digits(a, wide, plan_.largest_value(), d);
    packer_.WRTBUF({kRadixDefinition, wide - 1});
    packer_.WRTBUF({kSearchAddress, d[0], d[1], d[2]});
    packer_.WRTBUF({kRadixDefinition, plan_.radix - 1});
  }

  void escape_string(std::int32_t code, std::string_view text) {
    std::vector<std::int32_t> values{kEscape, code};
    const auto nibbles = nibble_string(trim_blanks(text));
    values.insert(values.end(), nibbles.begin(), nibbles.end());
    packer_.WRTBUF(values);
  }

  // A draw (kPenDown) or a move (kPenUp) to (x, y), clipped to the window.
  void segment(std::int32_t x, std::int32_t y, std::int32_t stroke) {
    const auto& o = out_.options;
    const auto clip = geometry::CLIP(prevX_, prevY_, x, y, w_.xmin, w_.ymin, w_.xmax, w_.ymax);
    if (clip.inside || clip.visible) {
      const bool prevOutside =
          geometry::MODE(w_.xmax, w_.xmin, prevX_) != 0 || geometry::MODE(w_.ymax, w_.ymin, prevY_) != 0;
      if (prevOutside) {
        if (penState_ != kPenUp) packer_.WRTBUF({kPenUp});
        packer_.DELT(core::nearest_steps(offset(clip.y1, lastY_) * o.scaleY), core::nearest_steps(offset(clip.x1, lastX_) * o.scaleX));
        // Restores the pen: PEN DOWN when it was down, a NOP when it was never set.
        if (penState_ != kPenUp) packer_.WRTBUF({penState_ == kPenDown ? kPenDown : kNop});
      }
      lastX_ = clip.x2;
      lastY_ = clip.y2;
      if (stroke != penState_) {
        packer_.WRTBUF({stroke});
        penState_ = stroke;
      }
      const std::int32_t dy = core::nearest_steps(offset(clip.y2, clip.y1) * o.scaleY);
      const std::int32_t dx = core::nearest_steps(offset(clip.x2, clip.x1) * o.scaleX);
      if (dx == 0 && dy == 0 && stroke == kPenDown) {
        // A dot: a step out and back, so that a reader draws it (a pen down that does not
        // move leaves no ink and, in a plot of dots, no extent).
        packer_.DELT(0, 1);
        packer_.DELT(0, -1);
      } else {
        packer_.DELT(dy, dx);
      }
    }
    prevX_ = x;
    prevY_ = y;
  }

  render::OutputContext out_;
  PciLink link_;
  bool fromScreen_;
  std::optional<record::Extents> view_;
  ByteSink sink_;
  PciStreamPlan plan_;
  Packer packer_;
  record::Extents w_;
  std::int32_t plots_ = 0;
  std::int32_t prevX_ = 0, prevY_ = 0;
  std::int32_t lastX_ = 0, lastY_ = 0;
  std::int32_t penState_ = kUnset;
  std::int32_t lastAddress_ = 1;  // the header's address
};

}  // namespace

std::unique_ptr<render::PlotDevice> pci_device(const render::DeviceRequest& request) {
  return std::make_unique<PciDevice>(request.out, PciLink{request.protocol, request.controller}, false, std::nullopt);
}

bool CCCC(const render::OutputContext& out, const PciLink& link, bool fromScreen, const record::Extents& window,
          const render::Document& document, const render::Page& page, const ScreenWriteError& onScreenWriteError) {
  PciDevice device(out, link, fromScreen, window);
  try {
    device.begin(document);
    page.replay(device, device.routine());
    device.finish();
  } catch (const ScreenSaveAbandoned&) {
    out.output.close();
    if (onScreenWriteError) onScreenWriteError();
    return false;
  }
  return true;
}

bool CCCC(const render::OutputContext& out, const PciLink& link, bool fromScreen, const record::Extents& window,
          const render::PlotRecords& records, std::int32_t firstRecord, std::int32_t lastRecord,
          const ScreenWriteError& onScreenWriteError) {
  const render::Page page(records, {.lastRecord = lastRecord, .firstRecord = firstRecord});
  return CCCC(out, link, fromScreen, window, records.document(), page, onScreenWriteError);
}

}  // namespace vector_out
