// SYMBOL STRING COUNT, CONTROLLER SYMBOL SCALING, PLOTTER SYMBOL SCALING and SYMBOL
// CHARACTERISTICS: text drawn with the character generator, and its size and direction.
#include <cmath>
#include <string>

#include "core/fatal_stop.h"
#include "input/framing.h"
#include "input/listing.h"
#include "input/numbers.h"
#include "input/text_fields.h"
#include "state/run_context.h"
#include "symbols/angles.h"
#include "symbols/character_generator.h"
#include "symbols/labels.h"
#include "symbols/symbol_commands.h"
#include "symbols/symbol_values.h"

namespace symbols {
namespace {

struct Delta {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t at = 0;  // file position of the delta character
};

// The position is taken before the read, because reading moves it past the delta. RDDELT delivers
// the y part before the x part; ny and nx are not needed here.
Delta read_delta(state::RunContext& ctx) {
  Delta d;
  d.at = ctx.message.position() + 1;
  std::int32_t ny = 0, nx = 0;
  input::RDDELT(ctx, d.dy, d.dx, ny, nx);
  return d;
}

// A message, the position report for `at` and the stop line; every message here follows a
// blank line.
[[noreturn]] void refuse(state::RunContext& ctx, std::string_view message, std::int32_t at, std::string_view marker,
                         std::string_view routine) {
  ctx.console.begin_errors();
  ctx.console.new_line();
  ctx.console.new_line(message);
  input::POSMSG(ctx, at, marker);
  core::stop(routine);
}

std::string real(float v) { return input::fixed_field(v, 8, 3); }

// Height in inches of the character cell that the delta (x, y) spans along its direction.
float height_of(std::int32_t x, std::int32_t y, float angle, std::int32_t stepsPerInch) {
  const auto r = static_cast<float>(stepsPerInch);
  // A vertical delta has a cosine near zero and x = 0, so the division would lose its length; |y|
  // is the length itself.
  if (x == 0) return std::fabs(static_cast<float>(y)) / r;
  return std::fabs(static_cast<float>(x)) / std::fabs(std::cos(angle)) / r;
}

}  // namespace

// Reads the whole string before drawing any of it, so that the listing and the label get the
// complete text. Each character then goes to SYMVEC as a symbol code: 'A' (65) becomes 65 - 16 =
// 49.
void SYMSTR(state::RunContext& ctx) {
  const bool listing = ctx.options.listOnly;
  if (listing) input::listing_line(ctx, "SYMBOL STRING COUNT");
  const auto n = input::next_value(ctx, "SYMSTR");
  // The limit follows the radix in use: with radix 64 a string may have at most 63 characters.
  if (n > ctx.controller.radix - 1) {
    refuse(ctx, "SYMBOL STRING COUNT: Number of characters exceeds radix value minus 1", ctx.message.position(), "*",
           "SYMSTR");
  }
  std::basic_string<std::uint8_t> text;
  for (std::int32_t k = 0; k < n; ++k) {
    text.push_back(static_cast<std::uint8_t>(input::next_value(ctx, "SYMSTR") + ctx.controller.bias));
  }
  if (listing) {
    ctx.console.append(": '");
    ctx.console.append_untrusted(std::span<const std::uint8_t>(text.data(), text.size()));
    ctx.console.append("'");
  }
  // Must come before the drawing loop, because the label takes its place from the current pen
  // position, which is still the start of the string.
  note_label(ctx, std::span<const std::uint8_t>(text.data(), text.size()));
  // Bytes 0 to 31 both give the centred symbols; the string ignores the selected symbol set.
  for (const std::uint8_t c : text) SYMVEC(ctx, c >= 16 ? c - 16 : c);
}

// Sets the symbol height and angle from one delta, for the controller font only. PSCALE is the
// counterpart for a plotter font and refuses in the opposite case.
void CSCALE(state::RunContext& ctx) {
  if (ctx.options.listOnly) input::listing_line(ctx, "CONTROLLER SYMBOL SCALING");
  if (ctx.symbols.plotterFont != 0) {
    refuse(ctx, "CONTROLLER SYMBOL SCALING: Plotter font selected - no scaling possible", ctx.message.position(), "*",
           "CSCALE");
  }
  const Delta d = read_delta(ctx);
  // The delta spans a 16-unit character cell; the glyphs use 15 of them.
  const auto x = static_cast<std::int32_t>(std::trunc(static_cast<double>(d.dx) * 15.0 * 0.0625));
  // Truncation is toward zero: 160 becomes 150, but 1 becomes 0. A delta of (1, 0) is therefore
  // refused below as having no direction, although it was not zero when read.
  const auto y = static_cast<std::int32_t>(std::trunc(static_cast<double>(d.dy) * 15.0 * 0.0625));
  if (x == 0 && y == 0) refuse(ctx, "CONTROLLER SYMBOL SCALING: Angle in delta undefined", d.at, " ", "CSCALE");
  auto& s = ctx.symbols;
  s.angle = delta_direction(x, y);
  s.height = height_of(x, y, s.angle, ctx.options.stepsPerInch);
  if (ctx.options.listOnly) ctx.console.append(": Height=" + real(s.height) + ", Angle=" + real(s.angle));
}

// The delta is used at full length here, without the 15/16 reduction of CSCALE: at 200 steps per
// inch, (200, 0) gives a height of 1 inch.
void PSCALE(state::RunContext& ctx) {
  if (ctx.symbols.plotterFont == 0) {
    refuse(ctx, "PLOTTER SYMBOL SCALING: Controller font selected - no scaling possible", ctx.message.position(), "*",
           "PSCALE");
  }
  const Delta d = read_delta(ctx);
  if (d.dx == 0 && d.dy == 0) refuse(ctx, "PLOTTER SYMBOL SCALING: Angle in delta undefined", d.at, " ", "PSCALE");
  auto& s = ctx.symbols;
  s.angle = delta_direction(d.dx, d.dy);
  s.height = height_of(d.dx, d.dy, s.angle, ctx.options.stepsPerInch);
  if (ctx.options.listOnly) {
    // The pass-through command starts three characters before its delta.
    ctx.console.new_line(input::DEZHX8(d.at - 3) + " - Plotter Symbol Scaling: Height=" + real(s.height) +
                         ", Angle=" + real(s.angle));
  }
}

// The deltas have a fixed order: size, direction, shape and, in the long form only, spacing. Each
// must be read even where a part goes unused, or the following ones would be taken from the wrong
// place.
void SYMCHR(state::RunContext& ctx, std::int32_t code) {
  const bool listing = ctx.options.listOnly;
  if (listing) ctx.console.append(" - SYMBOL CHARACTERISTICS");
  auto& s = ctx.symbols;
  const Delta size = read_delta(ctx);
  // Only the y part carries the height; the x part is read and ignored.
  s.height = static_cast<float>(size.dy) / static_cast<float>(ctx.options.stepsPerInch);

  const Delta direction = read_delta(ctx);
  if (direction.dx == 0 && direction.dy == 0) {
    refuse(ctx, "SYMBOL CHARACTERISTICS: Angle in delta undefined", direction.at, " ", "SYMCHR");
  }
  s.angle = delta_direction(direction.dx, direction.dy);

  const Delta shape = read_delta(ctx);
  if (shape.dx < 0 || shape.dx > 359) {
    refuse(ctx, "SYMBOL CHARACTERISTICS: Wrong character rotation value", shape.at, " ", "SYMCHR");
  }
  // The rotation is the whole x part in degrees, while the aspect ratio uses just the low 8 bits
  // of y: 0x18 is 1 + 8/16 = 1.5, and 0x98 is -1.5.
  s.characterRotation = shape.dx;
  s.aspectRatio = fixed_point_byte(shape.dy);

  const bool longForm = code == kSymbolCharacteristicsLong;
  if (longForm) {
    const Delta spacing = read_delta(ctx);
    // The low byte of x is a fraction from -1 to 1: 0x7F gives 1 and 0xFF gives -1.
    s.slant = slant_byte(spacing.dx);
    s.spacing = fixed_point_byte(spacing.dy);
  } else {
    // The short form carries no slant, so one set by an earlier long form must not stay in force.
    s.slant = 0.0f;
  }
  if (!listing) return;
  ctx.console.append(": Height=" + real(s.height) + "," + "Angle=" + real(s.angle) +
                     ", Chrrot=" + input::integer_field(s.characterRotation, 3) + ", Asprat=" + real(s.aspectRatio));
  if (longForm) ctx.console.append(", Slant=" + real(s.slant) + "," + "Chrspc=" + real(s.spacing));
}

}  // namespace symbols
