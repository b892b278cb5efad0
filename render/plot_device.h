// The drawing interface every output format implements. The replay reads the vector records
// and calls a Drawing once per record, in record order; a PlotDevice also hears of the
// document and of its pages. No device ever sees a record code.
#pragma once

#include <cstdint>
#include <string_view>

#include "record/extents.h"
#include "record/label.h"
#include "render/page_window.h"

namespace render {

// A search-address marker of the plot data: address 1 starts the first plot, a higher one a
// further plot, 999 (and anything above it) is the END OF PLOT marker.
struct Marker {
  std::int32_t address = 0;
  // The marker ends the plot before it: every address but the first plot's.
  bool new_plot() const { return address > 1; }
  bool end_of_plot() const { return address >= 999; }
};

// The calls of the records, each record one call. Coordinates are transformed plotter steps;
// a draw starts at the end of the draw or move before it, a reader starts at (0, 0).
class Drawing {
 public:
  virtual ~Drawing() = default;
  // Pen select: plot pen 0 to 16, unmapped; the pen is up after it.
  virtual void pen(std::int32_t /*plotPen*/) {}
  virtual void move(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void draw(std::int32_t /*x*/, std::int32_t /*y*/) {}
  virtual void marker(Marker /*m*/) {}
  // A record of no kind the decoder writes: kept for the writers that always passed it on.
  virtual void stray(std::int32_t /*x*/, std::int32_t /*y*/) {}
  // The text of a symbol string, just before the records that draw it.
  virtual void label(const record::Label& /*label*/) {}
};

class PlotRecords;

// One page: its window and a replay of its records, which a device may run as often as it
// needs (the raster writers once per group of bands, the preview at every redraw) and into
// other drawings than itself (the preview saves a view as PCI).
class Page {
 public:
  Page(const PlotRecords& records, const PageWindow& window) : records_(records), window_(window) {}
  const PageWindow& window() const { return window_; }
  // The page's records into `drawing`; a record that cannot be read stops the run in the
  // name of `routine`.
  void replay(Drawing& drawing, std::string_view routine) const;

 private:
  const PlotRecords& records_;
  PageWindow window_;
};

// What the replay knows of the whole file before the first page.
struct Document {
  record::Extents drawn;      // transformed end points of the drawn segments
  std::int32_t records = 0;   // records in the vector file
  std::int32_t plots = 0;     // plots in the plot file
};

class PlotDevice : public Drawing {
 public:
  // Before anything else: the file header, or entering the screen.
  virtual void begin(const Document& /*document*/) {}
  // The page-finding pass goes on to look for the next page (the screen says so).
  virtual void seeking() {}
  // A page with something drawn. Unless a device draws its pages in its own way, the page is
  // replayed into the device between begin_page and end_page.
  virtual void page(const Page& page) {
    begin_page(page.window());
    page.replay(*this, routine());
    end_page(page.window());
  }
  virtual void begin_page(const PageWindow& /*window*/) {}
  virtual void end_page(const PageWindow& /*window*/) {}
  // After the last record or page: the trailer and the end of the output, or leaving the
  // screen.
  virtual void finish() {}
  // The routine named by the stop line of a record that cannot be read.
  virtual std::string_view routine() const = 0;
};

}  // namespace render
