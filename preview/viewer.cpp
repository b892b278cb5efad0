// The viewer's writer: the screen opens when the render pass begins, the pages are collected
// as the render pass hands them over, and the viewer runs on them after the last one.
#include "preview/viewer.h"

#include <filesystem>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "core/run_options.h"
#include "platform/view_window.h"
#include "preview/view_canvas.h"
#include "preview/view_draw.h"
#include "preview/view_session.h"

namespace preview {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;

class ViewerWriter final : public page_out::PageWriter {
 public:
  explicit ViewerWriter(vector_out::OutputContext& ctx) : ctx_(ctx) {}

  void begin() override {
    const std::string name = std::filesystem::path(ctx_.options.inputFilePath).filename().string();
    screen_ = platform::open_view_screen(kWidth, kHeight, name);
    if (!screen_) {
      ctx_.console.begin_errors();
      ctx_.console.new_line("Screen preview not available");
      core::stop("EXTRCT");
    }
    screen_->set_title(name + " - reading pages...");
    // The window shows at once what it waits for while the render pass goes through the plot.
    Canvas waiting(screen_->width(), screen_->height());
    waiting.clear(ground_colour(false));
    waiting.text(16, 16, "Reading the plot...", 0x202020);
    screen_->present(waiting.picture());
  }
  void page(const page_out::PageWindow& p) override { pages_.push_back(p); }
  void finish() override {
    if (!screen_) return;
    ViewSession session(ctx_, *screen_, std::move(pages_));
    session.run();
    screen_.reset();
  }

 private:
  vector_out::OutputContext& ctx_;
  std::unique_ptr<platform::ViewScreen> screen_;
  std::vector<page_out::PageWindow> pages_;
};

}  // namespace

std::unique_ptr<page_out::PageWriter> viewer_pages(vector_out::OutputContext& ctx) {
  return std::make_unique<ViewerWriter>(ctx);
}

}  // namespace preview
