// What the render pass hands pages to: one object per run of a page, raster or screen format.
// The render pass calls begin once, seeking before it looks for each further page, page for
// every page with something drawn, and finish once after the last page.
#pragma once

#include <memory>

#include "page_out/page_window.h"
#include "vector_out/output_context.h"

namespace vector_out {
class ByteSink;
}

namespace page_out {

class PageWriter {
 public:
  virtual ~PageWriter() = default;
  // The file header, or entering the screen.
  virtual void begin() {}
  // The render pass goes on to look for the next page (the screen says so).
  virtual void seeking() {}
  virtual void page(const PageWindow& page) = 0;
  // The file trailer and the end of the output, or leaving the screen.
  virtual void finish() = 0;
};

// The writer of a format for one run; each format's writer file defines its own.
using PageWriterFactory = std::unique_ptr<PageWriter> (*)(vector_out::OutputContext& ctx);

// The writer of a format that writes pages into the output file: header and trailer are
// written, and the output closed, in the name of the render pass.
class FilePageWriter : public PageWriter {
 public:
  explicit FilePageWriter(vector_out::OutputContext& ctx) : ctx_(ctx) {}
  void begin() override;
  void finish() override;

 protected:
  // Bytes before the first page and after the last one; none unless the format has them.
  virtual void header(vector_out::ByteSink& /*sink*/) {}
  virtual bool has_header() const { return false; }
  virtual void trailer(vector_out::ByteSink& /*sink*/) {}

  vector_out::OutputContext& ctx_;
};

// A format whose pages are written by one routine and that has no header or trailer.
template <void (*Write)(vector_out::OutputContext&, const PageWindow&)>
class RoutinePageWriter final : public FilePageWriter {
 public:
  using FilePageWriter::FilePageWriter;
  void page(const PageWindow& p) override { Write(ctx_, p); }
};

template <void (*Write)(vector_out::OutputContext&, const PageWindow&)>
std::unique_ptr<PageWriter> routine_pages(vector_out::OutputContext& ctx) {
  return std::make_unique<RoutinePageWriter<Write>>(ctx);
}

}  // namespace page_out
