// Number encodings of the plot data: the radix definition, delta characters and radix
// numbers, and the hexadecimal text routines of the diagnostics.

#include "input/numbers.h"

#include <cstdio>
#include <cstdlib>

#include "core/fatal_stop.h"
#include "input/delta_table.h"
#include "input/framing.h"
#include "input/listing.h"
#include "state/run_context.h"

namespace input {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

void RADXDF(state::RunContext& ctx) {
  listing_line(ctx, "RADIX DEFINITION");
  const std::int32_t c = next_value(ctx, "RADXDF");
  ctx.controller.radix = c + 1;
  ctx.controller.radixSquared = ctx.controller.radix * ctx.controller.radix;
  ctx.console.append(":" + DEZHX2(ctx.console, ctx.controller.radix) + "h");
}

DeltaDigits DELTAS(state::RunContext& ctx, std::int32_t v) {
  if (v < kFirstDeltaCharacter || v > kLastDeltaCharacter) {
    ctx.console.begin_errors();
    ctx.console.new_line();
    ctx.console.new_line("DELTA in command: Wrong delta character");
    POSMSG(ctx, ctx.message.position(), "*");
    core::stop("DELTAS");
  }
  const auto& entry = kDeltaTable.at(static_cast<std::size_t>(v - kFirstDeltaCharacter));
  return {.nx = entry.nx, .ny = entry.ny};
}

std::int32_t read_radix_number(state::RunContext& ctx, std::int32_t n, std::string_view routine) {
  // Digits are below 255 and the radix at most 255, so three digits stay below 2^24; the
  // unsigned sum keeps any longer or stranger number defined as well.
  const auto radix = static_cast<std::uint32_t>(ctx.controller.radix);
  const std::int64_t digits = std::llabs(static_cast<long long>(n));
  std::uint32_t value = 0;
  for (std::int64_t k = 0; k < digits; ++k) {
    value = value * radix + static_cast<std::uint32_t>(next_value(ctx, routine));
  }
  if (n < 0) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

void RDDELT(state::RunContext& ctx, std::int32_t& dy, std::int32_t& dx, std::int32_t& ny, std::int32_t& nx,
            std::string_view routine) {
  const std::int32_t v = next_value(ctx, routine);
  const DeltaDigits d = DELTAS(ctx, v);
  nx = d.nx;
  ny = d.ny;
  dx = read_radix_number(ctx, nx, routine);
  dy = read_radix_number(ctx, ny, routine);
}

std::string DEZHX2(core::Console& console, std::int32_t value) {
  // Negative values do not fit one byte either.
  if (value > 255 || value < 0) core::fail(console, "Internal error - INTEGER*1 limit", "DEZHX2");
  return {kHexDigits[value / 16], kHexDigits[value % 16]};
}

std::string DEZHX8(std::int32_t value) {
  // Positions are never negative; a value that wrapped shows its two's complement bits.
  auto v = static_cast<std::uint32_t>(value);
  std::string text(8, '0');
  for (int k = 7; k >= 0; --k) {
    text[static_cast<std::size_t>(7 - k)] = kHexDigits[(v >> (4 * k)) & 15u];
  }
  return text;
}

std::int32_t HX2DEZ(core::Console& console, std::string_view text) {
  auto nibble = [&](char c) -> std::int32_t {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    core::fail(console, "Internal error - Wrong character", "HX2DEZ");
  };
  if (text.size() < 2) core::fail(console, "Internal error - Wrong character", "HX2DEZ");
  return nibble(text[0]) * 16 + nibble(text[1]);
}

bool EVEN(std::int32_t n) { return (n >> 1) == n * 0.5; }

}  // namespace input
