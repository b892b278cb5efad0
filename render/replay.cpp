#include "render/replay.h"

#include <algorithm>

#include "core/fatal_stop.h"
#include "record/vector_file.h"
#include "record/vector_record.h"

namespace render {

namespace {

constexpr std::string_view kPageRoutine = "EXTRCT";

// One record as its call.
void play(const record::VectorRecord& r, Drawing& d) {
  namespace code = record::code;
  if (r.code == code::kDraw) {
    d.draw(r.x, r.y);
  } else if (r.code == code::kMove) {
    d.move(r.x, r.y);
  } else if (r.code >= code::kPenBase && r.code <= code::kPenBase + 16) {
    d.pen(r.code - code::kPenBase);
  } else if (r.code > code::kAddressBase) {
    d.marker(Marker{.address = r.code - code::kAddressBase});
  } else {
    d.stray(r.x, r.y);
  }
}

// The extents of the page being collected and the number of its first record.
struct PageCollector {
  std::int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::int32_t firstRecord = 1;
  std::int32_t pages = 0;

  PageWindow until(std::int32_t last) const {
    return PageWindow{.ymax = ymax, .xmax = xmax, .ymin = ymin, .xmin = xmin, .lastRecord = last,
                      .firstRecord = firstRecord};
  }
  void clear() { xmin = xmax = ymin = ymax = 0; }
};

// Counts a page that has something drawn and hands it to the device.
void EXTRC2(const PlotRecords& records, PlotDevice& device, PageCollector& pc, PageWindow window) {
  if (window.xmin == 0 && window.ymin == 0 && window.xmax == 0 && window.ymax == 0) return;
  window.page = ++pc.pages;
  device.page(Page(records, window));
}

// The page-finding pass's own reading: draws widen the page, a new plot ends it. Each
// record is one call, so the calls count the records.
class PageFinder final : public Drawing {
 public:
  PageFinder(const PlotRecords& records, PlotDevice& device) : records_(records), device_(device) {}
  void pen(std::int32_t) override { ++number_; }
  void move(std::int32_t, std::int32_t) override { ++number_; }
  void stray(std::int32_t, std::int32_t) override { ++number_; }
  void draw(std::int32_t x, std::int32_t y) override {
    ++number_;
    pc_.xmin = std::min(pc_.xmin, x), pc_.xmax = std::max(pc_.xmax, x);
    pc_.ymin = std::min(pc_.ymin, y), pc_.ymax = std::max(pc_.ymax, y);
  }
  void marker(Marker m) override {
    ++number_;
    if (!m.new_plot()) return;
    EXTRC2(records_, device_, pc_, pc_.until(number_ - 1));
    pc_.clear();
    pc_.firstRecord = number_;
    device_.seeking();
  }
  void last_page() { EXTRC2(records_, device_, pc_, pc_.until(records_.document().records)); }

 private:
  const PlotRecords& records_;
  PlotDevice& device_;
  PageCollector pc_;
  std::int32_t number_ = 0;
};

}  // namespace

void PlotRecords::replay(std::int32_t first, std::int32_t last, Drawing& drawing, std::string_view routine) const {
  first = std::max(first, 1);
  // The first label drawn within the records: one written after record first - 1 or later.
  auto label = std::lower_bound(labels_.begin(), labels_.end(), first - 1,
                                [](const record::Label& l, std::int32_t n) { return l.afterRecord < n; });
  record::VectorRecord r;
  // Counted wide so that a last record of 2^31 - 1 ends the loop.
  for (std::int64_t n = first; n <= last; ++n) {
    for (; label != labels_.end() && label->afterRecord < n; ++label) drawing.label(*label);
    if (!vectors_.read(static_cast<std::int32_t>(n), r)) core::fail(console_, "Read error temporary data file", routine);
    play(r, drawing);
  }
  if (last >= document_.records)
    for (; label != labels_.end(); ++label) drawing.label(*label);
}

void Page::replay(Drawing& drawing, std::string_view routine) const {
  records_.replay(window_.firstRecord, window_.lastRecord, drawing, routine);
}

void replay_file(const PlotRecords& records, PlotDevice& device) {
  const Document& doc = records.document();
  device.begin(doc);
  // The whole file as one page, so that a device that needs two passes can replay it again.
  const auto& d = doc.drawn;
  device.page(Page(records, PageWindow{.page = 1, .ymax = d.ymax, .xmax = d.xmax, .ymin = d.ymin, .xmin = d.xmin,
                                       .lastRecord = doc.records, .firstRecord = 1}));
  device.finish();
}

void EXTRCT(const PlotRecords& records, PlotDevice& device) {
  const Document& doc = records.document();
  device.begin(doc);
  if (doc.plots == 1 || records.merge_plots()) {
    PageCollector pc;
    const auto& d = doc.drawn;
    pc.xmin = d.xmin, pc.xmax = d.xmax, pc.ymin = d.ymin, pc.ymax = d.ymax;
    EXTRC2(records, device, pc, pc.until(doc.records));
  } else {
    device.seeking();
    PageFinder finder(records, device);
    records.replay(1, doc.records, finder, kPageRoutine);
    // A last plot without an end marker is a page too; after a marker the rest is empty.
    finder.last_page();
  }
  device.finish();
}

}  // namespace render
