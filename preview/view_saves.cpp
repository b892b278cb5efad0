// The viewer's saves: the view as a PNG picture and as a PCI plot, and each page as it is
// left for TAVO_CAPTURE.
#include <cstdio>
#include <filesystem>

#include "core/rounding.h"
#include "platform/files.h"
#include "preview/view_session.h"
#include "record/extents.h"

namespace preview {
namespace {

constexpr int kMaxShots = 999;

std::string three_digits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

}  // namespace

void ViewSession::leave_page() {
  if (screen_.capture_folder().empty()) return;
  finish_drawing();
  present();
  const auto file = std::filesystem::path(screen_.capture_folder()) /
                    ("page-" + std::to_string(pages_[current_].window().page) + ".png");
  if (!write_png(file, shown_)) std::fprintf(stderr, "TAVO_CAPTURE: cannot write %s\n", file.string().c_str());
}

void ViewSession::save_png() {
  finish_drawing();
  present();
  for (int n = 1; n <= kMaxShots; ++n) {
    const std::string name = "view-" + three_digits(n) + ".png";
    std::error_code ignored;
    if (std::filesystem::exists(name, ignored)) continue;
    // The picture without the status line and the legend: the drawing as the window shows it.
    tell(write_png(name, drawn_) ? "Saved " + name : "Write error " + name);
    return;
  }
  tell("No free name view-001.png to view-999.png");
}

void ViewSession::save_pci() {
  ++pciShots_;
  if (pciShots_ > kMaxShots) {
    tell("Beyond the limit of 999 shots");
    return;
  }
  const std::string name = "SCREEN." + three_digits(pciShots_);
  std::error_code ignored;
  std::filesystem::remove(name, ignored);
  if (!ctx_.output.open_truncate(name)) {
    tell("Open error file " + name);
    return;
  }
  const PlotBox v = visible(view_, area());
  const record::Extents window{.xmin = core::nearest_steps(v.xmin), .xmax = core::nearest_steps(v.xmax),
                                 .ymin = core::nearest_steps(v.ymin), .ymax = core::nearest_steps(v.ymax)};
  bool failed = false;
  const bool written = save_view_pci(ctx_, window, pages_[current_], [&] { failed = true; });
  // A file cut off by a write error would read as a complete but wrong view.
  if (!written) std::filesystem::remove(name, ignored);
  // The name as it is on disk, in the folder the run started in.
  tell(written && !failed ? "Saved " + name : "Write error output file");
}

}  // namespace preview
