// Runs of the page-finding pass and the page devices on records written straight into a
// vector file, and a decoder of this program's PCL raster rows back into a bitmap.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/output_formats.h"
#include "core/fatal_stop.h"
#include "render/output_context.h"
#include "render/plot_device.h"
#include "render/replay.h"
#include "state/run_context.h"
#include "tests/vector_out/writer_fixture.h"

namespace support {

// A run with true-size scaling of one plotter step per dot.
inline void one_step_per_dot(state::RunContext& ctx, std::int32_t dpi) {
  ctx.options.scaleGiven = true;
  ctx.options.stepsPerInch = dpi;
}

inline std::string esc(const std::string& text) { return "\x1b" + text; }

// A run of the device of one page format.
class PageRun : public WriterRun {
 public:
  explicit PageRun(core::OutputFormat format, int plots = 1) {
    ctx.options.outputFormat = format;
    ctx.counters.plots = plots;
  }
  // The run's records as the replay reads them; it is told of `records` records (all of them
  // unless given).
  render::PlotRecords plot_records(std::optional<std::int32_t> records = std::nullopt) {
    return render::PlotRecords(ctx.vectors, ctx.console,
                               {.drawn = ctx.drawnExtents, .records = records.value_or(count),
                                .plots = ctx.counters.plots},
                               ctx.options.mergePlots);
  }
  // `play` with the run's records and the device of its format, as the run sequence makes it.
  std::optional<std::string> with_device(const std::function<void(const render::PlotRecords&, render::PlotDevice&)>& play,
                                         std::optional<std::int32_t> records = std::nullopt) {
    return run([&](std::int32_t) {
      const auto& info = app::format_info(ctx.options.outputFormat);
      const render::OutputContext context{.options = ctx.options, .console = ctx.console, .output = ctx.output,
                                          .format = info};
      const auto device = info.device({.out = context, .protocol = ctx.protocol, .controller = ctx.controller});
      play(plot_records(records), *device);
    });
  }
  // The whole page-finding pass over every record.
  std::optional<std::string> extract(std::optional<std::int32_t> records = std::nullopt) {
    return with_device([](const render::PlotRecords& r, render::PlotDevice& d) { render::EXTRCT(r, d); }, records);
  }
  // The device on one page alone, without the document around it.
  std::optional<std::string> page(const render::PageWindow& window) {
    return with_device([&](const render::PlotRecords& r, render::PlotDevice& d) { d.page(render::Page(r, window)); });
  }
  // The same for extents as given and records 1 to count.
  std::optional<std::string> page(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax) {
    return page({.page = 1, .ymax = ymax, .xmax = xmax, .ymin = ymin, .xmin = xmin, .lastRecord = count,
                 .firstRecord = 1});
  }
};

// A bitmap of rows of bytes, 1 bits are black dots.
struct Bitmap {
  std::int32_t width = 0;  // dots, from ESC *r#S
  int announcements = 0;   // method announcements (ESC *b#m)
  std::vector<std::vector<std::uint8_t>> rows;
  bool dot(std::size_t row, std::size_t column) const {
    if (row >= rows.size() || column / 8 >= rows[row].size()) return false;
    return (rows[row][column / 8] & (0x80u >> (column % 8))) != 0;
  }
  std::size_t ink() const {
    std::size_t n = 0;
    for (const auto& r : rows)
      for (const auto b : r) n += static_cast<std::size_t>(__builtin_popcount(b));
    return n;
  }
};

// Decodes one transferred row of a method against the seed row.
inline std::vector<std::uint8_t> decode_row(int method, const std::string& data, const std::vector<std::uint8_t>& seed) {
  std::vector<std::uint8_t> row;
  auto at = [&](std::size_t i) {
    if (i >= data.size()) throw std::runtime_error("row data ends inside a block");
    return static_cast<std::uint8_t>(data[i]);
  };
  std::size_t i = 0;
  switch (method) {
    case 0: row.assign(data.begin(), data.end()); break;
    case 1:
      for (; i < data.size(); i += 2) row.insert(row.end(), at(i) + 1u, at(i + 1));
      break;
    case 2:
      while (i < data.size()) {
        const std::uint8_t c = at(i++);
        if (c < 128) {
          for (int k = 0; k <= c; ++k) row.push_back(at(i++));
        } else if (c > 128) {
          row.insert(row.end(), 257u - c, at(i++));
        }
      }
      break;
    case 3: {
      row = seed;
      std::size_t pos = 0;
      while (i < data.size()) {
        const std::uint8_t c = at(i++);
        const std::size_t count = (c >> 5) + 1u;
        std::size_t offset = c & 31u;
        if (offset == 31) {
          std::uint8_t more = 0;
          do {
            more = at(i++);
            offset += more;
          } while (more == 255);
        }
        pos += offset;
        if (row.size() < pos + count) row.resize(pos + count, 0);
        for (std::size_t k = 0; k < count; ++k) row[pos + k] = at(i++);
        pos += count;
      }
      break;
    }
    default: throw std::runtime_error("unknown method");
  }
  return row;
}

// Reads the escape sequences this program writes into PCL pages; anything else is an error.
inline std::vector<Bitmap> decode_pcl(const std::string& pcl) {
  std::vector<Bitmap> pages;
  std::vector<std::uint8_t> seed;
  int method = 0;
  std::size_t i = 0;
  auto number = [&] {
    std::int64_t v = 0;
    const std::size_t start = i;
    while (i < pcl.size() && pcl[i] >= '0' && pcl[i] <= '9') v = v * 10 + (pcl[i++] - '0');
    if (i == start) throw std::runtime_error("number expected at " + std::to_string(i));
    return v;
  };
  auto starts = [&](const char* text) {
    const std::string t(text);
    if (pcl.compare(i, t.size(), t) != 0) return false;
    i += t.size();
    return true;
  };
  while (i < pcl.size()) {
    if (starts("\x0c")) continue;
    if (!starts("\x1b")) throw std::runtime_error("ESC expected at " + std::to_string(i));
    if (starts("E")) {
      seed.clear();
      method = 0;
    } else if (starts("*t")) {
      number();
      if (!starts("R")) throw std::runtime_error("*t#R");
      pages.emplace_back();
    } else if (starts("*r0A") || starts("*rB")) {
    } else if (starts("*r")) {
      const auto v = number();
      if (starts("S")) {
        pages.back().width = static_cast<std::int32_t>(v);
      } else if (!starts("T")) {
        throw std::runtime_error("*r#T");
      }
    } else if (starts("*b1Y")) {
      seed.clear();
      pages.back().rows.emplace_back();
    } else if (starts("*b")) {
      auto v = number();
      if (starts("m")) {
        ++pages.back().announcements;
        method = static_cast<int>(v);
        v = number();
      }
      if (!starts("W")) throw std::runtime_error("*b#W");
      const std::string data = pcl.substr(i, static_cast<std::size_t>(v));
      if (data.size() != static_cast<std::size_t>(v)) throw std::runtime_error("row data cut short");
      i += data.size();
      auto row = decode_row(method, data, seed);
      while (!row.empty() && row.back() == 0) row.pop_back();
      seed = decode_row(method, data, seed);
      pages.back().rows.push_back(row);
    } else {
      throw std::runtime_error("unknown escape at " + std::to_string(i));
    }
  }
  return pages;
}

}  // namespace support
