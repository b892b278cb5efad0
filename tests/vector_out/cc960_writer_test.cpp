/*
 * Feeds made-up plot records to the CC960 device writer and compares the bytes with literal
 * sequences. A test sets options, extents and records on the fixture, runs the device once, then
 * reads the output or the last console line. The splitting of long moves is also checked directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/run_context.h"
#include "tests/vector_out/writer_fixture.h"
#include "vector_out/cc960_writer.h"

namespace {

using support::bytes;
using support::draw;
using support::marker;
using support::move;
using support::pen;
using support::WriterRun;

// A move is 0x40 followed by the x and y offsets as signed 16-bit words, high byte first. A zero
// offset is still written in full.
const std::string kNoMove = bytes({0x40, 0x00, 0x00, 0x00, 0x00});
// 0xFB3D is 64317, and 64317 - 65536 = -1219, the travel from one carriage slot to the next.
const std::string kCarriageDown = bytes({0x40, 0x00, 0x00, 0xFB, 0x3D});  // (0, -1219)
const std::string kCarriageUp = bytes({0x40, 0x00, 0x00, 0x04, 0xC3});    // (0, +1219)

TEST(CC960, ByteSequences) {
  struct Case {
    const char* name;
    int mapOfPen0;
    std::vector<support::Rec> records;
    std::string want;
  };
  // With the pen down, a pen change lifts it first and lowers it again after the selection. Pen 3
  // lies two slots from pen 1; pen 4 lies three, and pen 8 needs no further travel from there.
  // 70000 / 3 rounds to 23333 (0x5B25) for each piece.
  const Case cases[] = {
      {"move of 70000 steps in three pieces", 1, {move(70000, 0)},
       bytes({0x06}) + kNoMove + bytes({0x00, 0x40, 0x5B, 0x25, 0x00, 0x00, 0x40, 0x5B, 0x25, 0x00, 0x00, 0x40, 0x5B,
                                        0x25, 0x00, 0x00})},
      {"pen 1 to pen 3 while drawing", 1, {draw(0, 0), pen(3)},
       bytes({0x06}) + kNoMove + bytes({0x01}) + kNoMove + bytes({0x00}) + kCarriageDown + kCarriageDown +
           bytes({0x02, 0x72, 0x01})},
      {"pen 3 back to pen 1 moves the carriage up", 1, {move(0, 0), pen(3), pen(1)},
       bytes({0x06}) + kNoMove + bytes({0x00}) + kNoMove + kCarriageDown + kCarriageDown + bytes({0x02, 0x72}) +
           kCarriageUp + kCarriageUp + bytes({0x02, 0x70})},
      {"pen 4 to pen 8 share a carriage slot", 1, {move(0, 0), pen(4), pen(8)},
       bytes({0x06}) + kNoMove + bytes({0x00}) + kNoMove + kCarriageDown + kCarriageDown + kCarriageDown +
           bytes({0x02, 0x73, 0x02, 0x77})},
      {"pen 0 selects pen 1, and the pen stays up before the first move", 1, {pen(0)},
       bytes({0x06}) + kNoMove + bytes({0x00, 0x02, 0x70})},
      {"pen 0 mapped to 0 counts as pen 1", 0, {pen(0)}, bytes({0x06}) + kNoMove + bytes({0x00, 0x02, 0x70})},
      {"two plots", 1, {marker(1), draw(0, 0), marker(2), draw(0, 0), marker(999)},
       bytes({0x06}) + kNoMove + bytes({0x01}) + kNoMove + bytes({0x0F, 0x06}) + kNoMove + bytes({0x01}) + kNoMove +
           bytes({0x0F})},
      {"a piece that would round to 32768 takes one piece more", 1, {move(65535, 0)},
       bytes({0x06}) + kNoMove + bytes({0x00, 0x40, 0x55, 0x55, 0x00, 0x00, 0x40, 0x55, 0x55, 0x00, 0x00, 0x40, 0x55,
                                        0x55, 0x00, 0x00})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriterRun w;
    w.ctx.options.penMap[0] = c.mapOfPen0;
    w.extents(0, 0, 70000, 100).records(c.records);
    ASSERT_EQ(w.run_device(core::OutputFormat::CC960), std::nullopt);
    EXPECT_EQ(w.output(), c.want);
  }
}

TEST(CC960, StartMovesToThePlotOrigin) {
  WriterRun w;
  w.extents(-100, 50, 100, 100);
  ASSERT_EQ(w.run_device(core::OutputFormat::CC960), std::nullopt);
  // The start move is the lower left corner negated: 0x0064 is 100 and 0xFFCE is -50.
  EXPECT_EQ(w.output(), bytes({0x06, 0x40, 0x00, 0x64, 0xFF, 0xCE}));
}

TEST(CC960, MovePiecesFitSixteenBits) {
  struct Case {
    std::int64_t dx, dy, pieces;
  };
  // Either axis can set the count, and the rounded piece must fit too: 65534 halves to 32767 and
  // takes two pieces, while 65535 halves to 32767.5, which would round to 32768, and takes three.
  const Case cases[] = {{0, 0, 1}, {32767, 0, 1}, {32768, 0, 2}, {-32768, 0, 2}, {70000, 0, 3},
                        {0, 65535, 3}, {65534, 0, 2}, {-65535, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    // The y distance is the first argument, x the second.
    EXPECT_EQ(vector_out::move960_pieces(c.dy, c.dx), c.pieces);
  }
}

TEST(CC960, WriteErrorNamesTheWritingRoutine) {
  struct Case {
    const char* name;
    support::Rec record;
    const char* stop;
  };
  // A short output fails when it is closed; a move of 2^31 steps fills the buffer in DEL960.
  const Case cases[] = {{"short output", draw(100, 0), "STOP [CC960]"},
                        {"long move", move(2147483647, 0), "STOP [DEL960]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriterRun w;
    // On Linux /dev/full opens normally but fails writes as a full disk would, so the error shows
    // when buffered bytes are flushed.
    ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
    w.extents(0, 0, 100, 100).records({c.record});
    EXPECT_EQ(w.run_device(core::OutputFormat::CC960), c.stop);
    EXPECT_EQ(w.lines().back(), "Write error output file");
  }
}

TEST(CC960, UnreadableRecordStopsTheRun) {
  WriterRun w;
  w.extents(0, 0, 100, 100).records({draw(100, 100)});
  EXPECT_EQ(w.run_device(core::OutputFormat::CC960, 1), "STOP [CC960]");
  EXPECT_EQ(w.lines().back(), "Read error temporary data file");
}

}  // namespace
