#include "input/numbers.h"

#include "app/fatal_stop.h"

namespace input {
namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
}

void RADXDF(app::RunContext&) {}

DeltaDigits DELTAS(app::RunContext&, std::int32_t) { return {}; }

std::int32_t read_radix_number(app::RunContext&, std::int32_t, std::string_view) { return 0; }

void RDDELT(app::RunContext&, std::int32_t& dy, std::int32_t& dx, std::int32_t& ny, std::int32_t& nx) {
  dy = dx = ny = nx = 0;
}

void DELTA(app::RunContext&, std::int32_t) {}

std::string DEZHX2(app::Console& console, std::int32_t value) {
  if (value > 255) app::fail(console, "Internal error - INTEGER*1 limit", "DEZHX2");
  if (value < 0) value = 0;
  return {kHexDigits[value / 16], kHexDigits[value % 16]};
}

std::string DEZHX8(std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  std::string text(8, '0');
  for (int k = 7; k >= 0; --k) {
    text[static_cast<std::size_t>(7 - k)] = kHexDigits[(v >> (4 * k)) & 15u];
  }
  return text;
}

std::int32_t HX2DEZ(app::Console& console, std::string_view text) {
  auto nibble = [&](char c) -> std::int32_t {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    app::fail(console, "Internal error - Wrong character", "HX2DEZ");
  };
  if (text.size() < 2) app::fail(console, "Internal error - Wrong character", "HX2DEZ");
  return nibble(text[0]) * 16 + nibble(text[1]);
}

bool EVEN(std::int32_t n) { return (n >> 1) == n * 0.5; }

}  // namespace input
