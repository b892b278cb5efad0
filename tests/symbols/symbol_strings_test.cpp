// SYMBOL STRING COUNT, CONTROLLER and PLOTTER SYMBOL SCALING and SYMBOL CHARACTERISTICS: the
// decoded size, direction and shape, the listing, and the refusals.
#include "state/run_context.h"
#include "symbols/angles.h"
#include "symbols/symbol_values.h"
#include "tests/symbols/symbol_fixture.h"

namespace symbols_test {
namespace {

// Runs one message against the symbol settings a test has already put in ctx. An empty result
// means the decoder went through; otherwise it holds the name of the routine that stopped, which
// need not be the one that read the command.
struct Strings : CommandRun {
  using CommandRun::CommandRun;
  std::optional<std::string> run(const Message& m) {
    load(m);
    return decode();
  }
};

Message scaling(long long dx, long long dy) {
  Message m;
  support::controller_scaling(m, dx, dy);
  return m;
}

// The pass-through code picks the command: 7 is plotter symbol scaling, 0x5E the short and 0x5F
// the long form of the characteristics. Each pair becomes one delta, and what its two halves mean
// depends on its place in the list.
Message characteristics(int code, std::vector<std::pair<long long, long long>> deltas) {
  Message m;
  m.pass_through(code);
  for (const auto& [dx, dy] : deltas) m.delta_parameter(dx, dy);
  return m;
}

// A cell is 15 units of 10 steps, so each character advances 150 steps. The "1" starts at 150 + 2
// * 10 = 170 and 12 * 10 = 120, and two characters leave the pen at 300. This must hold although
// symbol set 4 is selected.
TEST(SYMSTR, PlotsFixedCodesWhateverTheSet) {
  Strings s;
  s.ctx.symbols.height = kUnit10;
  s.ctx.symbols.symbolSet = 4;
  Message m;
  support::symbol_string(m, "A1");
  ASSERT_EQ(s.run(m), std::nullopt);
  const auto r = s.records();
  ASSERT_EQ(r.size(), 5u + 5u);
  EXPECT_EQ(r[1], (VectorRecord{50, 150, D}));   // apex of "A"
  EXPECT_EQ(r[5], (VectorRecord{170, 120, M}));  // "1" starts at (2,12) of the next cell
  EXPECT_EQ(s.ctx.plot.currentX, 300);
}

TEST(SYMSTR, ControlBytesGiveCentredSymbols) {
  struct Case {
    int byte;
    std::size_t records;  // of the centred symbol drawn
  };
  // Bytes 0 to 15 and 16 to 31 both name the centred symbols 0 to 15; none advances.
  const Case cases[] = {{16, 7}, {0, 7}, {17, 17}, {1, 17}, {31, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    Strings s;
    s.ctx.symbols.height = kUnit10;
    // Raw codes: the command, a count of one, then the byte under test.
    s.load(std::vector<int>{5, 1, c.byte}, 0);
    ASSERT_EQ(s.decode(), std::nullopt);
    EXPECT_EQ(s.records().size(), c.records);
    EXPECT_EQ(s.ctx.plot.currentX, 0);
  }
}

// The limit is 63 characters for a radix of 64. Blanks still advance the pen, so 63 of them end at
// 63 * 150 = 9450. With 64 the count itself, the second character of the message, is refused
// before a record is written.
TEST(SYMSTR, CountUpToRadixMinusOne) {
  Strings ok(true);
  ok.ctx.symbols.height = kUnit10;
  Message m;
  support::symbol_string(m, std::string(63, ' '));
  ASSERT_EQ(ok.run(m), std::nullopt);
  EXPECT_EQ(ok.ctx.plot.currentX, 63 * 150);
  EXPECT_EQ(ok.lines().back(), "00000101  SYMBOL STRING COUNT: '" + std::string(63, ' ') + "'");

  Strings s;
  s.ctx.symbols.height = kUnit10;
  Message over;
  support::symbol_string(over, std::string(64, ' '));
  EXPECT_EQ(s.run(over), "SYMSTR");
  EXPECT_EQ(s.last_lines(4), failure_lines({"SYMBOL STRING COUNT: Number of characters exceeds radix value minus 1"}, at(2)));
  EXPECT_TRUE(s.records().empty());
}

TEST(SYMSTR, ShortStringAndMissingHeightStop) {
  Strings s;
  s.ctx.symbols.height = kUnit10;
  // The count promises three characters but one follows, so the read fails at position 4, just
  // past the loaded data.
  s.load(std::vector<int>{5, 3, 33});
  EXPECT_EQ(s.decode(), "SYMSTR");
  EXPECT_EQ(s.last_lines(4), failure_lines({"No more data in buffer"}, at(4)));

  // The height keeps its initial value here. The string itself is accepted, and the stop comes
  // from SYMVEC, which does the drawing.
  Strings h;
  Message m;
  support::symbol_string(m, "A");
  EXPECT_EQ(h.run(m), "SYMVEC");
}

// Each delta component is scaled by 15/16 before length and direction are taken: 160 becomes 150,
// and (160, 160) gives 150 * sqrt(2) = 212.132 steps. Directions run from 0 up to 2 pi, so
// straight down is 3 pi / 2 and not a negative angle. The height is kept in inches, hence the
// factor 2032.
TEST(CSCALE, DeltaGivesHeightAndDirection) {
  struct Case {
    long long dx, dy;
    float height;  // in steps
    float angle;
  };
  const Case cases[] = {
      {0, 160, 150.0f, symbols::kPi / 2.0f},
      {-160, 0, 150.0f, symbols::kPi},
      {0, -160, 150.0f, 3.0f * symbols::kPi / 2.0f},
      {160, 160, 212.132f, symbols::kPi / 4.0f},
      {160, -160, 212.132f, 7.0f * symbols::kPi / 4.0f},
      {271, 0, 254.0f, 0.0f},  // 254.06 truncated
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    Strings s;
    ASSERT_EQ(s.run(scaling(c.dx, c.dy)), std::nullopt);
    EXPECT_NEAR(s.ctx.symbols.height * 2032.0f, c.height, 0.01f);
    EXPECT_NEAR(s.ctx.symbols.angle, c.angle, 1e-5f);
  }
}

// The position shows how far the decoder came. An undefined angle is reported at the delta,
// position 2, while a selected plotter font is refused at the command itself, position 1.
TEST(CSCALE, ListingAndRefusals) {
  Strings listed(true);
  ASSERT_EQ(listed.run(scaling(0, 160)), std::nullopt);
  EXPECT_EQ(listed.lines().back(), "00000101  CONTROLLER SYMBOL SCALING: Height=   0.074, Angle=   1.571");

  Strings zero;
  EXPECT_EQ(zero.run(scaling(1, 1)), "CSCALE");  // 15/16 of one step is nothing
  EXPECT_EQ(zero.last_lines(4), failure_lines({"CONTROLLER SYMBOL SCALING: Angle in delta undefined"}, at(2), " "));

  Strings font;
  font.ctx.symbols.plotterFont = 1;
  EXPECT_EQ(font.run(scaling(0, 160)), "CSCALE");
  EXPECT_EQ(font.last_lines(4),
            failure_lines({"CONTROLLER SYMBOL SCALING: Plotter font selected - no scaling possible"}, at(1)));
}

// Here the delta counts in full, without the 15/16 of controller scaling: -150 gives a height of
// 150 steps and a direction of pi. The font is checked before the delta is read, so its refusal is
// reported at position 2 and the zero delta at position 3.
TEST(PSCALE, OnlyWithAPlotterFont) {
  Strings s(true);
  s.ctx.symbols.plotterFont = 1;
  ASSERT_EQ(s.run(characteristics(7, {{-150, 0}})), std::nullopt);
  EXPECT_NEAR(s.ctx.symbols.height * 2032.0f, 150.0f, 0.01f);
  EXPECT_NEAR(s.ctx.symbols.angle, symbols::kPi, 1e-6f);
  EXPECT_EQ(s.lines().back(), "00000100 - Plotter Symbol Scaling: Height=   0.074, Angle=   3.142");

  Strings none;
  EXPECT_EQ(none.run(characteristics(7, {{0, 150}})), "PSCALE");
  EXPECT_EQ(none.last_lines(4),
            failure_lines({"PLOTTER SYMBOL SCALING: Controller font selected - no scaling possible"}, at(2)));

  Strings zero;
  zero.ctx.symbols.plotterFont = 1;
  EXPECT_EQ(zero.run(characteristics(7, {{0, 0}})), "PSCALE");
  EXPECT_EQ(zero.last_lines(4), failure_lines({"PLOTTER SYMBOL SCALING: Angle in delta undefined"}, at(3), " "));
}

// The first delta gives the signed height in its y, the second the direction, the third the
// rotation in x and the aspect ratio in y: 0x18 is 24 sixteenths, or 1.5. The short form has no
// slant and resets an earlier 0.5 to 0.
TEST(SYMCHR, ShortAndLongForms) {
  Strings s(true);
  s.ctx.symbols.slant = 0.5f;
  ASSERT_EQ(s.run(characteristics(0x5E, {{0, -203}, {0, 10}, {359, 0x18}})), std::nullopt);
  const auto& st = s.ctx.symbols;
  EXPECT_NEAR(st.height, -203.0f / 2032.0f, 1e-7f);
  EXPECT_NEAR(st.angle, symbols::kPi / 2.0f, 1e-6f);
  EXPECT_EQ(st.characterRotation, 359);
  EXPECT_EQ(st.aspectRatio, 1.5f);
  EXPECT_EQ(st.slant, 0.0f);
  EXPECT_EQ(st.spacing, 1.0f) << "the short form carries no spacing";
  EXPECT_EQ(s.lines().back().substr(s.lines().back().find(" - SYMBOL")),
            " - SYMBOL CHARACTERISTICS: Height=  -0.100,Angle=   1.571, Chrrot=359, Asprat=   1.500");

  Strings l(true);
  // The fourth delta of the long form holds slant and spacing. The top bit is a sign, so 0x98 is
  // -24/16 = -1.5 and 0xFF is -127/127 = -1, while 0x28 is 40/16 = 2.5.
  ASSERT_EQ(l.run(characteristics(0x5F, {{0, 203}, {10, 0}, {0, 0x98}, {0xFF, 0x28}})), std::nullopt);
  EXPECT_EQ(l.ctx.symbols.aspectRatio, -1.5f);
  EXPECT_EQ(l.ctx.symbols.slant, -1.0f);
  EXPECT_EQ(l.ctx.symbols.spacing, 2.5f);
  EXPECT_NE(l.lines().back().find(", Slant=  -1.000,Chrspc=   2.500"), std::string::npos) << l.lines().back();
}

// The reported position is the first character of the offending delta: 3 + 2 + 1 = 6 for the
// second and 3 + 2 + 2 + 1 = 8 for the third. Rotation 359 is still accepted, 360 is not.
TEST(SYMCHR, Refusals) {
  struct Case {
    const char* name;
    std::vector<std::pair<long long, long long>> deltas;
    std::string message;
    std::int32_t position;
  };
  // Pass-through 11 and two nibbles, then deltas of a character and one digit.
  const Case cases[] = {
      {"no direction", {{0, 10}, {0, 0}}, "SYMBOL CHARACTERISTICS: Angle in delta undefined", at(6)},
      {"rotation 360", {{0, 10}, {1, 0}, {360, 0}}, "SYMBOL CHARACTERISTICS: Wrong character rotation value", at(8)},
      {"negative rotation", {{0, 10}, {1, 0}, {-1, 0}}, "SYMBOL CHARACTERISTICS: Wrong character rotation value", at(8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Strings s;
    EXPECT_EQ(s.run(characteristics(0x5E, c.deltas)), "SYMCHR");
    EXPECT_EQ(s.last_lines(4), failure_lines({c.message}, c.position, " "));
  }
}

// Both functions look at the low 8 bits as sign and magnitude, so 0x118 reads like 0x18. They
// differ in the divisor, 16 against 127. Sixteenths are exact in a float and can be compared for
// equality; the slant values cannot.
TEST(SymbolValues, FixedPointAndSlantBytes) {
  struct Case {
    std::int32_t component;
    float fixed, slant;
  };
  const Case cases[] = {
      {0x18, 1.5f, 24.0f / 127.0f}, {0x98, -1.5f, -24.0f / 127.0f}, {0x7F, 7.9375f, 1.0f},
      {0xFF, -7.9375f, -1.0f},      {0x10, 1.0f, 16.0f / 127.0f},   {0x118, 1.5f, 24.0f / 127.0f},
      {-104, -1.5f, -24.0f / 127.0f},  // low 8 bits of a negative component: 0x98
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    EXPECT_EQ(symbols::fixed_point_byte(c.component), c.fixed);
    EXPECT_FLOAT_EQ(symbols::slant_byte(c.component), c.slant);
  }
}

}  // namespace
}  // namespace symbols_test
