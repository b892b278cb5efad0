// PDF: one vector page a page of the page-finding pass, written directly: each page's content
// stream is made as the records are read and deflated on the way out, so the drawing is never
// held in memory. Coordinates are integers in 1/100 mm. Title, creator and creation date go
// into the document information; with SOURCE_DATE_EPOCH the file is the same on every run.
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/rounding.h"
#include "core/run_options.h"
#include "layout/drawing_page.h"
#include "page_out/deflate_stream.h"
#include "page_out/devices.h"
#include "page_out/document_info.h"
#include "page_out/drawing_pens.h"
#include "page_out/page_device.h"
#include "page_out/page_limits.h"
#include "page_out/polylines.h"
#include "vector_out/byte_sink.h"
#include "vector_out/number_text.h"

namespace page_out {

namespace {

constexpr const char* kRoutine = "CCPDF";
// Objects 1 to 3 are the catalogue, the page tree and the document information; each page has
// its page object, its content stream and the stream's length after them.
constexpr std::int32_t kFirstPageObject = 4;

// A PDF literal string of printable ASCII: parentheses and backslashes escaped, other bytes
// in octal.
std::string literal(std::string_view text) {
  std::string out = "(";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte > 0x7E) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      out += octal;
    } else {
      out += c;
    }
  }
  return out + ")";
}

// The text of one content stream, made in a buffer that is deflated whenever it fills.
class ContentStream final : public PolylineSink {
 public:
  ContentStream(DeflateStream& deflate, const core::RunOptions& options) : deflate_(deflate), options_(options) {}

  void text(std::string_view t) {
    if (used_ + t.size() > sizeof buffer_) drain();
    for (const char c : t) buffer_[used_++] = static_cast<std::uint8_t>(c);
  }
  void pen(std::int32_t outputPen) override {
    if (outputPen == pen_) return;
    pen_ = outputPen;
    const Rgb c = pen_colour(outputPen);
    text(short_real(c.r, 4) + " " + short_real(c.g, 4) + " " + short_real(c.b, 4) + " RG " +
         short_real(pen_width(options_, outputPen) * kUnitsPerPoint, 4) + " w\n");
  }
  void start(double x, double y) override { point(x, y, 'm'); }
  void to(double x, double y) override { point(x, y, 'l'); }
  void end() override { text("S\n"); }
  std::uint64_t finish() {
    drain();
    return deflate_.finish();
  }

 private:
  void point(double x, double y, char op) {
    if (used_ + 2 * vector_out::kDecimalRoom + 4 > sizeof buffer_) drain();
    used_ += vector_out::put_decimal(hundredths(x), buffer_ + used_);
    buffer_[used_++] = ' ';
    used_ += vector_out::put_decimal(hundredths(y), buffer_ + used_);
    buffer_[used_++] = ' ';
    buffer_[used_++] = static_cast<std::uint8_t>(op);
    buffer_[used_++] = '\n';
  }
  void drain() {
    deflate_.write(std::span<const std::uint8_t>(buffer_, used_));
    used_ = 0;
  }

  DeflateStream& deflate_;
  const core::RunOptions& options_;
  std::int32_t pen_ = -1;
  std::uint8_t buffer_[64 * 1024];
  std::size_t used_ = 0;
};

class PdfDevice final : public render::PlotDevice {
 public:
  explicit PdfDevice(const render::OutputContext& out)
      : out_(out), sink_(out.output, out.console, kRoutine),
        deflate_([this](std::span<const std::uint8_t> bytes) { write(bytes); }) {}

  std::string_view routine() const override { return kRoutine; }

  void page(const render::Page& p) override {
    const layout::DrawingPage g = placed_page(out_, p.window());
    check_page_fits(out_, kRoutine, "PDF", p.window(), g, kLargestDrawingPoints);
    const std::int32_t object = kFirstPageObject + 3 * pages_;
    ++pages_;
    begin_object(object);
    text("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + short_real(g.width, 4) + " " + short_real(g.height, 4) +
         "] /Resources << >> /Contents " + std::to_string(object + 1) + " 0 R >>\nendobj\n");
    begin_object(object + 1);
    text("<< /Length " + std::to_string(object + 2) + " 0 R /Filter /FlateDecode >>\nstream\n");
    ContentStream content(deflate_, out_.options);
    // Units of 1/100 mm; round caps and joins.
    const auto scale = short_real(1.0 / kUnitsPerPoint, 10);
    content.text(scale + " 0 0 " + scale + " 0 0 cm 1 J 1 j\n");
    walk_page(p, kRoutine, out_.options, g, content);
    const auto length = content.finish();
    text("\nendstream\nendobj\n");
    begin_object(object + 2);
    text(std::to_string(length) + "\nendobj\n");
    sink_.flush();
  }

  // Header and trailer are written, and the output closed, in the name of this writer.
  void begin(const render::Document&) override {
    header();
    sink_.flush();
  }
  void finish() override {
    trailer();
    sink_.close();
  }

 private:
  void header() {
    // The second line marks the file as binary for programs that guess.
    text("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    begin_object(1);
    text("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    const auto when = document_time();
    char date[32];
    std::strftime(date, sizeof date, when.fixed ? "D:%Y%m%d%H%M%SZ" : "D:%Y%m%d%H%M%S", &when.calendar);
    begin_object(3);
    text("<< /Title " + literal(title_text(out_.options.inputFileName)) +
         " /Creator (TAVO v1.00b 10 Dec 1995) /CreationDate (" + date + ") >>\nendobj\n");
  }

  void trailer() {
    begin_object(2);
    text("<< /Type /Pages /Count " + std::to_string(pages_) + " /Kids [");
    for (std::int32_t k = 0; k < pages_; ++k) text((k ? " " : "") + std::to_string(kFirstPageObject + 3 * k) + " 0 R");
    text("] >>\nendobj\n");
    const auto xref = written_;
    const auto objects = static_cast<std::int32_t>(offsets_.size());
    text("xref\n0 " + std::to_string(objects + 1) + "\n0000000000 65535 f \n");
    for (const auto offset : offsets_) {
      char entry[24];
      std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
      text(entry);
    }
    text("trailer\n<< /Size " + std::to_string(objects + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n");
  }

  void begin_object(std::int32_t number) {
    const auto index = static_cast<std::size_t>(number - 1);
    if (offsets_.size() <= index) offsets_.resize(index + 1, 0);
    offsets_[index] = written_;
    text(std::to_string(number) + " 0 obj\n");
  }
  void text(std::string_view t) {
    sink_.write(t);
    written_ += t.size();
  }
  void write(std::span<const std::uint8_t> bytes) {
    sink_.write(bytes);
    written_ += bytes.size();
  }

  render::OutputContext out_;
  vector_out::ByteSink sink_;
  DeflateStream deflate_;
  std::vector<std::uint64_t> offsets_;  // of objects 1, 2, ...
  std::uint64_t written_ = 0;
  std::int32_t pages_ = 0;
};

}  // namespace

std::unique_ptr<render::PlotDevice> pdf_device(const render::DeviceRequest& request) {
  return std::make_unique<PdfDevice>(request.out);
}

}  // namespace page_out
