// The one place that reads the vector records and knows their codes: the replay of records
// into a drawing, the whole file into a vector device, and the page-finding pass (EXTRCT)
// that cuts the file into pages for the page, raster and screen devices.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "render/plot_device.h"

namespace core {
class Console;
}
namespace record {
class VectorFile;
}

namespace render {

// The vector file after the input pass, and what the page-finding pass needs of the run.
class PlotRecords {
 public:
  PlotRecords(record::VectorFile& vectors, core::Console& console, const Document& document, bool mergePlots,
              std::span<const record::Label> labels = {})
      : vectors_(vectors), console_(console), document_(document), merge_(mergePlots), labels_(labels) {}

  const Document& document() const { return document_; }
  bool merge_plots() const { return merge_; }
  // Records first to last (1-based, inclusive) into `drawing`, each label before the first
  // record after it (a label after the last record of the file comes at its end).
  void replay(std::int32_t first, std::int32_t last, Drawing& drawing, std::string_view routine) const;

 private:
  record::VectorFile& vectors_;
  core::Console& console_;
  Document document_;
  bool merge_;
  std::span<const record::Label> labels_;
};

// Every record of the file into the device as one page (the window of the whole drawing),
// then finish: the vector formats, which keep the plots apart with their own break commands.
void replay_file(const PlotRecords& records, PlotDevice& device);

// The page-finding pass: one page for the whole file when it holds one plot or the plots are
// merged, otherwise one page a plot; pages without anything drawn are left out.
void EXTRCT(const PlotRecords& records, PlotDevice& device);

}  // namespace render
