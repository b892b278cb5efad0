// A run context for the preview: records in a fresh vector file, the screen in memory, input
// from a script, the console in memory. The test runs in its own folder, where saved views go.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/output_formats.h"
#include "core/console.h"
#include "core/fatal_stop.h"
#include "preview/preview.h"
#include "render/output_context.h"
#include "render/replay.h"
#include "state/run_context.h"
#include "record/vector_record.h"
#include "tests/support/record_builders.h"
#include "tests/support/temp_dir.h"

namespace support {

class PreviewRun {
 public:
  PreviewRun() : previous_(std::filesystem::current_path()) {
    run.vectors.create("");
    std::filesystem::current_path(dir.path());
    ::setenv("TAVO_SCREEN", "memory", 1);
    ::unsetenv("TAVO_MOUSE");
    ::unsetenv("TAVO_CAPTURE");
  }
  ~PreviewRun() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  PreviewRun(const PreviewRun&) = delete;
  PreviewRun& operator=(const PreviewRun&) = delete;

  PreviewRun& records(const std::vector<Rec>& recs) {
    for (const auto& r : recs) run.vectors.write(++count, record::VectorRecord{r.x, r.y, r.code});
    return *this;
  }

  // Enters the screen with the script as input; nullopt, or the stop line.
  std::optional<std::string> open(const std::string& script, core::OutputFormat format = core::OutputFormat::SCRN,
                                  bool mouse = true) {
    write_file(dir / "events.txt", script);
    ::setenv("TAVO_EVENTS", (dir / "events.txt").c_str(), 1);
    if (mouse) ::unsetenv("TAVO_MOUSE");
    else ::setenv("TAVO_MOUSE", "none", 1);
    run.options.outputFormat = format;
    return guarded([&] { preview::enter_screen(ctx); });
  }

  render::PageWindow page(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax) const {
    return {.page = 1, .ymax = ymax, .xmax = xmax, .ymin = ymin, .xmin = xmin, .lastRecord = count, .firstRecord = 1};
  }
  // The page of the window as the page-finding pass hands it to a device.
  render::Page page_of(const render::PageWindow& window) const { return {plot, window}; }
  std::vector<render::Page> pages_of(const std::vector<render::PageWindow>& windows) const {
    std::vector<render::Page> pages;
    for (const auto& w : windows) pages.push_back(page_of(w));
    return pages;
  }

  // Shows the page until the script leaves it; nullopt, or the stop line.
  std::optional<std::string> show(const render::PageWindow& p) {
    return guarded([&] { preview::CCVGA(ctx, page_of(p)); });
  }

  platform::GraphicsScreen& screen() { return *ctx.screen.device; }
  int pixel(int column, int row) { return screen().pixels().pixel(column, row); }
  // Pixels of a colour in a captured screen, or in the screen now.
  static int count_of(const std::vector<std::uint8_t>& indices, int colour) {
    int n = 0;
    for (const auto p : indices) n += p == colour;
    return n;
  }
  const std::vector<std::uint8_t>& capture(std::size_t i) { return screen().captures().at(i).indices; }

  // Console lines, without the empty line the fresh console starts with.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(console.text() + console.current_line());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    if (!out.empty() && out.front().empty()) out.erase(out.begin());
    return out;
  }

  core::Console console;
  state::RunContext run{console};
  // What the preview sees of the run: the row of its format, the output context, the records
  // and the screen.
  render::FormatRow formatRow = app::format_info(core::OutputFormat::SCRN);
  render::OutputContext output{.options = run.options, .console = console, .output = run.output, .format = formatRow};
  render::PlotRecords plot{run.vectors, console, {.drawn = run.drawnExtents}, false};
  preview::ScreenContext ctx{{.out = output, .protocol = run.protocol, .controller = run.controller}};
  TempDir dir;
  std::int32_t count = 0;

 private:
  template <typename F>
  std::optional<std::string> guarded(F&& f) {
    try {
      f();
    } catch (const core::FatalStop& stop) {
      return stop.stop_line();
    }
    return std::nullopt;
  }

  std::filesystem::path previous_;
};

// A script line: "<ms> <event>".
inline std::string at(int ms, const std::string& event) { return std::to_string(ms) + " " + event + "\n"; }

// A drag with the left button from one pixel to another, confirmed with a left click; the
// events start at `ms` and the next free time is returned in `ms` (so call it in a statement
// of its own, not inside an expression that also reads `ms`).
inline std::string drag(int& ms, int c0, int r0, int c1, int r1, const std::string& confirm = "left") {
  std::string s = at(ms, "move " + std::to_string(c0) + " " + std::to_string(r0)) + at(ms + 20, "press left") +
                  at(ms + 60, "move " + std::to_string(c1) + " " + std::to_string(r1)) + at(ms + 100, "release left") +
                  at(ms + 140, "press " + confirm) + at(ms + 180, "release " + confirm);
  ms += 1400;  // the confirmation waits one second
  return s;
}

}  // namespace support
