// PCI output read back: the drawing of a vector file written as PCI and decoded again by the
// input pass, beside the drawing that the writer means to send. Used by the fuzz target of
// the writers and by the read-back tests; header only, so that both can use it.
//
// The drawing meant is worked out from the records the way the PCI writer describes its
// output: segments clipped to the window, scaled and rounded per axis, each move split into
// equal parts whose rounding is not compensated. The drawing read back comes from the
// records the input pass writes for the PCI file. Both are lists of drawn segments with
// their pens, collinear pieces joined; equal lists mean that every number decoded to the
// value meant.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/fatal_stop.h"
#include "state/run_context.h"
#include "decoder/input_pass.h"
#include "geometry/clip.h"
#include "vector_out/pci_encoding.h"
#include "vector_out/pci_stream_plan.h"
#include "app/output_formats.h"
#include "app/run_sequence.h"
#include "core/rounding.h"
#include "fuzz/memory_file.h"
#include "vector_out/units.h"

namespace pci_readback {

struct Segment {
  std::int32_t pen = 0;
  std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const Segment&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Segment& s) {
    return out << "pen " << s.pen << " (" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
  }
};

// The direction of a non-zero vector in lowest terms.
inline std::pair<std::int64_t, std::int64_t> direction(std::int64_t dx, std::int64_t dy) {
  const std::int64_t g = std::gcd(dx, dy);
  return {dx / g, dy / g};
}

// Consecutive segments of one pen that continue each other in the same direction become one.
inline std::vector<Segment> joined(const std::vector<Segment>& in) {
  std::vector<Segment> out;
  for (const auto& s : in) {
    if (!out.empty()) {
      auto& l = out.back();
      if (l.pen == s.pen && l.x2 == s.x1 && l.y2 == s.y1 &&
          direction(l.x2 - l.x1, l.y2 - l.y1) == direction(s.x2 - s.x1, s.y2 - s.y1)) {
        l.x2 = s.x2;
        l.y2 = s.y2;
        continue;
      }
    }
    out.push_back(s);
  }
  return out;
}

inline std::vector<record::VectorRecord> records_of(state::RunContext& ctx) {
  std::vector<record::VectorRecord> records;
  for (std::int32_t i = 1; i <= ctx.counters.records; ++i) {
    record::VectorRecord r;
    if (!ctx.vectors.read(i, r)) break;
    records.push_back(r);
  }
  return records;
}

// The drawn segments of a vector file as a reader of the records draws them.
inline std::vector<Segment> drawn(const std::vector<record::VectorRecord>& records) {
  std::vector<Segment> out;
  std::int64_t x = 0, y = 0;
  std::int32_t pen = 0;
  for (const auto& r : records) {
    if (r.code >= record::code::kPenBase && r.code <= record::code::kPenBase + 16) {
      pen = r.code - record::code::kPenBase;
    } else if (r.code == record::code::kDraw || r.code == record::code::kMove) {
      if (r.code == record::code::kDraw && (r.x != x || r.y != y)) out.push_back({pen, x, y, r.x, r.y});
      x = r.x;
      y = r.y;
    }
  }
  return joined(out);
}

// The drawing the PCI writer means to send for the records, in the coordinates of the stream
// (the window's lower left corner at the stream's origin).
// `reach` becomes the largest distance of the stream's pen from its origin: the reader keeps
// positions in 32 bits, so a drawing that reaches further cannot be read back.
inline std::vector<Segment> meant(const std::vector<record::VectorRecord>& records, const record::Extents& w,
                                  const core::RunOptions& o, const vector_out::PciStreamPlan& plan,
                                  std::int64_t& reach) {
  using vector_out::offset;
  std::vector<Segment> out;
  std::int64_t ox = 0, oy = 0;  // the pen of the stream
  std::int64_t rx = 0, ry = 0;  // the point of the last record read back: a search address
                                // moves the pen without a record
  bool down = false;
  std::int32_t pen = core::output_pen(o, 1);
  auto move = [&](std::int64_t dy, std::int64_t dx) {
    if (dx == 0 && dy == 0) return;
    const std::int64_t parts = vector_out::delta_parts(dx, dy, plan.radix, plan.bias);
    const std::int64_t ex = parts == 1 ? dx : core::nearest_steps(static_cast<double>(dx) / static_cast<double>(parts));
    const std::int64_t ey = parts == 1 ? dy : core::nearest_steps(static_cast<double>(dy) / static_cast<double>(parts));
    if (ex == 0 && ey == 0) return;
    for (std::int64_t i = 0; i < parts; ++i) {
      ox += ex;
      oy += ey;
      reach = std::max({reach, ox < 0 ? -ox : ox, oy < 0 ? -oy : oy});
      if (down && (ox != rx || oy != ry)) out.push_back({pen, rx, ry, ox, oy});
      rx = ox;
      ry = oy;
    }
  };
  auto inside = [&](std::int32_t x, std::int32_t y) {
    return geometry::MODE(w.xmax, w.xmin, x) == 0 && geometry::MODE(w.ymax, w.ymin, y) == 0;
  };
  auto origin_move = [&] {
    if (inside(0, 0)) move(core::nearest_steps(offset(0, w.ymin) * o.scaleY), core::nearest_steps(offset(0, w.xmin) * o.scaleX));
  };
  origin_move();
  std::int32_t px = 0, py = 0, lx = w.xmin, ly = w.ymin;
  std::int32_t state = 0;  // 0 unset, 2 down, 3 up
  std::int32_t lastAddress = 1;
  for (const auto& r : records) {
    if (r.code >= record::code::kPenBase && r.code <= record::code::kPenBase + 16) {
      pen = core::output_pen(o, r.code - record::code::kPenBase);
      down = false;
      state = 0;
    } else if (r.code == record::code::kAddressBase + 1) {
      state = 0;
    } else if (r.code > record::code::kAddressBase + 1) {
      const std::int32_t a = r.code - record::code::kAddressBase;
      if (a == lastAddress) continue;
      lastAddress = a;
      ox = oy = 0;
      down = false;
      origin_move();
      px = py = 0;
      lx = w.xmin;
      ly = w.ymin;
      state = 0;
    } else if (r.code == record::code::kDraw || r.code == record::code::kMove) {
      const auto c = geometry::CLIP(px, py, r.x, r.y, w.xmin, w.ymin, w.xmax, w.ymax);
      if (c.inside || c.visible) {
        if (!inside(px, py)) {
          if (state != 3) down = false;
          move(core::nearest_steps(offset(c.y1, ly) * o.scaleY), core::nearest_steps(offset(c.x1, lx) * o.scaleX));
          if (state == 2) down = true;
        }
        lx = c.x2;
        ly = c.y2;
        if (r.code != state) {
          down = r.code == record::code::kDraw;
          state = r.code;
        }
        const std::int64_t dy = core::nearest_steps(offset(c.y2, c.y1) * o.scaleY);
        const std::int64_t dx = core::nearest_steps(offset(c.x2, c.x1) * o.scaleX);
        if (dx == 0 && dy == 0 && r.code == record::code::kDraw) {
          // A dot goes out one step and back.
          move(0, 1);
          move(0, -1);
        } else {
          move(dy, dx);
        }
      }
      px = r.x;
      py = r.y;
    }
  }
  return joined(out);
}

struct Result {
  std::vector<Segment> meant;
  std::vector<Segment> readBack;
  std::string stop;   // the stop line of the read-back run, empty when it ended normally
  std::string bytes;  // the PCI stream
  std::int64_t reach = 0;  // see meant()
};

// Writes the vector file of `ctx` (after its input pass) as PCI into memory and reads it back
// with the same link settings.
inline std::optional<Result> round_trip(state::RunContext& ctx) {
  const fuzz::MemoryFile stream({});
  const std::string outPath = stream.path();
  Result result;
  if (!stream.ok() || !ctx.output.open_truncate(outPath)) return std::nullopt;
  app::write_output(ctx, app::format_info(core::OutputFormat::PCI));
  const auto records = records_of(ctx);
  result.meant = meant(records, ctx.drawnExtents, ctx.options, vector_out::plan_pci_stream(ctx.protocol, ctx.controller),
                        result.reach);
  {
    core::Console console;
    state::RunContext back(console);
    back.protocol = ctx.protocol;
    if (back.plotFile.open(outPath) && back.vectors.create("")) {
      try {
        decoder::scan_plot_file(back);
        if (!back.vectors.flush()) result.stop = "flush";
      } catch (const core::FatalStop& stop) {
        result.stop = stop.stop_line() + " after: " + console.text();
      }
      result.readBack = drawn(records_of(back));
    } else {
      result.stop = "cannot read back";
    }
  }
  const auto size = ::lseek(stream.fd(), 0, SEEK_END);
  if (size > 0 && size < (1 << 20)) {
    result.bytes.resize(static_cast<std::size_t>(size));
    if (::pread(stream.fd(), result.bytes.data(), result.bytes.size(), 0) != size) result.bytes.clear();
  }
  return result;
}

}  // namespace pci_readback
