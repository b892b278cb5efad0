/*
 * Checks the byte stream that vector_out::CCCC and the PCI device write, mostly by comparing whole
 * output files byte for byte. A test sets up a WriterRun, fixes the link with link(), stores
 * records and then goes through write_pci() or run_pci(), which call the writer inside
 * WriterRun::run so that a fatal stop comes back as text. Records, plot count and options have to
 * be set before that call, because the record view is built from them there. Expected files are
 * kHeader followed by message() frames of plain values. The last test instead decodes the file
 * with the input pass and compares line segments.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/output_formats.h"
#include "decoder/input_pass.h"
#include "render/output_context.h"
#include "render/replay.h"
#include "state/run_context.h"
#include "tests/support/pci_builder.h"
#include "tests/vector_out/writer_fixture.h"
#include "vector_out/devices.h"

namespace {

using support::bytes;
using support::draw;
using support::marker;
using support::move;
using support::pen;
using support::WriterRun;

// Bias 32, radix 64, one sync 02h, EOM 03h, checksum on, 128-byte buffer.
void link(WriterRun& w, bool checksum = true) {
  // The literal bytes in the tests depend on these values: with bias 32 the value 1 goes out as
  // 0x21 and 63 as 0x5F, so a change here also changes kHeader.
  w.ctx.protocol.syncCount = 1;
  w.ctx.protocol.syncValue = 0x02;
  w.ctx.protocol.eomValue = 0x03;
  w.ctx.protocol.checksumOn = checksum;
  w.ctx.protocol.xonXoffOrDirect = true;
  w.ctx.controller.bias = 32;
}

// SEARCH ADDRESS 1, RADIX 64, 128-byte buffer, SCALING 1, PEN SELECT 1, then 20 filler bytes.
const std::string kHeader =
    bytes({0x02, 0x20, 0x21, 0x20, 0x20, 0x21, 0x27, 0x5F, 0x28, 0x2A, 0x29, 0x21, 0x24, 0x21, 0x57, 0x03}) +
    std::string(20, ' ');

// One data message of the values as the lead's plot file builder frames it.
std::string message(const std::vector<int>& values, bool checksum = true) {
  // Only the checksum flag is set; the rest of the framing is the builder's default and has to
  // agree with link(), or the comparisons fail.
  support::Framing f;
  f.checksum = checksum;
  support::PciFile file(f);
  file.message(values, 32);
  const auto& b = file.bytes();
  return std::string(b.begin(), b.end());
}

// What CCCC is given: the output context of the PCI row, the run's link settings and the
// records written so far; `save` gets them and the number of records.
using Save = std::function<void(const render::OutputContext&, const vector_out::PciLink&, const render::PlotRecords&,
                                std::int32_t)>;
std::optional<std::string> run_pci(WriterRun& w, const Save& save) {
  const render::OutputContext out{.options = w.ctx.options, .console = w.ctx.console, .output = w.ctx.output,
                                  .format = app::format_info(core::OutputFormat::PCI)};
  // The record view is built inside the run, where the record count is known and a core::FatalStop
  // is turned into the returned stop line. Outside it, such a stop would escape into the test.
  return w.run([&](std::int32_t n) {
    const render::PlotRecords records(w.ctx.vectors, w.ctx.console,
                                      {.drawn = w.ctx.drawnExtents, .records = n, .plots = w.ctx.counters.plots},
                                      w.ctx.options.mergePlots);
    save(out, {w.ctx.protocol, w.ctx.controller}, records, n);
  });
}

// Writes all records, 1 to n, and drops the result of CCCC. Tests that need that result, a record
// range or an error handler call run_pci() themselves.
std::optional<std::string> write_pci(WriterRun& w, const record::Extents& window, bool fromScreen = false) {
  return run_pci(w, [&](const render::OutputContext& out, const vector_out::PciLink& link,
                        const render::PlotRecords& records, std::int32_t n) {
    vector_out::CCCC(out, link, fromScreen, window, records, 1, n);
  });
}

TEST(CCCC, HeaderAndEmptyFile) {
  WriterRun w;
  link(w);
  ASSERT_EQ(write_pci(w, {.xmin = 0, .xmax = 100, .ymin = 0, .ymax = 100}), std::nullopt);
  // With no records and the window corner at (0, 0) the data message is only its frame. Its
  // checksum byte follows from the bias byte: 0x20 is 32, 32 more makes a multiple of 64, and that
  // 32 plus the bias gives 0x60. The header fits the same sum: its bytes before the checksum add
  // up to 521, 55 more makes 576 = 9 * 64, and 55 + 32 = 0x57.
  EXPECT_EQ(w.output(), kHeader + bytes({0x02, 0x20, 0x60, 0x03}));
}

TEST(CCCC, RecordsBecomeCommands) {
  // A delta is a command value followed by its radix 64 digits, X before Y; the command tells the
  // digit counts and signs. So 60, 1, 36, 50 is X 1 * 64 + 36 = 100 and Y 50, the way from the
  // window corner (-100, -50) to the origin. In the long move, 5 * 4096 + 44 * 64 + 37 = 23333 is
  // 70000 / 3 rounded.
  struct Case {
    const char* name;
    record::Extents window;
    std::vector<support::Rec> records;
    std::vector<int> want;  // values of the message after the header
  };
  const record::Extents wide{.xmin = 0, .xmax = 70000, .ymin = 0, .ymax = 100};
  // In the two plots, marker(1) adds nothing because the header has already selected address 1,
  // while 999 is written as 0, 15, 39 (15 * 64 + 39). The position starts again at (0, 0) after
  // marker(2), so the draw to (0, 10) is a pure Y delta. In the window case the draw to 250 is cut
  // at x = 200, the draw to 300 writes nothing, and the last draw comes back in at (200, 50).
  const Case cases[] = {
      {"origin move from the lower left corner", {.xmin = -100, .xmax = 100, .ymin = -50, .ymax = 100}, {},
       {60, 1, 36, 50}},
      {"move of 70000 steps in three equal deltas", wide, {move(70000, 0)},
       {3, 30, 5, 44, 37, 30, 5, 44, 37, 30, 5, 44, 37}},
      {"64 steps as one digit of 64", wide, {move(64, 0)}, {3, 38, 64}},
      {"pens 9 to 16 write the map of pen 8", wide, {pen(12), pen(0)}, {4, 8, 4, 1}},
      {"two plots", wide, {marker(1), draw(10, 0), marker(2), draw(0, 10), marker(999)},
       {2, 38, 10, 1, 0, 0, 2, 2, 36, 10, 1, 0, 15, 39}},
      {"entering the window: pen up, move to the entry point, pen restored, drawing move",
       {.xmin = 100, .xmax = 200, .ymin = 0, .ymax = 100},
       {move(100, 0), draw(150, 0), draw(250, 0), draw(300, 0), move(300, 50), draw(150, 50)},
       {3, 0, 3, 2, 38, 50, 38, 50, 3, 36, 50, 2, 37, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh run for each case, since records() goes on numbering from the last record written.
    WriterRun w;
    link(w);
    w.records(c.records);
    ASSERT_EQ(write_pci(w, c.window), std::nullopt);
    EXPECT_EQ(w.output(), kHeader + message(c.want));
  }
}

// The format's device writes the whole plot, clipped to the drawn extents.
TEST(CCCC, TheDeviceWritesThePlotInItsDrawnExtents) {
  WriterRun w;
  link(w);
  // The extents end at x = 100 although a record goes to 200, so clipping shows in the output. The
  // digits 1, 36 are the 100 steps to the edge, and 1, 26 the 90 steps back to x = 10.
  w.extents(-100, -50, 100, 100).records({draw(200, 0), draw(10, 0)});
  ASSERT_EQ(w.run_device(core::OutputFormat::PCI), std::nullopt);
  // The origin move, the draw to (200, 0) ending at the right edge x = 100, then pen up and
  // down again where it comes back in, and the draw from the edge to 10.
  EXPECT_EQ(w.output(), kHeader + message({60, 1, 36, 50, 2, 34, 1, 36, 3, 2, 33, 1, 26}));
}

TEST(CCCC, ScaleAppliesToEveryDelta) {
  WriterRun w;
  link(w);
  w.ctx.options.scaleX = 2.0f;
  w.ctx.options.scaleY = 0.5f;
  w.records({draw(10, 10)});
  ASSERT_EQ(write_pci(w, {.xmin = 0, .xmax = 100, .ymin = 0, .ymax = 100}), std::nullopt);
  // The scaled delta is (20, 5), and both axes share one command with one digit each.
  EXPECT_EQ(w.output(), kHeader + message({2, 24, 20, 5}));
}

TEST(CCCC, MessagesStayBelowTheBufferSize) {
  WriterRun w;
  link(w);
  std::vector<support::Rec> draws;
  for (int i = 1; i <= 63; ++i) draws.push_back(draw(i, 0));
  w.records(draws);
  ASSERT_EQ(write_pci(w, {.xmin = 0, .xmax = 100, .ymin = 0, .ymax = 100}), std::nullopt);
  // The pen down value and 62 pairs make 125 values, or 127 with the bias byte and the checksum;
  // another pair would pass 128. The 63rd pair therefore moves whole into the next message, which
  // does not repeat the pen down.
  std::vector<int> first{2};
  for (int i = 0; i < 62; ++i) first.insert(first.end(), {38, 1});
  EXPECT_EQ(w.output(), kHeader + message(first) + message({38, 1}));
}

TEST(CCCC, HandshakeSettingsAreRepeated) {
  struct Case {
    const char* name;
    int suffix;
    bool suffixWritten;
  };
  // A suffix length below 5 would stop this program reading the file back on the same link.
  const Case cases[] = {{"suffix never set", 0, false}, {"suffix 4", 4, false}, {"suffix 6", 6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriterRun w;
    link(w, false);
    // The strings are padded to 15 characters, but the expected header holds only their text, as a
    // length and two hexadecimal digits a character: "AZ" is 2, then 4, 1 and 5, 10 for 0x41 and
    // 0x5A.
    auto& k = w.ctx.controller;
    k.responseRequestDefined = true;
    k.responseRequest = "AZ             ";
    k.goodResponse = "OK             ";
    k.turnaroundDelay = 1.0f;
    k.responseSuffixLength = c.suffix;
    ASSERT_EQ(write_pci(w, {.xmin = 0, .xmax = 100, .ymin = 0, .ymax = 100}), std::nullopt);
    std::vector<int> header{1, 0, 0, 1, 7, 63, 8, 10, 8, 6, 2, 4, 1, 5, 10, 8, 4, 2, 4, 15, 4, 11, 8, 5, 0, 8, 3, 50};
    if (c.suffixWritten) header.insert(header.end(), {8, 2, 6});
    header.insert(header.end(), {9, 1, 4, 1});
    // The response request string follows each message, and in the header's case it comes after
    // the 20 filler bytes. The empty data message gets it too.
    EXPECT_EQ(w.output(), message(header, false) + std::string(20, ' ') + "AZ" + message({}, false) + "AZ");
  }
}

TEST(CCCC, ScreenSaveOfSeveralPlotsEndsWithAddress999) {
  struct Case {
    const char* name;
    bool fromScreen;
    int plots;
    bool merge;
    std::vector<int> want;
  };
  // The closing address command, the values from 1 on, appears only when three things hold
  // together: a screen save, more than one plot, and no merging. Each of the other rows breaks one
  // of them.
  const Case cases[] = {
      {"screen save of two plots", true, 2, false, {2, 38, 10, 1, 0, 10, 49}},
      {"screen save with /MERGE", true, 2, true, {2, 38, 10}},
      {"screen save of one plot", true, 1, false, {2, 38, 10}},
      {"whole plot", false, 2, false, {2, 38, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriterRun w;
    link(w);
    w.ctx.counters.plots = c.plots;
    w.ctx.options.mergePlots = c.merge;
    w.records({draw(10, 0)});
    ASSERT_EQ(write_pci(w, {.xmin = 0, .xmax = 100, .ymin = 0, .ymax = 100}, c.fromScreen), std::nullopt);
    EXPECT_EQ(w.output(), kHeader + message(c.want));
  }
}

TEST(CCCC, ScreenSaveWritesTheChosenRecordsOnly) {
  const record::Extents window{.xmin = 0, .xmax = 100, .ymin = 0, .ymax = 100};
  {
    WriterRun w;
    link(w);
    w.records({draw(10, 0), draw(20, 0), draw(30, 0), draw(40, 0)});
    // Calls CCCC directly because write_pci() passes the full range. Record 1 is not replayed, so
    // the first delta is 20 and not the 10 steps from record 1 to record 2.
    const auto stop = run_pci(w, [&](const render::OutputContext& out, const vector_out::PciLink& link,
                                     const render::PlotRecords& records, std::int32_t) {
      vector_out::CCCC(out, link, true, window, records, 2, 3);
    });
    ASSERT_EQ(stop, std::nullopt);
    // From the record origin (0, 0) to 20, then to 30.
    EXPECT_EQ(w.output(), kHeader + message({2, 38, 20, 38, 10}));
  }
}

TEST(CCCC, WriteErrors) {
  {
    WriterRun w;
    link(w);
    // On Linux this device opens normally but refuses written data as if the disk were full.
    // WriterRun::run keeps an output that is already open, so the writer really gets this one.
    ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
    EXPECT_EQ(write_pci(w, {.xmin = 0, .xmax = 100, .ymin = 0, .ymax = 100}), "STOP [WRTBUF]");
    EXPECT_EQ(w.lines().back(), "Write error output file");
  }
  {
    // A screen save gives up the file, lets the preview report it and returns.
    WriterRun w;
    link(w);
    ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
    int reported = 0;
    // Starts as true so that the false checked below can only come from CCCC.
    bool written = true;
    EXPECT_EQ(run_pci(w,
                      [&](const render::OutputContext& out, const vector_out::PciLink& link,
                          const render::PlotRecords& records, std::int32_t n) {
                        written = vector_out::CCCC(out, link, true, {.xmin = 0, .xmax = 100, .ymin = 0, .ymax = 100},
                                                   records, 1, n, [&] { ++reported; });
                      }),
              std::nullopt);
    EXPECT_FALSE(written);
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(w.ctx.output.is_open());
    EXPECT_TRUE(w.lines().empty());
  }
}

TEST(CCCC, UnreadableRecordStopsTheRun) {
  WriterRun w;
  link(w);
  w.records({draw(10, 0)});
  EXPECT_EQ(run_pci(w,
                    [](const render::OutputContext& out, const vector_out::PciLink& link,
                       const render::PlotRecords& records, std::int32_t n) {
                      // Asks for one record more than the vector file holds, so the read of record
                      // 2 fails and the stop line names the writer.
                      vector_out::CCCC(out, link, false, {.xmin = 0, .xmax = 100, .ymin = 0, .ymax = 100}, records, 1,
                                       n + 1);
                    }),
            "STOP [CCCC]");
  EXPECT_EQ(w.lines().back(), "Read error temporary data file");
}

// The drawn segments of a record list with their pens, moved by (-dx, -dy); zero-length draws
// are left out and a long line split into equal pieces counts as one.
using Segment = std::tuple<int, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
std::vector<Segment> segments(const std::vector<record::VectorRecord>& recs, std::int32_t dx, std::int32_t dy) {
  std::vector<Segment> out;
  std::int32_t x = 0, y = 0;
  int p = 0;
  for (const auto& r : recs) {
    // Codes 10 to 26 select pens 0 to 16; code 2 is a draw and code 3 a move. Other codes leave
    // pen and position alone.
    if (r.code >= 10 && r.code <= 26) p = r.code - 10;
    if (r.code == 2 && (r.x != x || r.y != y)) {
      const Segment next{p, x - dx, y - dy, r.x - dx, r.y - dy};
      if (!out.empty()) {
        auto& [lp, x1, y1, x2, y2] = out.back();
        const auto [np, nx1, ny1, nx2, ny2] = next;
        // Zero when both segments lie on one line. The products need 64 bits: 70500 * 70500 is
        // about 4.97 billion, beyond a 32-bit integer.
        const std::int64_t cross = std::int64_t{x2 - x1} * (ny2 - ny1) - std::int64_t{y2 - y1} * (nx2 - nx1);
        // Positive when both segments run the same way. A line drawn out and straight back, as
        // from (100, 100) to (164, 4196) and back, gives a negative value and stays two segments.
        const std::int64_t dot = std::int64_t{x2 - x1} * (nx2 - nx1) + std::int64_t{y2 - y1} * (ny2 - ny1);
        // Joins pieces of one pen that touch end to start. The 70500-step line in the read-back
        // test can thus arrive as several shorter draws and still compare equal.
        if (lp == np && x2 == nx1 && y2 == ny1 && cross == 0 && dot > 0) {
          // These names refer into out.back(), so the assignments lengthen the stored segment.
          x2 = nx2;
          y2 = ny2;
          // The continue skips the position update at the end of the loop, so it is done here;
          // otherwise the next segment would start from an old point.
          x = r.x;
          y = r.y;
          continue;
        }
      }
      out.push_back(next);
    }
    if (r.code == 2 || r.code == 3) {
      x = r.x;
      y = r.y;
    }
  }
  return out;
}

// The file this writer produces reads back through the input pass to the same drawing, also
// on a handshaking link with a response request string.
TEST(CCCC, ReadsBackToTheSameDrawing) {
  for (const bool handshake : {false, true}) {
    SCOPED_TRACE(handshake ? "handshake" : "XON/XOFF");
    WriterRun w;
    link(w);
    w.ctx.protocol.xonXoffOrDirect = !handshake;
    if (handshake) {
      w.ctx.controller.responseRequestDefined = true;
      w.ctx.controller.responseRequest = "RQ             ";
    }
    // Covers negative coordinates, lines above 70000 steps, a pen change between two draws, and
    // deltas of 64 and 4096, which are powers of the radix.
    const std::vector<support::Rec> recs{pen(1),          move(-500, 300), draw(70000, 300), draw(70000, 9000),
                                         pen(3),          draw(-500, 9000), move(100, 100),  draw(164, 4196),
                                         draw(100, 100)};
    w.records(recs);
    const record::Extents window{.xmin = -500, .xmax = 70000, .ymin = 100, .ymax = 9000};
    ASSERT_EQ(write_pci(w, window), std::nullopt);

    core::Console console;
    state::RunContext back(console);
    // Only the protocol settings are handed over. The controller state, with the response request
    // string, starts fresh and has to come from the file's header.
    back.protocol = w.ctx.protocol;
    ASSERT_TRUE(back.vectors.create(""));
    ASSERT_TRUE(back.plotFile.open(w.outputPath()));
    try {
      decoder::scan_plot_file(back);
    } catch (const core::FatalStop& stop) {
      FAIL() << stop.stop_line() << "\n" << console.text();
    }
    std::vector<record::VectorRecord> original, decoded;
    for (const auto& r : recs) original.push_back({r.x, r.y, r.code});
    // Records are numbered from 1, and the scan has left their number in the counters.
    for (std::int32_t n = 1; n <= back.counters.records; ++n) {
      record::VectorRecord r;
      ASSERT_TRUE(back.vectors.read(n, r));
      decoded.push_back(r);
    }
    // The writer makes the window's lower left corner its origin, so the decoded points are
    // already relative to it. The originals are shifted to match: (-500, 300) becomes (0, 200).
    EXPECT_EQ(segments(decoded, 0, 0), segments(original, window.xmin, window.ymin));
  }
}

}  // namespace
