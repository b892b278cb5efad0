// libFuzzer target over the whole input pass: the first bytes choose the link settings and
// switches, the rest is the plot file. Every input must end normally or with a FatalStop.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/fatal_stop.h"
#include "decoder/input_pass.h"
#include "state/run_context.h"

namespace {

constexpr std::size_t kHeader = 3;

void configure(state::RunContext& ctx, const std::uint8_t* h) {
  ctx.protocol.syncCount = (h[0] & 1) ? 2 : 1;
  ctx.protocol.checksumOn = (h[0] & 2) != 0;
  ctx.protocol.xonXoffOrDirect = (h[0] & 4) == 0;
  ctx.options.listOnly = (h[0] & 8) != 0;
  ctx.options.failBuffer = (h[0] & 16) != 0;
  ctx.options.ignoreRaster = (h[0] & 32) != 0;
  ctx.options.penUps = (h[0] & 64) != 0;
  ctx.options.noInit = (h[0] & 128) != 0;
  ctx.protocol.syncValue = static_cast<std::uint8_t>(h[1] & 0x7F);
  ctx.protocol.eomValue = static_cast<std::uint8_t>(h[2] & 0x1F);
  ctx.options.solidLines = (h[1] & 0x80) != 0;
  ctx.options.dotOnPenDown = (h[2] & 0x20) != 0;
  ctx.options.noWindow = (h[2] & 0x40) != 0;
  ctx.transform.extraRotation = (h[2] & 0x80) ? 90 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  static std::FILE* sink = std::fopen("/dev/null", "w");
  const int fd = ::memfd_create("plot", 0);
  if (fd < 0) return 0;
  const std::size_t body = size - kHeader;
  if (::write(fd, data + kHeader, body) != static_cast<ssize_t>(body)) {
    ::close(fd);
    return 0;
  }
  {
    core::Console console(sink, false);
    state::RunContext ctx(console);
    configure(ctx, data);
    if (ctx.plotFile.open("/proc/self/fd/" + std::to_string(fd)) && (ctx.options.listOnly || ctx.vectors.create(""))) {
      try {
        input::scan_plot_file(ctx);
      } catch (const core::FatalStop&) {
      }
    }
  }
  ::close(fd);
  return 0;
}
