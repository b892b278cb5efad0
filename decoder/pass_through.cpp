// PSTHRU: instructions a controller passes on to the plotter. What shapes the drawing (dash
// type, chordal tolerances, plotter font, symbol scaling and characteristics) is taken over;
// the rest is skipped, and raw plotter data is reported as discarded.

#include "decoder/pass_through.h"

#include <initializer_list>
#include <string>

#include "core/fatal_stop.h"
#include "decoder/dispatcher.h"
#include "input/framing.h"
#include "input/listing.h"
#include "input/numbers.h"
#include "state/run_context.h"
#include "symbols/symbol_commands.h"

namespace decoder {
namespace {

constexpr std::int32_t kPassThroughCommand = 11;  // 0Bh: the pass-through command code
constexpr std::int32_t kCode07h = 7;             // 07h: symbol scaling, also the code inside FONT SELECT
constexpr std::int32_t kMaxToleranceLevel = 9;
constexpr std::int32_t kMaxPlotterFont = 10;

// An empty line, the message lines, the position of the character read last, the stop line.
[[noreturn]] void fail_here(state::RunContext& ctx, std::initializer_list<std::string> lines) {
  ctx.console.begin_errors();
  ctx.console.new_line();
  for (const auto& line : lines) ctx.console.new_line(line);
  input::POSMSG(ctx, ctx.message.position(), "*");
  core::stop("PSTHRU");
}

std::int32_t next(state::RunContext& ctx) { return input::next_value(ctx, "PSTHRU"); }

// Appends to the listing line; outside the listing there is none.
void list(state::RunContext& ctx, std::string_view text) {
  if (ctx.options.listOnly) ctx.console.append(text);
}

void plotter_performance(state::RunContext& ctx) {
  list(ctx, " - PLOTTER PERFORMANCE");
  // Two further pass-through commands of three values each, skipped.
  for (int group = 0; group < 2; ++group) {
    if (next(ctx) != kPassThroughCommand) {
      fail_here(ctx, {"PLOTTER PERFORMANCE: Not 0Bh command following",
                      "Not supported - 907 PLOTTER PERFORMANCE command"});
    }
    next(ctx);
    next(ctx);
  }
}

void new_plot(state::RunContext& ctx, std::int32_t at) {
  if (ctx.options.listOnly) {
    ctx.console.append(" - NEWPLOT");
  } else {
    ctx.console.new_line(input::DEZHX8(at) + "  DIRECT PASS THROUGH - NEWPLOT");
  }
}

void chordal_tolerance(state::RunContext& ctx) {
  list(ctx, " - CHORDAL TOLERANCE");
  if (next(ctx) != kPassThroughCommand) fail_here(ctx, {"CHORDAL TOLERANCE: Not 0Bh command following"});
  const auto arc = next(ctx);
  if (arc < 0 || arc > kMaxToleranceLevel) fail_here(ctx, {"CHORDAL TOLERANCE: Wrong arc/circle tolerance level"});
  const auto character = next(ctx);
  if (character < 0 || character > kMaxToleranceLevel) {
    fail_here(ctx, {"CHORDAL TOLERANCE: Wrong character tolerance level"});
  }
  ctx.curves.toleranceLevel = arc;
  ctx.symbols.toleranceLevel = character;
  list(ctx, ": Level " + std::to_string(arc) + "," + std::to_string(character));
}

void font_select(state::RunContext& ctx) {
  list(ctx, " - FONT SELECT");
  if (next(ctx) != kPassThroughCommand) fail_here(ctx, {"FONT SELECT: Not 0Bh command following"});
  if (next(ctx) != kCode07h) fail_here(ctx, {"FONT SELECT: Code not 07h"});
  const auto font = next(ctx);
  auto& s = ctx.symbols;
  // Leaving the built-in character generator: its scaling does not carry over.
  if (s.plotterFont == 0) {
    s.height = 0.0f;
    s.angle = 0.0f;
    s.slant = 0.0f;
    s.characterRotation = 0;
    s.spacing = 1.0f;
    s.aspectRatio = 1.0f;
  }
  s.plotterFont = font;
  if (font < 1 || font > kMaxPlotterFont) fail_here(ctx, {"FONT SELECT: Invalid font number: " + std::to_string(font)});
  list(ctx, ": Font " + std::to_string(font));
  ctx.console.warning("Not supported - plotter fonts, 907 character generator will be used instead");
}

void dash_bypass(state::RunContext& ctx, std::int32_t type) {
  list(ctx, " - DASH BYPASS");
  auto& d = ctx.dash;
  d.type = type;
  const char* text = nullptr;
  switch (type) {
    case 0:
      d.enabled = false;
      list(ctx, ": Type 0, dash mode disabled");
      return;
    case 1: text = ": Type 1, fixed dash mode"; break;
    case 3: text = ": Type 3, adaptive dash mode"; break;
    case 5: text = ": Type 5, fixed dot mode"; break;
    case 7: text = ": Type 7, adaptive dot mode"; break;
    default: fail_here(ctx, {"DASH BYPASS: Invalid dash mode: " + std::to_string(type)});
  }
  if (!ctx.options.solidLines) d.enabled = true;
  list(ctx, text);
}

void discarded(state::RunContext& ctx, std::int32_t at, std::int32_t code) {
  auto& c = ctx.console;
  const auto line = input::DEZHX8(at) + "  PASS THROUGH 8-BITS DIRECT TO PLOTTER: Discarded: " + input::DEZHX2(c, code) + "h";
  // In the listing this line takes the place of the command's own listing line.
  if (ctx.options.listOnly) {
    c.overprint(line);
  } else {
    c.new_line(line);
  }
}

}  // namespace

void PSTHRU(state::RunContext& ctx) {
  const auto at = ctx.message.position();
  if (ctx.options.listOnly) input::listing_line(ctx, "DIRECT PASS THROUGH");
  const auto high = next(ctx) & 15;
  const auto code = high == kCode07h ? 0x07 : high << 4 | (next(ctx) & 15);
  switch (code) {
    case 0x03: list(ctx, " - MANUAL"); return;
    case 0x04: list(ctx, " - NOP"); return;
    case 0x05: plotter_performance(ctx); return;
    case 0x06: new_plot(ctx, at); return;
    case 0x07: symbols::PSCALE(ctx); return;
    case 0x08: chordal_tolerance(ctx); return;
    case 0x09: font_select(ctx); return;
    case 0x5E:
    case 0x5F: symbols::SYMCHR(ctx, code); return;
    default:
      if (code >= 0x80 && code <= 0x8F) {
        dash_bypass(ctx, code - 0x80);
      } else {
        discarded(ctx, at, code);
      }
  }
}

}  // namespace decoder
