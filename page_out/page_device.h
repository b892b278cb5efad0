// What the page devices share: the report lines of the page geometry printed, the flush at
// the end of a page, and the device that writes its pages into the run's output file between
// a header and a trailer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "layout/drawing_page.h"
#include "render/output_context.h"
#include "render/plot_device.h"

namespace core {
class Console;
}
namespace vector_out {
class ByteSink;
}

namespace page_out {

// Prints the lines of a page's report, each on a line of its own.
void report(core::Console& console, const std::vector<std::string>& lines);

// The drawing page of the window (PostScript at /PAPER=FIT), its report printed.
layout::DrawingPage placed_page(const render::OutputContext& out, const render::PageWindow& window);
// The page of PDF, SVG and PNG on its sheet, turned and centred (or of the drawing's size at
// /PAPER=FIT), its report printed.
layout::DrawingPage placed_sheet(const render::OutputContext& out, const render::PageWindow& window);

// Empties the output buffer at the end of a page so that a failed write is reported by the
// writer of that page.
void end_page(const render::OutputContext& out, std::string_view routine);

// A format that writes pages into the output file: header and trailer are written, and the
// output closed, in the name of the page-finding pass.
class FileDevice : public render::PlotDevice {
 public:
  explicit FileDevice(const render::OutputContext& out) : out_(out) {}
  void begin(const render::Document& document) override;
  void finish() override;

 protected:
  // Bytes before the first page and after the last one; none unless the format has them.
  virtual bool has_header() const { return false; }
  virtual void header(vector_out::ByteSink& /*sink*/, const render::Document& /*document*/) {}
  virtual void trailer(vector_out::ByteSink& /*sink*/) {}

  render::OutputContext out_;
};

// A format whose pages are each written by one routine, the one named in its stop lines.
class RoutineDevice : public FileDevice {
 public:
  using Write = void (*)(const render::OutputContext& out, const render::Page& page);
  RoutineDevice(const render::OutputContext& out, Write write, std::string_view routine)
      : FileDevice(out), write_(write), routine_(routine) {}
  void page(const render::Page& p) override { write_(out_, p); }
  std::string_view routine() const override { return routine_; }

 private:
  Write write_;
  std::string_view routine_;
};

}  // namespace page_out
