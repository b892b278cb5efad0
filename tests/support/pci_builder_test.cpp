// The fixture builder is the oracle of many decoder tests, so its own bytes are pinned here.

#include <gtest/gtest.h>

#include "tests/support/pci_builder.h"

namespace support {
namespace {

// The character carries the sign and digit count of both parts, so the digits after it are
// magnitudes, x before y. At radix 64, 4227 = 1*4096 + 2*64 + 3 gives 1, 2, 3, while -63 still
// fits one digit.
TEST(MessageTest, DeltasUseTheFewestDigitsAndTheRightCharacter) {
  struct Case {
    const char* name;
    long long dx, dy;
    std::vector<int> want;
  } cases[] = {
      {"three digits and one", 4227, 5, {52, 1, 2, 3, 5}},              // (3, 1)
      {"only y, upward", 0, 4227, {28, 1, 2, 3}},
      {"only x, negative", -5, 0, {37, 5}},                                // (-1, 0)
      {"both negative, one digit", -1, -63, {27, 1, 63}},                  // (-1, -1)
      {"no movement", 0, 0, {36, 0}},                                      // (0, 1) with 0
      {"two and one", 64, -1, {62, 1, 0, 1}},                              // (2, -1)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Message m;
    m.delta(c.dx, c.dy);
    EXPECT_EQ(m.values(), c.want);
  }
}

// The address digits must follow the new radix: 0x123 is 1, 2, 3 at radix 16 but would be 0, 4, 35
// at 64.
TEST(MessageTest, RadixDefinitionChangesTheDigitsThatFollow) {
  Message m;
  m.radix_definition(16).search_address(0x123);
  EXPECT_EQ(m.values(), (std::vector<int>{7, 15, 1, 1, 2, 3}));
}

// Each nibble travels as 30h plus its value, so Z (5Ah) becomes 35h, 3Ah.
TEST(MessageTest, EscapeStringsAndPassThroughCodesAreNibblePairs) {
  Message m;
  m.escape_string(6, "AZ").pass_through(0x83).pass_through(0x07);
  EXPECT_EQ(m.values(), (std::vector<int>{8, 6, 2, 0x34, 0x31, 0x35, 0x3A, 11, 0x38, 0x33, 11, 0x37}));
}

// The bias is itself sent ahead of the data, so value 2 at bias 64 travels as 66.
TEST(PciFileTest, FramesMessagesWithSyncBiasChecksumAndResponse) {
  Framing f;
  f.syncCount = 2;
  f.sync = 0x16;
  f.checksum = true;
  f.xonXoff = false;
  f.responseRequest = "RQ";
  PciFile file(f);
  file.message(std::vector<int>{2}, 64);
  // 64 + 66 = 130, 130 mod 32 = 2, checksum 94.
  EXPECT_EQ(file.bytes(), (std::vector<std::uint8_t>{0x16, 0x16, 64, 66, 94, 0x03, 'R', 'Q'}));
  // Sync and EOM are written in decimal: 16h becomes 22.
  EXPECT_EQ(config_text(f, "c"), "c\n2\n22\n3\nT\nF\n");
}

}  // namespace
}  // namespace support
