// Number encodings of the plot data: radix numbers, delta characters and
// the hexadecimal text routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>


namespace core {
class Console;
}  // namespace core
namespace state {
struct RunContext;
}

namespace input {

struct DeltaDigits {
  std::int32_t nx = 0;  // signed digit counts, -3 to 3
  std::int32_t ny = 0;
};

void RADXDF(state::RunContext& ctx);
// Digit counts of delta character value v (16 to 63); any other value stops the run.
DeltaDigits DELTAS(state::RunContext& ctx, std::int32_t v);
// Reads |n| radix digits, most significant first, and applies the sign of n.
std::int32_t read_radix_number(state::RunContext& ctx, std::int32_t n, std::string_view routine);
// One delta character and its digits, without moving the pen. A message that ends inside
// stops the run in the name of `routine`: a command that states its own stop line passes it.
void RDDELT(state::RunContext& ctx, std::int32_t& dy, std::int32_t& dx, std::int32_t& ny, std::int32_t& nx,
            std::string_view routine = "RDDELT");

// 0 to 255 as two upper-case hex digits; larger values stop the run.
std::string DEZHX2(core::Console& console, std::int32_t value);
// Eight upper-case hex digits.
std::string DEZHX8(std::int32_t value);
// Two upper-case hex digits to 0 to 255; any other character stops the run.
std::int32_t HX2DEZ(core::Console& console, std::string_view text);
bool EVEN(std::int32_t n);

}  // namespace input
