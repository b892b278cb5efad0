// libFuzzer target over the input pass and every writer. The first bytes choose the link
// settings, switches and one writer; the rest is the plot file. After the input pass the
// vector file is written as PCI and read back, and the read-back drawing must be the one the
// writer means (a mismatch aborts); then the chosen writer runs over the same records (the
// raster writers at their smallest resolutions). Every input must end normally or with a
// FatalStop.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/output_formats.h"
#include "app/run_sequence.h"
#include "decoder/input_pass.h"
#include "fuzz/link_header.h"
#include "fuzz/one_input.h"
#include "fuzz/pci_readback.h"
#include "state/run_context.h"

namespace {

constexpr std::size_t kHeader = 4;
constexpr std::int64_t kRecordLimit = 100'000;
constexpr std::int64_t kReadBackReach = std::int64_t{1} << 26;

constexpr std::array kFormats{
    core::OutputFormat::CC960, core::OutputFormat::MAP,   core::OutputFormat::HPGL,  core::OutputFormat::HPGL2,
    core::OutputFormat::PS,    core::OutputFormat::EPS,   core::OutputFormat::CCRF,  core::OutputFormat::PCL,
    core::OutputFormat::ESCP9MINUS, core::OutputFormat::ESCP24, core::OutputFormat::BJ300, core::OutputFormat::PCI,
    core::OutputFormat::DXF,   core::OutputFormat::TIFF,
};

// Header: the link bytes, then an EOM of 0 to 127 (checksum characters are 65 to 96), then
// the writer and its switches.
void configure(state::RunContext& ctx, const std::uint8_t* h) {
  fuzz::apply_link_header(ctx, h);
  ctx.protocol.eomValue = static_cast<std::uint8_t>(h[2] & 0x7F);
  ctx.options.mergePlots = (h[0] & 8) != 0;
  ctx.options.dotOnPenDown = (h[2] & 0x80) != 0;
  ctx.options.outputFormat = kFormats[(h[3] & 0x0F) % kFormats.size()];
  ctx.options.extraRotation = (h[3] & 0x10) ? 90 : 0;
  ctx.transform.extraRotation = ctx.options.extraRotation;
  ctx.transform.mirrorX = ctx.transform.defaultMirrorX = ctx.options.mirrorX = (h[3] & 0x20) != 0;
  ctx.options.scaleX = ctx.options.scaleY = (h[3] & 0x40) ? 0.5f : 1.0f;
  // The smallest CCRF plotter: a roll of at most 50 m is still a small raster.
  ctx.options.resolutionX = ctx.options.resolutionY = 10;
}

void run_writer(state::RunContext& ctx) {
  // Written and read back already.
  if (ctx.options.outputFormat == core::OutputFormat::PCI) return;
  app::write_output(ctx, app::format_info(ctx.options.outputFormat));
}

// The first segment that differs, for the crash report.
void report_difference(const pci_readback::Result& back) {
  std::fprintf(stderr, "PCI read-back differs: %s\n", back.stop.c_str());
  for (std::size_t i = 0; i < std::max(back.meant.size(), back.readBack.size()); ++i) {
    const pci_readback::Segment none{};
    const auto& m = i < back.meant.size() ? back.meant[i] : none;
    const auto& b = i < back.readBack.size() ? back.readBack[i] : none;
    if (m == b) continue;
    std::fprintf(stderr, "segment %zu of %zu/%zu: meant pen %d (%lld,%lld)-(%lld,%lld), read back pen %d (%lld,%lld)-(%lld,%lld)\n",
                 i, back.meant.size(), back.readBack.size(), m.pen, static_cast<long long>(m.x1),
                 static_cast<long long>(m.y1), static_cast<long long>(m.x2), static_cast<long long>(m.y2), b.pen,
                 static_cast<long long>(b.x1), static_cast<long long>(b.y1), static_cast<long long>(b.x2),
                 static_cast<long long>(b.y2));
    return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::run_one_input(data, size, kHeader, configure, [](state::RunContext& ctx) {
    // Fewer records than a run allows keep each input fast; the limit's own path is covered.
    ctx.vectors.set_record_limit(kRecordLimit);
    if (!ctx.vectors.create("")) return;
    decoder::scan_plot_file(ctx);
    if (!ctx.vectors.flush()) return;
    const auto& d = ctx.drawnExtents;
    if (d.xmax == d.xmin && d.ymax == d.ymin) return;
    // Moves are written in parts of at most 32767 steps: a drawing kilometres wide makes a
    // stream of many megabytes, too slow to read back for every input.
    const bool small = static_cast<std::int64_t>(d.xmax) - d.xmin <= kReadBackReach &&
                       static_cast<std::int64_t>(d.ymax) - d.ymin <= kReadBackReach;
    const auto back = small ? pci_readback::round_trip(ctx) : std::nullopt;
    // A drawing that reaches beyond the reader's 32-bit positions is not compared.
    if (back && back->reach <= 2147483647 && (!back->stop.empty() || back->readBack != back->meant)) {
      report_difference(*back);
      std::abort();
    }
    if (ctx.output.open_truncate("/dev/null")) run_writer(ctx);
  });
}
