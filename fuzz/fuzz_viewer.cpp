// libFuzzer target over the viewer's input: the bytes are an input script (TAVO_EVENTS
// syntax) played on a small page of a few pens in a screen in memory. Every script must end
// normally: no zoom, pan, band, resize or page key may crash, hang or read outside a picture.
// Saves and captures are left out (they write files), and windows larger than 640 x 480.
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/output_formats.h"
#include "platform/keyboard.h"
#include "platform/view_window.h"
#include "preview/view_session.h"
#include "render/output_context.h"
#include "render/replay.h"
#include "state/run_context.h"

namespace {

bool harmless(const platform::ScriptEvent& e) {
  using K = platform::ScriptEvent::Kind;
  if (e.kind == K::Capture) return false;
  if (e.kind == K::Key && (e.a == 's' || e.a == 'S' || e.a == platform::kF1)) return false;
  if (e.kind == K::Resize && (e.a > 640 || e.b > 480)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  const auto parsed = platform::parse_script(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<platform::ScriptEvent> events;
  for (const auto& e : parsed.events)
    if (harmless(e)) events.push_back(e);

  core::Console console(sink, false);
  state::RunContext run(console);
  if (!run.vectors.create("")) return 0;
  const record::VectorRecord records[] = {
      {0, 0, record::code::kPenBase + 1}, {0, 0, record::code::kMove},    {4000, 3000, record::code::kDraw},
      {0, 0, record::code::kPenBase + 2}, {-2147483647, 5, record::code::kDraw},
      {2147483647, -2147483647, record::code::kDraw}, {0, 0, record::code::kAddressBase + 2},
      {100, 100, record::code::kDraw}, {0, 0, record::code::kPenBase + 9}, {100, 100, record::code::kDraw}};
  std::int32_t n = 0;
  for (const auto& r : records) run.vectors.write(++n, r);
  run.counters.records = n;
  const render::FormatRow row = app::format_info(core::OutputFormat::VIEW);
  const render::OutputContext out{.options = run.options, .console = console, .output = run.output, .format = row};
  const preview::PreviewContext ctx({.out = out, .protocol = run.protocol, .controller = run.controller});
  const render::PlotRecords plot(run.vectors, console, {.drawn = run.drawnExtents, .records = n}, false);
  const std::vector<render::Page> pages{
      {plot, {.page = 1, .ymax = 3000, .xmax = 4000, .ymin = 0, .xmin = 0, .lastRecord = n, .firstRecord = 1}},
      {plot, {.page = 2, .ymax = 7, .xmax = 7, .ymin = 7, .xmin = 7, .lastRecord = 3, .firstRecord = 1}}};
  platform::ViewScreen screen(nullptr, 320, 240, events, true);
  preview::ViewSession session(ctx, screen, pages);
  session.run();
  return 0;
}
