/*
 * Turns absolute plotter coordinates into the relative deltas of a PCI stream. The lambdas share x
 * and y, the pen position as tracked here: go_to updates it with each delta, write after each
 * text. Both outlive a plot, so each plot ends with a pen-up move back to 0,0, where the next one
 * starts.
 */
#include "tests/support/labelled_plot.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/support/symbol_builder.h"

namespace support {

PciFile labelled_plot(const LabelledPlot& spec) {
  PciFile file(Framing{});
  // The pen as the controller moves it; a symbol string advances it by 15/16 of its cell a
  // character.
  long long x = 0, y = 0;
  const long long advance = spec.textCell * 15 / 16;
  // Long ways go in pieces that three radix digits hold.
  auto go_to = [&](Message& m, long long tx, long long ty) {
    constexpr long long kPiece = 200000;
    // 450000 steps give 450000 / 200000 + 1 = 3 pieces of 150000; a way of zero still sends one
    // delta.
    const long long pieces = std::max(std::llabs(tx - x), std::llabs(ty - y)) / kPiece + 1;
    const long long x0 = x, y0 = y;
    for (long long k = 1; k <= pieces; ++k) {
      // Reckoned from the start of the way, so rounding does not add up and the last piece ends
      // exactly on the target.
      const long long nx = x0 + (tx - x0) * k / pieces, ny = y0 + (ty - y0) * k / pieces;
      m.delta(nx - x, ny - y);
      x = nx, y = ny;
    }
  };
  auto move_to = [&](Message& m, long long tx, long long ty) { go_to(m.pen_up(), tx, ty); };
  auto draw_to = [&](Message& m, long long tx, long long ty) { go_to(m.pen_down(), tx, ty); };
  auto write = [&](Message& m, const std::string& text) {
    symbol_string(m, text);
    // By default the 18 characters of the drawing number, 254 steps each, take x from 1016 to
    // 5588; the move to the sheet line relies on this to go back 4572.
    x += static_cast<long long>(text.size()) * advance;
  };
  for (int plot = 1; plot <= spec.plots; ++plot) {
    Message frame;
    frame.search_address(plot).pen_select(1);
    if (spec.multiplier > 1) frame.scaling(spec.multiplier);
    move_to(frame, 0, 0);
    draw_to(frame, spec.width, 0);
    draw_to(frame, spec.width, spec.height);
    draw_to(frame, 0, spec.height);
    draw_to(frame, 0, 0);
    frame.pen_up();
    file.message(frame);

    const long long margin = spec.width / 16;
    Message number;
    number.pen_select(2);
    controller_scaling(number, spec.textCell, 0);
    move_to(number, margin, margin);
    write(number, kDrawingNumber);
    file.message(number);

    Message sheet;
    sheet.pen_select(3);
    move_to(sheet, margin, margin + 2 * spec.textCell);
    write(sheet, "SHEET " + std::to_string(plot) + " OF " + std::to_string(spec.plots));
    file.message(sheet);

    Message diagonal;
    diagonal.pen_select(4);
    move_to(diagonal, 0, 0);
    draw_to(diagonal, spec.width, spec.height);
    diagonal.pen_up();
    move_to(diagonal, 0, 0);
    diagonal.end_of_plot();
    file.message(diagonal);
  }
  return file;
}

}  // namespace support
