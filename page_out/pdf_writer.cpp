// PDF: one vector page a page of the render pass, drawn by cairo's PDF surface, which
// compresses the content streams. Title, creator and creation date go into the document
// information; with SOURCE_DATE_EPOCH the file is the same byte for byte on every run.
#include <cairo-pdf.h>

#include <ctime>

#include "core/run_options.h"
#include "page_out/cairo_drawing.h"
#include "page_out/page_writers.h"
#include "page_out/render_pass.h"
#include "vector_out/byte_sink.h"

namespace page_out {

namespace {

constexpr const char* kRoutine = "CCPDF";

class PdfWriter final : public PageWriter {
 public:
  explicit PdfWriter(vector_out::OutputContext& ctx) : ctx_(ctx) {}

  void begin() override {
    surface_.reset(cairo_pdf_surface_create_for_stream(write_to_output, &ctx_.output, 595.0, 842.0));
    check_cairo(ctx_, cairo_surface_status(surface_.get()), kRoutine);
    cairo_pdf_surface_restrict_to_version(surface_.get(), CAIRO_PDF_VERSION_1_5);
    const auto title = title_text(ctx_.options.inputFileName);
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "TAVO v1.00b 10 Dec 1995");
    const auto when = document_time();
    char date[32];
    std::strftime(date, sizeof date, when.fixed ? "%Y-%m-%dT%H:%M:%SZ" : "%Y-%m-%dT%H:%M:%S", &when.calendar);
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATE_DATE, date);
    cr_.reset(cairo_create(surface_.get()));
  }

  void page(const PageWindow& p) override {
    const DrawingPage geometry = drawing_page(ctx_, p);
    cairo_pdf_surface_set_size(surface_.get(), geometry.width, geometry.height);
    draw_page(ctx_, kRoutine, p, geometry, cr_.get());
    cairo_show_page(cr_.get());
    end_of_output();
  }

  void finish() override {
    cr_.reset();
    cairo_surface_finish(surface_.get());
    end_of_output();
    check_cairo(ctx_, cairo_surface_status(surface_.get()), kRoutine);
    vector_out::ByteSink(ctx_.output, ctx_.console, kRoutine).close();
  }

 private:
  // A write that failed inside cairo is reported here, in the name of this writer.
  void end_of_output() {
    if (!ctx_.output.ok()) vector_out::ByteSink(ctx_.output, ctx_.console, kRoutine).flush();
  }

  vector_out::OutputContext& ctx_;
  CairoSurface surface_;
  Cairo cr_;
};

}  // namespace

std::unique_ptr<PageWriter> pdf_pages(vector_out::OutputContext& ctx) { return std::make_unique<PdfWriter>(ctx); }

}  // namespace page_out
