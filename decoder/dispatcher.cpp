// DATMSG reads one data message and hands each command character to its handler; the pen,
// plot boundary and scaling commands are decoded here.

#include "decoder/dispatcher.h"

#include <algorithm>

#include "core/fatal_stop.h"
#include "decoder/delta.h"
#include "decoder/pass_through.h"
#include "input/escape_sequence.h"
#include "input/framing.h"
#include "input/listing.h"
#include "input/numbers.h"
#include "input/text_fields.h"
#include "pipeline/line_output.h"
#include "pipeline/record_output.h"
#include "pipeline/transform.h"
#include "state/run_context.h"
#include "symbols/symbol_commands.h"

namespace decoder {
namespace {

constexpr std::int32_t kHighestPen = 16;
// Either address still gets its marker record, but it neither counts as a plot nor opens one.
constexpr std::int16_t kPlotlessAddress1 = 999;
constexpr std::int16_t kPlotlessAddress2 = 9999;

// The low 16 bits of a value, as the controller keeps addresses and record codes.
std::int16_t low16(std::int64_t value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); }

// Markers share the record stream with the vectors: the position is 0, 0 and the code alone
// carries the pen, the address or the end of the plot.
void write_marker(state::RunContext& ctx, std::int16_t code, std::string_view routine) {
  pipeline::write_record(ctx, record::VectorRecord{.x = 0, .y = 0, .code = code}, routine);
}

// A listing run prints the command and leaves the pen state and the output untouched.
void pen_down(state::RunContext& ctx) {
  if (ctx.options.listOnly) {
    input::listing_line(ctx, "PEN DOWN");
    return;
  }
  ctx.plot.penDown = true;
  // A dot: a drawn line from the last point, of zero length when the pen has not moved.
  if (ctx.plot.dots) pipeline::VECTOR(ctx, 2, ctx.plot.currentY, ctx.plot.currentX);
}

// No record is written for the lift itself; the flag makes the next DELTA pass code 3 instead of 2
// to VECTOR.
void pen_up(state::RunContext& ctx) {
  if (ctx.options.listOnly) {
    input::listing_line(ctx, "PEN UP");
    return;
  }
  ctx.plot.penDown = false;
}

// The start values of a new plot; controller settings and the symbol set stay.
void start_plot_state(state::RunContext& ctx) {
  ctx.symbols.reset();
  // Taken from a fresh CurveState, so the start value is kept in one place.
  ctx.curves.toleranceLevel = state::CurveState{}.toleranceLevel;
  ctx.transform.plotRotation = 0;
  // Mirroring goes back to the run's defaults, which need not be off.
  ctx.transform.mirrorX = ctx.transform.defaultMirrorX;
  ctx.transform.mirrorY = ctx.transform.defaultMirrorY;
  auto& p = ctx.plot;
  p.pen = 0;
  p.currentX = p.currentY = 0;
  p.lastX = p.lastY = 0;
  p.penDown = false;
  ctx.dash.count = 0;
  auto& w = ctx.window;
  w.active = false;
  w.xmin = w.ymin = w.xmax = w.ymax = 0;
}

// begin_errors() comes first so that the empty line and the message both go to the error stream.
// The empty line also clears the console's block, leaving only this message in last_block().
[[noreturn]] void unrecognised(state::RunContext& ctx, std::int32_t v) {
  auto& c = ctx.console;
  c.begin_errors();
  c.new_line();
  c.new_line("Command not recognized: " + input::DEZHX2(c, std::clamp(v, 0, 255)) + "h");
  input::POSMSG(ctx, ctx.message.position(), "*");
  core::stop("DATMSG");
}

// Values 0 to 15 are commands and 16 to 63 begin a delta, so DELTA is handed the character itself
// as part of its data. Handlers such as PNSLCT read their operands from the same message, which
// leaves the reader at the next command character when they return. Anything else ends the run.
void dispatch(state::RunContext& ctx, std::int32_t v) {
  const bool listing = ctx.options.listOnly;
  switch (v) {
    case 0:
      if (listing) input::listing_line(ctx, "NOP");
      return;
    case 1: SRCHAD(ctx); return;
    case 2: pen_down(ctx); return;
    case 3: pen_up(ctx); return;
    case 4: PNSLCT(ctx); return;
    case 5: symbols::SYMSTR(ctx); return;
    case 6: symbols::CSCALE(ctx); return;
    case 7: input::RADXDF(ctx); return;
    case 8: input::ESCSEQ(ctx); return;
    case 9: SCALNG(ctx); return;
    case 10: input::listing_line(ctx, "PAUSE"); return;  // the run never waits
    case 11: PSTHRU(ctx); return;
    case 12: symbols::CIRCLE(ctx); return;
    case 13: pipeline::DSHLIN(ctx); return;
    case 14: symbols::ECOMND(ctx); return;
    case 15: ENDOFP(ctx); return;
    default:
      if (v >= 16 && v <= 63) {
        DELTA(ctx, v);
        return;
      }
      unrecognised(ctx, v);
  }
}

}  // namespace

// The dot setting is copied from the options before each message is read, since pen_down() looks
// at the plot state and not at the options.
void DATMSG(state::RunContext& ctx) {
  ctx.plot.dots = ctx.options.dotOnPenDown;
  input::RDBUFF(ctx);
  decode_message(ctx);
}

// Works on a message that is already in place, and goes on until NXTCHR reports no further
// character.
void decode_message(state::RunContext& ctx) {
  std::int32_t v = 0;
  while (input::NXTCHR(ctx, v)) dispatch(ctx, v);
}

void PNSLCT(state::RunContext& ctx) {
  const bool listing = ctx.options.listOnly;
  // Noted before the pen number is read, for use in the remapping notice below.
  const auto at = ctx.message.position();
  if (listing) input::listing_line(ctx, "PEN SELECT");
  const auto p = input::next_value(ctx, "PNSLCT");
  auto& c = ctx.console;
  ctx.plot.pen = p;
  if (p > kHighestPen) {
    // A pen above 16 is fatal unless ignoreRaster is set; then pen 20, for example, is reported
    // and replaced by 16.
    if (!ctx.options.ignoreRaster) {
      c.begin_errors();
      c.new_line();
      c.new_line("PEN SELECT: Pen number exceeds 16");
      input::POSMSG(ctx, ctx.message.position(), "*");
      core::stop("PNSLCT");
    }
    c.new_line(input::DEZHX8(at) + "  PEN SELECT: Pen " + std::to_string(p) + " mapped to pen 16");
    ctx.plot.pen = kHighestPen;
  }
  // Pen 0 is marked as pen 1 in the table of used pens, while the record below keeps the 0.
  const auto pen = std::max(ctx.plot.pen, 1);
  write_marker(ctx, low16(record::code::kPenBase + ctx.plot.pen), "PNSLCT");
  // Selecting a pen lifts it, so moves draw nothing until the next pen down.
  ctx.plot.penDown = false;
  ctx.counters.pensUsed.at(static_cast<std::size_t>(pen)) = true;
  if (listing) c.append(":" + input::integer_field(ctx.plot.pen, 2));
}

// Three digits form the address, and only a change of address starts a new plot: the state is
// reset, the plot counted and the marker written, in that order.
void SRCHAD(state::RunContext& ctx) {
  const auto last = ctx.counters.lastAddress;
  input::listing_line(ctx, "SEARCH ADDRESS");
  const auto d1 = input::next_value(ctx, "SRCHAD");
  const auto d2 = input::next_value(ctx, "SRCHAD");
  const auto d3 = input::next_value(ctx, "SRCHAD");
  const auto& k = ctx.controller;
  // Summed in 64 bits and then cut to the low 16, so a sum of 70000 becomes 4464. With radix 32
  // and its square 1024, the digits 1, 2, 3 give 1024 + 64 + 3 = 1091.
  const auto address = low16(std::int64_t{d1} * k.radixSquared + std::int64_t{d2} * k.radix + d3);
  ctx.console.append(":" + input::integer_field(address, 6));
  if (address == last) return;
  // With noInit the pen, position, window and symbol state carry over from the plot before.
  if (!ctx.options.noInit) start_plot_state(ctx);
  const bool plot = address != kPlotlessAddress1 && address != kPlotlessAddress2;
  // Added as unsigned so that the count wraps instead of overflowing.
  if (plot) ctx.counters.plots = static_cast<std::int32_t>(static_cast<std::uint32_t>(ctx.counters.plots) + 1u);
  write_marker(ctx, low16(record::code::kAddressBase + address), "SRCHAD");
  ctx.counters.lastAddress = address;
  ctx.counters.plotOpen = plot;
}

void SCALNG(state::RunContext& ctx) {
  input::listing_line(ctx, "SCALING");
  const auto s = input::next_value(ctx, "SCALNG");
  ctx.console.append(":" + input::integer_field(s, 2));
  // A scale of 0 counts as 1, so the multiplier is at least 1.
  ctx.controller.stepMultiplier = std::max(s, 1);
}

// Only writes the marker and closes the plot; pen and position stay as they are until SRCHAD meets
// a new address.
void ENDOFP(state::RunContext& ctx) {
  input::listing_line(ctx, "END OF PLOT");
  write_marker(ctx, record::code::kEndOfPlot, "ENDOFP");
  ctx.counters.plotOpen = false;
}

}  // namespace decoder
