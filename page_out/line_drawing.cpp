// The pen dot and the line of the band: dots are set straight into the buffer from a table of
// the dot's shape, and a sloped line's row step is worked out once for every slope.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "core/rounding.h"
#include "page_out/band.h"

namespace page_out {

namespace {

// Rings 2 to 9 of the dot pattern: dots per ring, then row and column offsets.
constexpr std::array<std::int8_t, 10> kRingDots{0, 1, 3, 5, 6, 6, 8, 8, 12, 12};
constexpr std::array<std::array<std::int8_t, 12>, 10> kRingRows{{
    {}, {},
    {0, -1, -1},
    {1, 1, 1, 0, -1},
    {1, 0, -1, -2, -2, -2},
    {-1, 0, 1, 2, 2, 2},
    {1, 0, -1, -2, -3, -3, -3, -2},
    {-1, 0, 1, 2, 3, 3, 3, 2},
    {2, 1, 0, -1, -2, -3, -3, -4, -4, -4, -3, -2},
    {-3, -1, 0, 1, 2, 3, 3, 4, 4, 4, 3, 3},
}};
constexpr std::array<std::array<std::int8_t, 12>, 10> kRingColumns{{
    {}, {},
    {1, 1, 0},
    {1, 0, -1, -1, -1},
    {2, 2, 2, 1, 0, -1},
    {-2, -2, -2, -1, 0, 1},
    {3, 3, 3, 2, 1, 0, -1, -2},
    {-3, -3, -3, -2, -1, 0, 1, 2},
    {3, 4, 4, 4, 3, 3, 2, 1, 0, -1, -2, -3},
    {-3, -4, -4, -4, -3, -3, -2, -1, 0, 1, 2, 3},
}};

// Every dot of a pen of width w: the centre, then rings 2 to w.
struct DotShape {
  std::int32_t count = 0;
  std::array<std::int8_t, 64> rows{};
  std::array<std::int8_t, 64> columns{};
  std::int32_t reach = 0;  // the largest offset from the centre, rows or columns
};

constexpr std::array<DotShape, 10> make_shapes() {
  std::array<DotShape, 10> shapes{};
  for (std::size_t w = 1; w <= 9; ++w) {
    auto& s = shapes[w];
    s.count = 1;
    for (std::size_t ring = 2; ring <= w; ++ring) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(kRingDots[ring]); ++i) {
        s.rows[static_cast<std::size_t>(s.count)] = kRingRows[ring][i];
        s.columns[static_cast<std::size_t>(s.count)] = kRingColumns[ring][i];
        const std::int32_t r = kRingRows[ring][i], c = kRingColumns[ring][i];
        s.reach = std::max({s.reach, r, -r, c, -c});
        ++s.count;
      }
    }
  }
  return shapes;
}
constexpr auto kShapes = make_shapes();

std::int32_t sign(std::int64_t v) { return v < 0 ? -1 : 1; }

// Sets dots of one pen in a band buffer. A dot outside its row is dropped, never spilled into
// the next row, and so is a dot outside the buffer.
class DotWriter {
 public:
  DotWriter(std::span<std::uint8_t> bytes, std::int32_t w, std::int32_t B)
      : bytes_(bytes.data()), size_(static_cast<std::int64_t>(bytes.size())), B_(B),
        shape_(kShapes[static_cast<std::size_t>(std::clamp(w, 1, 9))]) {}

  void set(std::int64_t bandRow, std::int64_t column) const {
    const std::int64_t bit = column + Band::kLeftDots;
    if (bit < 0 || bit / 8 >= B_) return;
    const std::int64_t pos = (bandRow + Band::kTopRows) * B_ + bit / 8;
    if (pos <= 0 || pos >= size_) return;
    bytes_[pos] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
  }

  // The whole pen dot centred on the band row and column.
  void dot(std::int32_t bandRow, std::int32_t column) const {
    set(bandRow, column);
    for (std::int32_t i = 1; i < shape_.count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      set(static_cast<std::int64_t>(bandRow) + shape_.rows[k], static_cast<std::int64_t>(column) + shape_.columns[k]);
    }
  }

 private:
  std::uint8_t* bytes_;
  std::int64_t size_;
  std::int64_t B_;
  const DotShape& shape_;
};

}  // namespace

void Band::PIXREP(std::int32_t w, std::int32_t bandRow, std::int32_t column, std::int32_t B) {
  DotWriter(bytes_, w, B).dot(bandRow, column);
}

double Band::row_step(double slope) {
  const auto bits = std::bit_cast<std::uint64_t>(slope);
  auto& e = steps_[static_cast<std::size_t>((bits ^ (bits >> 23) ^ (bits >> 41)) & (steps_.size() - 1))];
  if (!e.used || std::bit_cast<std::uint64_t>(e.slope) != bits) {
    e = {.slope = slope, .step = std::abs(std::cos(std::atan(slope))), .used = true};
  }
  return e.step;
}

namespace {

// Nearest integer, halves away from zero, of a value well inside the 32-bit range.
inline std::int64_t nearest(double v) {
  auto t = static_cast<std::int64_t>(v);
  const double fraction = v - static_cast<double>(t);
  t += static_cast<std::int64_t>(fraction >= 0.5) - static_cast<std::int64_t>(fraction <= -0.5);
  return t;
}

// The dots of the line from (row0, column0) to (row1, column1), in the order the plotter's
// line routine steps them: along a row, from row to row for a step of one row, down a column,
// or in steps of one row along the steeper axis.
template <typename Dot>
void trace(std::int32_t column1, std::int32_t row1, std::int32_t column0, std::int32_t row0, double step,
           const Dot& dot) {
  const std::int64_t dr = static_cast<std::int64_t>(row1) - row0;
  const std::int64_t dc = static_cast<std::int64_t>(column1) - column0;
  if (dr == 0) {
    const std::int32_t s = sign(dc);
    for (std::int64_t c = column0;; c += s) {
      dot(row0, c);
      if (c == column1) break;
    }
    return;
  }
  if (dr == 1 || dr == -1) {
    const std::int32_t s = sign(dc);
    const std::int64_t half = (dc < 0 ? -dc : dc) / 2;
    for (std::int64_t i = 0; i <= half; ++i) dot(row0, column0 + s * i);
    const std::int64_t start = column0 + static_cast<std::int64_t>(std::floor(static_cast<double>(dc) / 2.0));
    for (std::int64_t c = start;; c += s) {
      dot(row1, c);
      if (c == column1) break;
    }
    return;
  }
  if (dc == 0) {
    const std::int32_t s = sign(dr);
    for (std::int64_t r = row0;; r += s) {
      dot(r, column0);
      if (r == row1) break;
    }
    return;
  }
  const double k = static_cast<double>(dc) / static_cast<double>(dr);
  double t = static_cast<double>(sign(dr)) * step;
  if (std::abs(t) < 0.00001) t = sign(dr);
  const double span = std::abs(static_cast<double>(dr));
  // The column offset (r - row0) * k has the sign of dc; rounding halves away from zero is
  // symmetric, so it is rounded as a magnitude.
  const double slope = std::abs(k);
  const std::int64_t s = dc < 0 ? -1 : 1;
  for (double r = row0; std::abs(r - row0) <= span; r += t) {
    const double along = std::abs(r - row0);
    const double offset = along * slope;
    auto c = static_cast<std::int64_t>(offset);
    c += static_cast<std::int64_t>(offset - static_cast<double>(c) >= 0.5);
    dot(nearest(r), static_cast<std::int64_t>(column0) + s * c);
  }
}

}  // namespace

void Band::RLINE(std::int32_t w, std::int32_t column1, std::int32_t row1, std::int32_t column0, std::int32_t row0,
                 std::int32_t bandStart, std::int32_t B) {
  const std::int64_t dr = static_cast<std::int64_t>(row1) - row0;
  const std::int64_t dc = static_cast<std::int64_t>(column1) - column0;
  const double step = dr > 1 || dr < -1 ? (dc != 0 ? row_step(static_cast<double>(dc) / static_cast<double>(dr)) : 0.0) : 0.0;
  const auto& shape = kShapes[static_cast<std::size_t>(std::clamp(w, 1, 9))];

  // A line whose dots, with one dot to spare on every side, all lie inside the buffer and
  // inside their rows is drawn without a test per dot; the others dot by dot.
  const std::int64_t B64 = B;
  const std::int64_t size = static_cast<std::int64_t>(bytes_.size());
  const std::int64_t reach = shape.reach + 1;
  const std::int64_t firstRow = std::min(row0, row1) - static_cast<std::int64_t>(bandStart) - reach + kTopRows;
  const std::int64_t lastRow = std::max(row0, row1) - static_cast<std::int64_t>(bandStart) + reach + kTopRows;
  const std::int64_t firstBit = std::min(column0, column1) - reach + kLeftDots;
  const std::int64_t lastBit = std::max(column0, column1) + reach + kLeftDots;
  const bool inside = B64 > 0 && firstRow >= 1 && (lastRow + 1) * B64 <= size && firstBit >= 0 && lastBit / 8 < B64;
  if (!inside) {
    const DotWriter pen(bytes_, w, B);
    trace(column1, row1, column0, row0, step, [&](std::int64_t row, std::int64_t column) {
      pen.dot(core::saturate_steps(row - bandStart), core::saturate_steps(column));
    });
    return;
  }
  std::uint8_t* const bytes = bytes_.data();
  const std::int64_t rowOffset = kTopRows - static_cast<std::int64_t>(bandStart);
  auto set = [bytes, B64, rowOffset](std::int64_t row, std::int64_t column) {
    const std::int64_t bit = column + kLeftDots;
    bytes[(row + rowOffset) * B64 + (bit >> 3)] |= static_cast<std::uint8_t>(0x80u >> (bit & 7));
  };
  if (shape.count == 1) {
    trace(column1, row1, column0, row0, step, set);
    return;
  }
  trace(column1, row1, column0, row0, step, [&](std::int64_t row, std::int64_t column) {
    for (std::int32_t i = 0; i < shape.count; ++i) {
      const auto j = static_cast<std::size_t>(i);
      set(row + shape.rows[j], column + shape.columns[j]);
    }
  });
}

}  // namespace page_out
