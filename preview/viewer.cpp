// The viewer (/FMT=VIEW) as a device: a resizable window that draws the pages sharp at its own
// size. The window opens when the replay begins, the pages are kept as the page-finding pass
// hands them over, and the viewer runs on them after the last one.
#include <filesystem>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "core/run_options.h"
#include "platform/view_window.h"
#include "preview/devices.h"
#include "preview/view_canvas.h"
#include "preview/view_draw.h"
#include "preview/view_session.h"

namespace preview {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;

class ViewerDevice final : public render::PlotDevice {
 public:
  explicit ViewerDevice(const render::DeviceRequest& request) : ctx_(request) {}

  void begin(const render::Document& document) override {
    ctx_.document = document;
    const std::string name = std::filesystem::path(ctx_.options.inputFilePath).filename().string();
    screen_ = platform::open_view_screen(kWidth, kHeight, name);
    if (!screen_) {
      ctx_.console.begin_errors();
      ctx_.console.new_line("Screen preview not available");
      core::stop("EXTRCT");
    }
    screen_->set_title(name + " - reading pages...");
    // The window shows at once what it waits for while the page-finding pass goes through the
    // plot.
    Canvas waiting(screen_->width(), screen_->height());
    waiting.clear(ground_colour(false));
    waiting.text(16, 16, "Reading the plot...", 0x202020);
    screen_->present(waiting.picture());
  }
  // A page is its window and the records it is replayed from, which last until finish.
  void page(const render::Page& p) override { pages_.push_back(p); }
  void finish() override {
    if (!screen_) return;
    ViewSession session(ctx_, *screen_, std::move(pages_));
    session.run();
    screen_.reset();
  }
  std::string_view routine() const override { return "VIEW"; }

 private:
  PreviewContext ctx_;
  std::unique_ptr<platform::ViewScreen> screen_;
  std::vector<render::Page> pages_;
};

}  // namespace

std::unique_ptr<render::PlotDevice> viewer_device(const render::DeviceRequest& request) {
  return std::make_unique<ViewerDevice>(request);
}

}  // namespace preview
