// The page writer of the screen formats that are not devices yet (preview/): what the
// page-finding pass hands pages to through PageWriterDevice. The page and raster formats
// of this folder are devices (page_out/devices.h).
#pragma once

#include <memory>
#include <string_view>

#include "page_out/page_window.h"
#include "render/plot_device.h"
#include "vector_out/output_context.h"

namespace page_out {

class PageWriter {
 public:
  virtual ~PageWriter() = default;
  // Entering the screen.
  virtual void begin() {}
  // The page-finding pass goes on to look for the next page (the screen says so).
  virtual void seeking() {}
  // The window of a page with something drawn; the writer reads its records itself.
  virtual void page(const PageWindow& page) = 0;
  // Leaving the screen.
  virtual void finish() = 0;
};

// The writer of a format for one run.
using PageWriterFactory = std::unique_ptr<PageWriter> (*)(vector_out::OutputContext& ctx);

// A page writer as a device of the page-finding pass: it hears of the pages' windows only.
class PageWriterDevice final : public render::PlotDevice {
 public:
  explicit PageWriterDevice(PageWriter& writer) : writer_(writer) {}
  void begin(const render::Document&) override { writer_.begin(); }
  void seeking() override { writer_.seeking(); }
  void page(const render::Page& page) override { writer_.page(page.window()); }
  void finish() override { writer_.finish(); }
  std::string_view routine() const override { return "EXTRCT"; }

 private:
  PageWriter& writer_;
};

}  // namespace page_out
