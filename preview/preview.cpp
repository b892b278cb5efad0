// The screen device: entering and leaving the graphics screen around the page-finding pass,
// the colour map, the mode check, the palette, the mouse probe and the progress text.

#include "preview/preview.h"

#include <array>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "core/run_options.h"
#include "preview/devices.h"
#include "preview/zoom.h"

namespace preview {
namespace {

struct Level {
  int red, green, blue;  // 6-bit DAC levels
};

// Screen colours 0 to 8.
constexpr std::array<Level, 9> kPalette{{
    {0, 0, 0}, {42, 42, 42}, {42, 0, 0}, {0, 42, 0}, {0, 0, 42}, {0, 42, 42}, {42, 0, 42}, {42, 42, 0}, {28, 28, 28},
}};

constexpr int kProgressEntry = 1;
constexpr int kWarningEntry = 2;

}  // namespace

// Either ends with a 640 by 480 screen of the wanted colours open in ctx.screen, or stops the run.
void enter_screen(ScreenContext& ctx) {
  auto& s = ctx.screen;
  const auto format = ctx.options.outputFormat;
  const bool twoColours = format == core::OutputFormat::SCRNM;
  const int colours = twoColours ? 2 : 16;
  // Entries 0 to 8 map to themselves, 9 shares colour 8 and 10 takes colour 15.
  s.colourMap = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 15};

  s.device = platform::open_graphics(colours);
  if (s.device) {
    s.lastColumn = s.device->width() - 1;
    s.lastRow = s.device->height() - 1;
    s.textRows = s.device->text_rows();
  }
  if (!s.device || s.device->width() != 640 || s.device->height() != 480 || s.device->colours() != colours) {
    // The device is released before the messages are written to the console. The code after this
    // block uses s.device unchecked, so it relies on core::stop not returning.
    s.device.reset();
    ctx.console.begin_errors();
    ctx.console.new_line(twoColours ? "Graphics mode not 640*480*2" : "Graphics mode not 640*480*16");
    ctx.console.new_line("Screen preview not available");
    core::stop("EXTRCT");
  }

  auto& screen = s.device->pixels();
  if (!twoColours) {
    for (std::size_t i = 0; i < kPalette.size(); ++i)
      screen.set_palette(static_cast<int>(i), kPalette[i].red, kPalette[i].green, kPalette[i].blue);
  }
  // Must follow the loop above, which would otherwise set entries 0 and 1 back to black and grey.
  if (format == core::OutputFormat::SCRNI) {  // dark lines on a light grey ground
    screen.set_palette(0, 42, 42, 42);
    screen.set_palette(1, 0, 0, 0);
    screen.set_palette(15, 0, 0, 0);
  }

  // Without a mouse the preview still runs: the user is told that zooming is off, and the page
  // pass waits for a key.
  s.mousePresent = s.device->mouse_reset();
  if (s.mousePresent) {
    MCURS0(ctx);
  } else {
    warning_tone(ctx);
    show_message(ctx, kWarningEntry, "Mouse driver not installed, zooming disabled - press any key to continue...");
    s.device->read_key();
  }
}

// The cursor and the mouse are reset while the device still exists. A second call finds no device
// and does nothing.
void leave_screen(ScreenContext& ctx) {
  auto& s = ctx.screen;
  if (!s.device) return;
  s.device->hide_cursor();
  if (s.mousePresent) s.mousePresent = s.device->mouse_reset();
  s.device.reset();
}

void show_processing(ScreenContext& ctx) {
  if (ctx.screen.device) show_message(ctx, kProgressEntry, "Processing plot...");
}

namespace {

// Keeps one ScreenContext through all the calls of a run. begin has to come before page, since it
// stores the document and opens the screen that CCVGA is given; seeking shows nothing while no
// screen is open, and finish closes it.
class ScreenDevice final : public render::PlotDevice {
 public:
  explicit ScreenDevice(const render::DeviceRequest& request) : ctx_(request) {}
  void begin(const render::Document& document) override {
    ctx_.document = document;
    enter_screen(ctx_);
  }
  void seeking() override { show_processing(ctx_); }
  void page(const render::Page& p) override { CCVGA(ctx_, p); }
  void finish() override { leave_screen(ctx_); }
  std::string_view routine() const override { return "CCVGA"; }

 private:
  ScreenContext ctx_;
};

}  // namespace

std::unique_ptr<render::PlotDevice> screen_device(const render::DeviceRequest& request) {
  return std::make_unique<ScreenDevice>(request);
}

}  // namespace preview
