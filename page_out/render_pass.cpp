
#include "page_out/render_pass.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "core/console.h"
#include "core/run_options.h"
#include "state/transform_settings.h"
#include "vector_out/byte_sink.h"
#include "vector_out/record_reader.h"

namespace page_out {

namespace {

constexpr const char* kRoutine = "EXTRCT";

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

// Counts a page that has something drawn and hands it to the writer.
void EXTRC2(PageWriter& writer, PageCollector& pc, PageWindow page) {
  if (page.xmin == 0 && page.ymin == 0 && page.xmax == 0 && page.ymax == 0) return;
  page.page = ++pc.pages;
  writer.page(page);
}

}  // namespace

DocumentTime document_time() {
  DocumentTime t;
  // SOURCE_DATE_EPOCH: seconds since 1970 in decimal digits, read in UTC; anything else is
  // not a date and leaves the clock.
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  const std::string_view digits = epoch == nullptr ? std::string_view{} : std::string_view(epoch);
  long long seconds = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
  const bool fixed = !digits.empty() && ec == std::errc() && end == digits.data() + digits.size() && seconds >= 0;
  const auto when = static_cast<std::time_t>(seconds);
  if (fixed && gmtime_r(&when, &t.calendar) != nullptr) {
    t.fixed = true;
  } else {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &t.calendar);
  }
  return t;
}

std::string creation_date() {
  const std::tm calendar = document_time().calendar;
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%y", &calendar);
  return text;
}

std::string title_text(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return core::visible_form(name);
}

void FilePageWriter::begin() {
  if (!has_header()) return;
  vector_out::ByteSink sink(ctx_.output, ctx_.console, kRoutine);
  header(sink);
  // A header that cannot be written stops here, not in the writer of the first page.
  sink.flush();
}

void FilePageWriter::finish() {
  vector_out::ByteSink sink(ctx_.output, ctx_.console, kRoutine);
  trailer(sink);
  // The run closes the output without asking; a write that fails at the last buffer must
  // still be reported.
  sink.close();
}

void EXTRCT(vector_out::OutputContext& ctx, PageWriter& writer) {
  writer.begin();
  PageCollector pc;
  if (ctx.plots == 1 || ctx.options.mergePlots) {
    const auto& d = ctx.drawnExtents;
    pc.xmin = d.xmin, pc.xmax = d.xmax, pc.ymin = d.ymin, pc.ymax = d.ymax;
    EXTRC2(writer, pc, pc.until(ctx.records));
  } else {
    writer.seeking();
    vector_out::RecordReader reader(ctx, kRoutine);
    record::VectorRecord r;
    // Counted wide so that a record count of 2^31 - 1 ends the loop.
    for (std::int64_t wide = 1; reader.next(r); ++wide) {
      const auto n = static_cast<std::int32_t>(wide);
      if (r.code == record::code::kDraw) {
        pc.xmin = std::min(pc.xmin, r.x), pc.xmax = std::max(pc.xmax, r.x);
        pc.ymin = std::min(pc.ymin, r.y), pc.ymax = std::max(pc.ymax, r.y);
      } else if (r.code > record::code::kAddressBase + 1) {
        EXTRC2(writer, pc, pc.until(n - 1));
        pc.clear();
        pc.firstRecord = n;
        writer.seeking();
      }
    }
    // A last plot without an end marker is a page too; after a marker the rest is empty.
    EXTRC2(writer, pc, pc.until(ctx.records));
  }
  writer.finish();
}

}  // namespace page_out
