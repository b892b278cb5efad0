#include "page_out/page_device.h"

#include "core/console.h"
#include "layout/sheet.h"
#include "vector_out/byte_sink.h"

namespace page_out {

namespace {

constexpr std::string_view kPageFinder = "EXTRCT";

}  // namespace

void report(core::Console& console, const std::vector<std::string>& lines) {
  for (const auto& line : lines) console.new_line(line);
}

layout::DrawingPage placed_page(const render::OutputContext& out, const render::PageWindow& window) {
  const auto placed = layout::drawing_page(out.options, window);
  report(out.console, placed.report);
  return placed.page;
}

layout::DrawingPage placed_sheet(const render::OutputContext& out, const render::PageWindow& window) {
  const auto placed = layout::sheet_page(out.options, window);
  report(out.console, placed.report);
  return placed.page;
}

void end_page(const render::OutputContext& out, std::string_view routine) {
  vector_out::ByteSink(out.output, out.console, routine).flush();
}

void FileDevice::begin(const render::Document& document) {
  if (!has_header()) return;
  vector_out::ByteSink sink(out_.output, out_.console, kPageFinder);
  header(sink, document);
  // A header that cannot be written stops here, not in the writer of the first page.
  sink.flush();
}

void FileDevice::finish() {
  vector_out::ByteSink sink(out_.output, out_.console, kPageFinder);
  trailer(sink);
  // The run closes the output without asking; a write that fails at the last buffer must
  // still be reported.
  sink.close();
}

}  // namespace page_out
