#include "page_out/page_count.h"

#include "page_out/page_writer.h"
#include "page_out/render_pass.h"

namespace page_out {
namespace {

// A writer that only counts what it is handed.
class PageCounter final : public PageWriter {
 public:
  void page(const PageWindow& /*page*/) override { ++pages; }
  void finish() override {}
  std::int32_t pages = 0;
};

}  // namespace

std::int32_t page_count(vector_out::OutputContext& ctx) {
  PageCounter counter;
  EXTRCT(ctx, counter);
  return counter.pages;
}

}  // namespace page_out
