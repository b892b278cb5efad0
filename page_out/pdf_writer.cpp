// PDF: a PDF/A-2b document, one vector page a page of the page-finding pass, written directly:
// each page's content stream is made as the records are read and deflated on the way out, so
// the drawing is never held in memory. Coordinates are integers in 1/100 mm. Each output pen
// draws in its own optional content group ("Pen 1", "Pen 2", ...), the text of symbol strings
// lies invisibly over their strokes, and the title is the plot file's own name. The metadata
// is in the document information and an XMP packet alike, with an sRGB output intent and a
// file identifier; with SOURCE_DATE_EPOCH the file is the same on every run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "archive/file_id.h"
#include "archive/pen_layers.h"
#include "archive/srgb_profile.h"
#include "archive/text_font.h"
#include "archive/xmp.h"
#include "core/run_options.h"
#include "layout/drawing_page.h"
#include "page_out/deflate_stream.h"
#include "page_out/devices.h"
#include "page_out/document_info.h"
#include "page_out/drawing_pens.h"
#include "page_out/label_place.h"
#include "page_out/page_device.h"
#include "page_out/page_limits.h"
#include "page_out/polylines.h"
#include "vector_out/byte_sink.h"
#include "vector_out/number_text.h"

namespace page_out {

namespace {

constexpr const char* kRoutine = "CCPDF";
constexpr const char* kCreator = "TAVO v1.00b 10 Dec 1995";
constexpr const char* kProducer = "tavo";
// The catalogue and the page tree; every other object is numbered as it is first needed.
constexpr std::int32_t kCatalogObject = 1;
constexpr std::int32_t kPagesObject = 2;
constexpr std::size_t kPens = 10;
// The largest page side of PDF/A in default user units; a larger page gets a user unit.
constexpr double kLargestSide = 14400.0;

std::size_t pen_slot(std::int32_t outputPen) { return static_cast<std::size_t>(outputPen) % kPens; }

// The text of one content stream, made in a buffer that is deflated whenever it fills. Each
// pen's drawing is marked as content of its layer; the text of a symbol string is set in the
// layer of the pen that draws it.
class ContentStream final : public PolylineSink {
 public:
  ContentStream(DeflateStream& deflate, const core::RunOptions& options, const layout::DrawingPage& geometry)
      : deflate_(deflate), options_(options), g_(geometry) {}

  void text(std::string_view t) {
    if (used_ + t.size() > sizeof buffer_) drain();
    if (t.size() > sizeof buffer_) {
      deflate_.write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(t.data()), t.size()));
      return;
    }
    for (const char c : t) buffer_[used_++] = static_cast<std::uint8_t>(c);
  }
  void pen(std::int32_t outputPen) override {
    if (outputPen == pen_) return;
    pen_ = outputPen;
    const Rgb c = pen_colour(outputPen);
    text(short_real(c.r, 4) + " " + short_real(c.g, 4) + " " + short_real(c.b, 4) + " RG " +
         short_real(pen_width(options_, outputPen) * kUnitsPerPoint, 4) + " w\n");
  }
  void start(double x, double y) override {
    enter_layer();
    point(hundredths(x), hundredths(y), 'm');
  }
  void to(double x, double y) override {
    // A path cut by a text object goes on from its last point.
    if (resume_) point(lastX_, lastY_, 'm');
    resume_ = false;
    point(hundredths(x), hundredths(y), 'l');
  }
  void end() override {
    if (!resume_) text("S\n");
    resume_ = false;
    pathOpen_ = false;
  }
  void label(const record::Label& l) override {
    if (!options_.labelsAsText) return;
    double matrix[6];
    if (!text_matrix(l, matrix)) return;
    // Text objects may not stand inside a path: the path is stroked so far and resumed. With
    // round caps and joins the strokes look the same.
    if (open_path()) {
      text("S\n");
      resume_ = true;
    }
    enter_layer();
    text(archive::invisible_text(l.text, matrix));
    hasText_ = true;
  }

  std::uint64_t finish() {
    if (layer_ >= 0) text("EMC\n");
    layer_ = -1;
    drain();
    return deflate_.finish();
  }
  // The pens whose layers the page uses, and whether it holds text.
  const std::array<bool, kPens>& layers() const { return layers_; }
  bool has_text() const { return hasText_; }

 private:
  bool open_path() const { return pathOpen_ && !resume_; }
  void enter_layer() {
    const auto pen = static_cast<std::int32_t>(pen_slot(pen_));
    if (pen == layer_) return;
    if (layer_ >= 0) text("EMC\n");
    layer_ = pen;
    layers_[static_cast<std::size_t>(pen)] = true;
    text("/OC /" + archive::layer_property(pen) + " BDC\n");
  }
  // Text space to the content's 1/100 mm: the string's direction on the page, one unit the
  // character height.
  bool text_matrix(const record::Label& l, double (&m)[6]) const {
    const auto placed = place_label(l, g_);
    if (!placed) return false;
    const double size = placed->size * kUnitsPerPoint;
    m[0] = size * placed->ex, m[1] = size * placed->ey, m[2] = -size * placed->ey, m[3] = size * placed->ex;
    m[4] = hundredths(placed->x);
    m[5] = hundredths(placed->y);
    return true;
  }
  void point(std::int32_t x, std::int32_t y, char op) {
    if (used_ + 2 * vector_out::kDecimalRoom + 4 > sizeof buffer_) drain();
    used_ += vector_out::put_decimal(x, buffer_ + used_);
    buffer_[used_++] = ' ';
    used_ += vector_out::put_decimal(y, buffer_ + used_);
    buffer_[used_++] = ' ';
    buffer_[used_++] = static_cast<std::uint8_t>(op);
    buffer_[used_++] = '\n';
    lastX_ = x, lastY_ = y;
    pathOpen_ = true;
  }
  void drain() {
    deflate_.write(std::span<const std::uint8_t>(buffer_, used_));
    used_ = 0;
  }

  DeflateStream& deflate_;
  const core::RunOptions& options_;
  const layout::DrawingPage& g_;
  std::int32_t pen_ = -1;
  std::int32_t layer_ = -1;  // the pen of the marked content under way
  std::array<bool, kPens> layers_{};
  bool hasText_ = false;
  bool pathOpen_ = false;  // a path is under way
  bool resume_ = false;    // the path was stroked for a text object and goes on at the last point
  std::int32_t lastX_ = 0, lastY_ = 0;
  std::uint8_t buffer_[64 * 1024];
  std::size_t used_ = 0;
};

archive::Moment document_moment() {
  const DocumentTime when = document_time();
  archive::Moment m;
  m.calendar = when.calendar;
  m.offsetSeconds = when.fixed ? 0 : when.calendar.tm_gmtoff;
  m.utc = m.offsetSeconds == 0;
  return m;
}

class PdfDevice final : public render::PlotDevice {
 public:
  explicit PdfDevice(const render::OutputContext& out)
      : out_(out), sink_(out.output, out.console, kRoutine),
        deflate_([this](std::span<const std::uint8_t> bytes) { write(bytes); }) {}

  std::string_view routine() const override { return kRoutine; }

  void page(const render::Page& p) override {
    const layout::DrawingPage g = placed_sheet(out_, p.window());
    check_page_fits(out_, kRoutine, "PDF", p.window(), g, kLargestDrawingPoints);
    const std::int32_t object = next_object();
    const std::int32_t contents = next_object(), length = next_object(), resources = next_object();
    kids_.push_back(object);
    // PDF/A pages are at most 14400 units a side; a larger page counts in larger units.
    const double unit = std::max(1.0, std::ceil(std::max(g.width, g.height) / kLargestSide));
    begin_object(object);
    text("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + short_real(g.width / unit, 4) + " " +
         short_real(g.height / unit, 4) + "]" + (unit > 1.0 ? " /UserUnit " + short_real(unit, 0) : "") +
         " /Resources " + std::to_string(resources) + " 0 R /Contents " + std::to_string(contents) + " 0 R >>\nendobj\n");
    begin_object(contents);
    text("<< /Length " + std::to_string(length) + " 0 R /Filter /FlateDecode >>\nstream\n");
    ContentStream content(deflate_, out_.options, g);
    // Units of 1/100 mm; round caps and joins.
    const auto scale = short_real(1.0 / (kUnitsPerPoint * unit), 10);
    content.text(scale + " 0 0 " + scale + " 0 0 cm 1 J 1 j\n");
    walk_page(p, kRoutine, out_.options, g, content);
    const auto bytes = content.finish();
    text("\nendstream\nendobj\n");
    begin_object(length);
    text(std::to_string(bytes) + "\nendobj\n");
    page_resources(resources, content);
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
    text("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    fields_ = archive::DocumentFields{.title = document_title(out_.options), .creator = kCreator,
                                      .producer = kProducer, .made = document_moment()};
    info_ = next_object();
    begin_object(info_);
    text(archive::info_dictionary(fields_) + "\nendobj\n");
    metadata_ = next_object();
    begin_object(metadata_);
    text(archive::stream_object(archive::xmp_packet(fields_), "/Type /Metadata /Subtype /XML") + "\nendobj\n");
    profile_ = next_object();
    begin_object(profile_);
    const auto icc = archive::srgb_profile();
    text(archive::stream_object(std::string_view(reinterpret_cast<const char*>(icc.data()), icc.size()), "/N 3") +
         "\nendobj\n");
  }

  // The page's layers and the text font, in an object written after the page's content.
  void page_resources(std::int32_t object, const ContentStream& content) {
    std::string properties;
    for (std::size_t pen = 0; pen < kPens; ++pen) {
      if (!content.layers()[pen]) continue;
      if (layers_[pen] == 0) layers_[pen] = next_object();
      properties += " /" + archive::layer_property(static_cast<std::int32_t>(pen)) + " " +
                    std::to_string(layers_[pen]) + " 0 R";
    }
    std::string resources = "<<";
    if (!properties.empty()) resources += " /Properties <<" + properties + " >>";
    if (content.has_text()) {
      if (font_ == 0) font_ = next_object();
      resources += " /Font << /T1 " + std::to_string(font_) + " 0 R >>";
    }
    begin_object(object);
    text(resources + " >>\nendobj\n");
  }

  void trailer() {
    std::vector<archive::PenLayer> layers;
    for (std::size_t pen = 0; pen < kPens; ++pen) {
      if (layers_[pen] == 0) continue;
      layers.push_back({.pen = static_cast<std::int32_t>(pen), .object = layers_[pen]});
      begin_object(layers_[pen]);
      text(archive::layer_group(static_cast<std::int32_t>(pen)) + "\nendobj\n");
    }
    if (font_ != 0) {
      const std::int32_t glyph = next_object(), unicode = next_object();
      begin_object(font_);
      text(archive::text_font_dictionary(glyph, unicode) + "\nendobj\n");
      begin_object(glyph);
      text(archive::stream_object(archive::glyph_procedure()) + "\nendobj\n");
      begin_object(unicode);
      text(archive::stream_object(archive::to_unicode_map()) + "\nendobj\n");
    }
    begin_object(kPagesObject);
    text("<< /Type /Pages /Count " + std::to_string(kids_.size()) + " /Kids [");
    for (std::size_t k = 0; k < kids_.size(); ++k) text((k ? " " : "") + std::to_string(kids_[k]) + " 0 R");
    text("] >>\nendobj\n");
    begin_object(kCatalogObject);
    const std::string condition = "(" + std::string(archive::kSrgbDescription) + ")";
    text("<< /Type /Catalog /Pages 2 0 R /Metadata " + std::to_string(metadata_) +
         " 0 R /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier " + condition +
         " /Info " + condition + " /RegistryName (http://www.color.org) /DestOutputProfile " +
         std::to_string(profile_) + " 0 R >>]" +
         (layers.empty() ? "" : " /OCProperties " + archive::layer_properties(layers)) + " >>\nendobj\n");

    const auto xref = written_;
    const auto objects = static_cast<std::int32_t>(offsets_.size());
    text("xref\n0 " + std::to_string(objects + 1) + "\n0000000000 65535 f \n");
    for (const auto offset : offsets_) {
      char entry[24];
      std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
      text(entry);
    }
    const std::string id = archive::file_id(crc_, written_, fields_.title + archive::pdf_date(fields_.made));
    text("trailer\n<< /Size " + std::to_string(objects + 1) + " /Root 1 0 R /Info " + std::to_string(info_) +
         " 0 R /ID [" + id + " " + id + "] >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
  }

  std::int32_t next_object() { return next_++; }
  void begin_object(std::int32_t number) {
    const auto index = static_cast<std::size_t>(number - 1);
    if (offsets_.size() <= index) offsets_.resize(index + 1, 0);
    offsets_[index] = written_;
    text(std::to_string(number) + " 0 obj\n");
  }
  void text(std::string_view t) {
    sink_.write(t);
    crc_ = archive::crc32(crc_, t.data(), t.size());
    written_ += t.size();
  }
  void write(std::span<const std::uint8_t> bytes) {
    sink_.write(bytes);
    crc_ = archive::crc32(crc_, bytes.data(), bytes.size());
    written_ += bytes.size();
  }

  render::OutputContext out_;
  vector_out::ByteSink sink_;
  DeflateStream deflate_;
  archive::DocumentFields fields_;
  std::vector<std::uint64_t> offsets_;  // of objects 1, 2, ...
  std::vector<std::int32_t> kids_;      // the page objects
  std::array<std::int32_t, kPens> layers_{};  // the group object of each pen, 0 until used
  std::int32_t next_ = kPagesObject + 1;
  std::int32_t info_ = 0, metadata_ = 0, profile_ = 0, font_ = 0;
  std::uint64_t written_ = 0;
  std::uint32_t crc_ = 0;
};

}  // namespace

std::unique_ptr<render::PlotDevice> pdf_device(const render::DeviceRequest& request) {
  return std::make_unique<PdfDevice>(request.out);
}

}  // namespace page_out
