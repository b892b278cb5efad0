#include "render/page_count.h"

#include "render/plot_device.h"

namespace render {
namespace {

// A device that only counts the pages it is handed.
class PageCounter final : public PlotDevice {
 public:
  void page(const Page& /*page*/) override { ++pages; }
  std::string_view routine() const override { return "EXTRCT"; }
  std::int32_t pages = 0;
};

}  // namespace

std::int32_t page_count(const PlotRecords& records) {
  PageCounter counter;
  EXTRCT(records, counter);
  return counter.pages;
}

}  // namespace render
