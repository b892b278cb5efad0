
#include "tests/support/symbol_builder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace support {
namespace {

void pair(Message& m, long long x, long long y, bool wide) {
  if (!wide) {
    m.delta_parameter(x, y);
    return;
  }
  // Each group keeps the sign of its part.
  auto high = [](long long v) { return v < 0 ? -(-v / 4096) : v / 4096; };
  auto low = [](long long v) { return v < 0 ? -(-v % 4096) : v % 4096; };
  m.delta_parameter(high(x), high(y));
  m.delta_parameter(low(x), low(y));
}

}  // namespace

void symbol_string(Message& m, std::string_view text, int bias) {
  m.value(5).value(static_cast<int>(text.size()));
  for (const char c : text) {
    const int v = static_cast<unsigned char>(c) - bias;
    if (v < 0) throw std::invalid_argument("symbol_string: byte below the bias");
    m.value(v);
  }
}

void controller_scaling(Message& m, long long dx, long long dy) {
  m.value(6);
  m.delta_parameter(dx, dy);
}

void circle(Message& m, int type, long long cx, long long cy) {
  m.value(12).value(type);
  pair(m, cx, cy, (type & 8) != 0);
}

void arc(Message& m, int type, long long cx, long long cy, long long ex, long long ey) {
  m.value(12).value(type);
  pair(m, cx, cy, (type & 8) != 0);
  pair(m, ex, ey, (type & 8) != 0);
}

void extended(Message& m, int code, std::initializer_list<int> params) {
  m.value(14).value(code);
  for (const int p : params) m.value(p);
}

void select_symbol_set(Message& m, int set) { extended(m, 8 + set); }

void define_symbol(Message& m, int row, int line, const std::vector<std::uint8_t>& strokes) {
  extended(m, 13, {row, line, static_cast<int>(strokes.size())});
  for (const auto b : strokes) m.value(b >> 4).value(b & 15);
}

void any_set_symbol(Message& m, int code) { extended(m, 15, {code / 16, code % 16}); }

void window(Message& m, int type, int boundary) { extended(m, 30, {type, boundary}); }

namespace {

// The sheet's drawing with its lower left corner at (ox, oy); the pen is at (x, y) before and
// after.
void draw_font_sheet(PciFile& file, long long ox, long long oy, long long& x, long long& y) {
  // Cells of 0.25 inch. The delta of CONTROLLER SYMBOL SCALING spans a 16-unit cell, so 271
  // gives symbols 254 steps high that advance 254; 108 gives labels of 101 steps.
  constexpr long long kCell = 508;
  constexpr int kColumns = 16;
  constexpr int kRows = 18;  // 288 codes
  constexpr long long kLabelAdvance = 101;
  constexpr long long kSymbolAdvance = 254;

  auto move_to = [&](Message& m, long long tx, long long ty) {
    m.pen_up().delta(ox + tx - x, oy + ty - y);
    x = ox + tx;
    y = oy + ty;
  };

  // The grid, top row first, one data message per cell: the code in small digits in the
  // lower left corner (pen 2), the symbol above it (pen 1).
  for (int code = 0; code < kRows * kColumns; ++code) {
    const long long left = (code % kColumns) * kCell;
    const long long bottom = (kRows - 1 - code / kColumns) * kCell + 1200;
    const std::string label = std::to_string(code);
    Message m;
    m.pen_select(2);
    controller_scaling(m, 108, 0);
    move_to(m, left + 20, bottom + 20);
    symbol_string(m, label);
    x += static_cast<long long>(label.size()) * kLabelAdvance;
    m.pen_select(1);
    controller_scaling(m, 271, 0);
    // Centred symbols are drawn about the middle of the cell and do not advance.
    if (code < 16) {
      move_to(m, left + kCell / 2, bottom + kCell / 2 + 40);
    } else {
      move_to(m, left + 130, bottom + 170);
    }
    any_set_symbol(m, code);
    if (code >= 16) x += kSymbolAdvance;
    file.message(m);
  }

  // Circles and arcs below the grid, pen 3: a full circle, a counter-clockwise and a
  // clockwise arc, and a dashed circle whose dashes stop at an exclusive window.
  Message curves;
  curves.pen_select(3);
  move_to(curves, 300, 600);
  circle(curves, 6, 300, 0);
  move_to(curves, 1400, 600);
  arc(curves, 3, 300, 0, 0, 300);
  move_to(curves, 2300, 600);
  arc(curves, 2, 300, 0, 0, -300);
  file.message(curves);

  Message demo;
  demo.pen_select(4).dash_pattern({-40, 20});
  move_to(demo, 3450, 500);
  window(demo, 1, 0);
  move_to(demo, 4350, 700);
  window(demo, 1, 1);
  move_to(demo, 3500, 600);
  circle(demo, 4, 400, 0);
  move_to(demo, 3300, 150);
  demo.pen_down().delta(1200, 0).delta(0, 900).delta(-1200, 0).delta(0, -900).pen_up();
  file.message(demo);
}

PciFile font_sheets(int across, int down) {
  Framing framing;
  framing.checksum = true;  // one sync 02h, EOM 03h, as samples/TAVO.CFG says
  PciFile file(framing);
  Message start;
  start.search_address(1);
  file.message(start);
  long long x = 0, y = 0;
  for (int row = 0; row < down; ++row) {
    for (int column = 0; column < across; ++column) {
      draw_font_sheet(file, column * kFontSheetWidth, row * kFontSheetHeight, x, y);
    }
  }
  Message finish;
  finish.end_of_plot();
  file.message(finish);
  return file;
}

}  // namespace

PciFile font_sheet_sample() { return font_sheets(1, 1); }

PciFile font_sheet_tiles(int across, int down) { return font_sheets(across, down); }

}  // namespace support
