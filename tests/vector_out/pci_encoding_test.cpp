
/*
 * Checks the building blocks of PCI output one by one: single delta characters, deltas as digits
 * in a radix, the splitting of long moves, the checksum and string coding. Expected values are
 * worked out by hand, except for delta characters, which are checked against the decoder's own
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "input/numbers.h"
#include "state/run_context.h"
#include "vector_out/pci_encoding.h"

namespace {

TEST(PciEncoding, DeltaCharacterInvertsTheDecoderTable) {
  core::Console console;
  state::RunContext ctx(console);
  // Getting each value back also proves that the 48 offsets differ from one another.
  for (std::int32_t v = 16; v <= 63; ++v) {
    SCOPED_TRACE(v);
    const auto d = input::DELTAS(ctx, v);
    EXPECT_EQ(vector_out::delta_character(d.nx, d.ny), v);
  }
  EXPECT_EQ(vector_out::delta_character(0, 0), -1);
}

TEST(PciEncoding, DeltaDigits) {
  struct Case {
    std::int64_t ex, ey;
    std::int32_t radix;
    std::vector<std::int32_t> want;
  };
  // The first value codes the signs and digit counts, and an axis without movement gets no digits:
  // 23333 = 5 * 4096 + 44 * 64 + 37.
  const Case cases[] = {
      {23333, 0, 64, {30, 5, 44, 37}},
      {64, 0, 64, {38, 64}},         // exactly the radix: one digit equal to it
      {4096, 0, 64, {34, 64, 0}},    // exactly radix squared: two digits, the first equal to the radix
      {65, -1, 64, {62, 1, 1, 1}},
      {-4227, 5, 64, {53, 1, 2, 3, 5}},
      {0, -3, 10, {39, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ex) + "," + std::to_string(c.ey));
    const auto chunk = vector_out::encode_delta(c.ex, c.ey, c.radix);
    EXPECT_EQ(std::vector<std::int32_t>(chunk.view().begin(), chunk.view().end()), c.want);
  }
}

TEST(PciEncoding, LongMovesSplitSoThatEveryDigitFitsOneByte) {
  struct Case {
    const char* name;
    std::int64_t dx, dy;
    std::int32_t radix, bias;
    std::int64_t parts;
  };
  // With bias 32 a digit can be at most 255 - 32 = 223, so radix 10 reaches 223 * 100 + 99 = 22399
  // per part: 70000 needs four.
  const Case cases[] = {
      {"short move", 100, 0, 64, 32, 1},
      {"70000 steps", 70000, 0, 64, 32, 3},
      {"32768 steps", 0, -32768, 64, 32, 2},
      // radix 10: leading digit 32767 div 100 = 327 would not fit after bias 32
      {"radix 10", 32767, 0, 10, 32, 2},
      {"radix 10, longer", 70000, 0, 10, 32, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vector_out::delta_parts(c.dx, c.dy, c.radix, c.bias), c.parts);
  }
}

TEST(PciEncoding, ChecksumAndStrings) {
  const std::vector<std::uint8_t> one{66};
  // 64 + 66 = 130, 130 mod 32 = 2, and 96 - 2 = 94.
  EXPECT_EQ(vector_out::message_checksum(64, one), 94);
  // The length comes first, then two nibbles per character: A is 41h, Z is 5Ah.
  EXPECT_EQ(vector_out::nibble_string("AZ"), (std::vector<std::int32_t>{2, 4, 1, 5, 10}));
  EXPECT_EQ(vector_out::trim_blanks("OK   "), "OK");
  EXPECT_EQ(vector_out::trim_blanks("     "), "");
}

}  // namespace
