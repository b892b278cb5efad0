
/*
 * Turns one symbol code into pen moves and draws. SYMVEC finds the stroke bytes of the code,
 * splits each into two 4-bit halves and passes the grid point to CHRVEC, which slants, scales and
 * rotates it and adds it to the current plotter position. That position is the origin of the
 * stroke points, so SYMVEC advances it only after the last stroke.
 */
#include "symbols/character_generator.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/fatal_stop.h"
#include "core/rounding.h"
#include "pipeline/transform.h"
#include "state/run_context.h"
#include "symbols/angles.h"
#include "symbols/font.h"

namespace symbols {
namespace {

// The stroke bytes of a code: the count byte first. Codes 480 to 511 name no stored symbol.
std::span<const std::uint8_t> symbol_record(const state::RunContext& ctx, std::int32_t code) {
  if (code >= 0 && code < kFontCodes) return font_table().at(static_cast<std::size_t>(code));
  const auto index = code - state::UserSymbolStore::kFirstCode;
  if (index >= 0 && index < state::UserSymbolStore::kRecords) {
    return ctx.userSymbols.records.at(static_cast<std::size_t>(index));
  }
  return {};
}

}  // namespace

void NIBBLE(std::int32_t byte, std::int32_t& high, std::int32_t& low) {
  const auto b = static_cast<std::uint32_t>(byte) & 0xFFu;
  high = static_cast<std::int32_t>(b >> 4);
  low = static_cast<std::int32_t>(b & 15u);
}

void CHRVEC(state::RunContext& ctx, std::int32_t pen, float& glyphX, float glyphY) {
  const auto& s = ctx.symbols;
  glyphX = glyphX + glyphY * s.slant;
  const float scale = s.height * static_cast<float>(ctx.options.stepsPerInch);
  const auto dx = core::nearest_steps(glyphX * scale);
  const auto dy = core::nearest_steps(glyphY * scale);
  const auto ox = ctx.plot.currentX;
  const auto oy = ctx.plot.currentY;
  std::int32_t x = ox;
  std::int32_t y = oy;
  // An unrotated symbol adds the rounded offsets directly; the polar way below would round a
  // second time.
  if (std::fabs(s.angle) < 0.0001f && s.characterRotation == 0) {
    x = core::saturate_steps(std::int64_t{ox} + dx);
    y = core::saturate_steps(std::int64_t{oy} + dy);
  } else if (dx != 0 || dy != 0) {
    // Squares in 64 bits: offsets of huge symbols would overflow 32. Each square is at most
    // 2^62; their sum can reach 2^63, which only the unsigned range holds.
    const auto sq = static_cast<std::uint64_t>(std::int64_t{dx} * dx) + static_cast<std::uint64_t>(std::int64_t{dy} * dy);
    const float r = std::sqrt(static_cast<float>(sq));
    const float theta = static_cast<float>(s.characterRotation) * kPi / 180.0f + delta_direction(dx, dy) + s.angle;
    x = core::saturate_steps(std::int64_t{ox} + core::nearest_steps(r * std::cos(theta)));
    y = core::saturate_steps(std::int64_t{oy} + core::nearest_steps(r * std::sin(theta)));
  }
  pipeline::VECTOR(ctx, pen, y, x);
}

void SYMVEC(state::RunContext& ctx, std::int32_t code) {
  auto& s = ctx.symbols;
  if (std::fabs(s.height) < 0.001f) {
    ctx.console.begin_errors();
    ctx.console.new_line();
    ctx.console.new_line("Plotting Symbols... -  Height not defined");
    core::fail(ctx.console, "Unable to plot symbols", "SYMVEC");
  }
  const auto record = symbol_record(ctx, code);
  const auto stored = record.empty() ? 0 : static_cast<std::int32_t>(static_cast<std::int8_t>(record[0]));
  // The count byte is signed, so 0xFF is -1 and draws nothing; a count past the record is cut to
  // its size, and an empty record gives -1.
  const auto n = std::min(stored, static_cast<std::int32_t>(record.size()) - 1);
  // Offsets grow with every re-origin of a user symbol; 32 bits hold any 127 of them.
  std::int32_t pen = 2, hoff = 0, voff = 0, aPrev = 0, bPrev = 0;
  for (std::int32_t k = 1; k <= n; ++k) {
    std::int32_t a = 0, b = 0;
    NIBBLE(record[static_cast<std::size_t>(k)], a, b);
    // A high half of 15 is a control byte, not a point, and lifts the pen for the next point.
    // After a point (10, 4), 0xFF adds 3 to hoff and -3 to voff, so that (7, 7) now lands on that
    // point; 0xF9 adds 5 to voff, so a low half of 4 lands where 9 did; 0xF0 only lifts the pen.
    if (a == 15) {
      if (b == 15) {
        hoff += aPrev - 7;
        voff += bPrev - 7;
      } else if (b != 0) {
        voff += b - bPrev;
      }
      pen = 3;
      continue;
    }
    float gx = static_cast<float>(a + hoff) / 15.0f;
    const float gy = static_cast<float>(b + voff) / 15.0f;
    CHRVEC(ctx, pen, gx, gy);
    pen = 2;
    aPrev = a;
    bPrev = b;
  }
  // Codes up to 15 leave the origin alone. Others advance along s.angle, whatever the
  // characterRotation: height 0.2, 1000 steps per inch and spacing 1 at angle 0 add 200 to
  // currentX.
  if (code > 15) {
    const float length = s.height * static_cast<float>(ctx.options.stepsPerInch) * s.spacing;
    ctx.plot.currentX = core::saturate_steps(std::int64_t{ctx.plot.currentX} +
                                                 core::nearest_steps(std::cos(s.angle) * length));
    ctx.plot.currentY = core::saturate_steps(std::int64_t{ctx.plot.currentY} +
                                                 core::nearest_steps(std::sin(s.angle) * length));
  }
}

}  // namespace symbols
