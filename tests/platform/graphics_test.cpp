// The graphics screen without a window: palette levels, lines, pixels, text, the screen-unit
// plot, the PNG capture, cursor masks, window geometry and the scripted input.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

using platform::Framebuffer;

// Wanted values follow level * 255 / 63: level 28 gives 113.3 and so 113, level 42 exactly 170.
// Levels outside 0..63 take the nearer end, -5 as 0 and 99 as 255.
TEST(Palette, SixBitLevelsSpreadOverEightBits) {
  const std::pair<int, int> cases[] = {{0, 0}, {21, 85}, {28, 113}, {42, 170}, {63, 255}, {-5, 0}, {99, 255}};
  for (const auto& [level, want] : cases) {
    SCOPED_TRACE(level);
    EXPECT_EQ(platform::dac_to_8bit(level), want);
  }
  Framebuffer screen(16);
  screen.set_palette(3, 42, 0, 21);
  // set_palette takes six-bit levels while palette() gives eight-bit ones, so 42, 0, 21 read back
  // as 170, 0, 85.
  EXPECT_EQ(screen.palette(3), (platform::Rgb{170, 0, 85}));
  screen.set_palette(16, 63, 63, 63);  // no such register: nothing changes
  EXPECT_EQ(screen.palette(15), (platform::Rgb{255, 255, 255}));
}

// The highest colour is the number of colours less one: asking for 16 of 16 gives 15, and asking
// for 15 of 2 gives 1. Negative requests become 0.
TEST(Framebuffer, ColourIsClampedToTheMode) {
  const struct {
    int colours, asked, want;
  } cases[] = {{16, 15, 15}, {16, 16, 15}, {16, -1, 0}, {2, 15, 1}, {2, 1, 1}, {2, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.colours) + " colours, asked " + std::to_string(c.asked));
    Framebuffer screen(c.colours);
    screen.set_colour(c.asked);
    EXPECT_EQ(screen.colour(), c.want);
  }
}

TEST(Framebuffer, LineHitsBothEndsAndStaysOnTheScreen) {
  Framebuffer screen(16);
  screen.set_colour(5);
  // The line spans 20 columns and 5 rows, so columns are the longer axis, and with both ends
  // included it has 30 - 10 + 1 = 21 pixels.
  screen.line(10, 20, 30, 25);
  EXPECT_EQ(screen.pixel(10, 20), 5);
  EXPECT_EQ(screen.pixel(30, 25), 5);
  int count = 0;
  // The scan covers the whole screen, so a stray pixel away from the line or a column drawn twice
  // in different rows would push the count above 21.
  for (int r = 0; r < 480; ++r)
    for (int c = 0; c < 640; ++c) count += screen.pixel(c, r) == 5;
  EXPECT_EQ(count, 21);  // one pixel per column of the longer axis
}

// The ends lie up to 4,000,000,000 columns apart, more than a 32-bit int can hold, so the cut has
// to work in a wider type. Stepping pixel by pixel from such an end would also take billions of
// steps before reaching the screen.
TEST(Framebuffer, LinesFarOffTheScreenAreCutNotWalked) {
  const struct {
    const char* name;
    int c0, r0, c1, r1;
    // In the case marked -1 both columns are negative, so the line cannot touch the screen
    // although its rows run from -5 to 700.
    int onColumn, onRow;  // a pixel that must be drawn, or -1
  } cases[] = {
      {"across the top row from far left to far right", -2000000000, 0, 2000000000, 0, 320, 0},
      {"down the middle from far above", 100, -1500000000, 100, 1500000000, 100, 240},
      {"entirely beside the screen", -900000000, -5, -800000000, 700, -1, -1},
      {"diagonal through a corner", -10, -10, 10, 10, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Framebuffer screen(16);
    screen.set_colour(9);
    screen.line(c.c0, c.r0, c.c1, c.r1);
    // A column of -1 picks the other check: the whole index buffer is searched and must hold no
    // pixel of colour 9.
    if (c.onColumn >= 0) EXPECT_EQ(screen.pixel(c.onColumn, c.onRow), 9);
    else EXPECT_EQ(std::count(screen.indices().begin(), screen.indices().end(), 9), 0);
  }
}

TEST(Framebuffer, PixelsOutsideTheScreenReadAsZeroAndAreNotWritten) {
  Framebuffer screen(16);
  // One position just past each of the four edges: left, right, top and bottom.
  for (const auto& [c, r] : std::initializer_list<std::pair<int, int>>{{-1, 0}, {640, 0}, {0, -1}, {0, 480}}) {
    screen.set_pixel(c, r, 7);
    EXPECT_EQ(screen.pixel(c, r), 0);
  }
  // Reading zero outside is not enough. The buffer is stored row by row, so an unchecked write to
  // (640, 0) would land on (0, 1); the search of the whole buffer catches that.
  EXPECT_EQ(std::count(screen.indices().begin(), screen.indices().end(), 7), 0);
  // The last valid corner still takes a write, so the bounds check does not cut off the edge
  // itself.
  screen.set_pixel(639, 479, 7);
  EXPECT_EQ(screen.pixel(639, 479), 7);
}

TEST(Framebuffer, TextFillsItsCellsOnTheBottomRow) {
  Framebuffer screen(16);
  screen.set_colour(15);
  screen.line(0, 470, 639, 470);  // under the text: covered by the cells' ground
  screen.set_colour(2);
  // Text is placed in cells of 8 by 16 pixels, not in pixels: row 29 begins at pixel row 29 * 16 =
  // 464 and ends at 479, and two letters fill columns 0 to 15.
  screen.text(0, 29, "AB");
  int lit = 0;
  for (int r = 464; r < 480; ++r)
    for (int c = 0; c < 16; ++c) {
      const int p = screen.pixel(c, r);
      // Colour 15 from the line at row 470 must be gone here. A cell paints its unlit pixels with
      // 0 instead of leaving what was there before.
      EXPECT_TRUE(p == 0 || p == 2) << c << "," << r;
      lit += p == 2;
    }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(screen.pixel(16, 470), 15);  // beyond the text nothing changed
  // Row 463 is the last one above the cells, so the text must not reach it.
  EXPECT_EQ(screen.pixel(3, 463), 0);
}

TEST(Framebuffer, GlyphsAreDistinct) {
  // Equal glyphs collapse in the set, so two characters sharing one shape would leave fewer than
  // the 94 entries expected for codes 33 to 126.
  std::set<std::array<std::uint8_t, 16>> seen;
  for (int c = 33; c < 127; ++c) seen.insert(platform::glyph(static_cast<unsigned char>(c)));
  EXPECT_EQ(seen.size(), 94u);
  EXPECT_EQ(platform::glyph(' '), (std::array<std::uint8_t, 16>{}));
}

TEST(Framebuffer, ScreenUnitsSpanTheScreen) {
  Framebuffer screen(16);
  screen.set_colour(8);
  // Units count upwards from the origin while pixel rows count downwards, so an origin at the
  // bottom left pixel puts the whole screen at positive units.
  screen.set_unit_origin(0, 479);
  screen.unit_move(0, 0);
  // 11 units span the 639 steps from the first column to the last, and 8.5 units the 479 steps
  // between the rows, which ends the line in the top right corner.
  screen.unit_draw(11, 8.5f);
  EXPECT_EQ(screen.pixel(0, 479), 8);
  EXPECT_EQ(screen.pixel(639, 0), 8);
  screen.set_unit_origin(100, 300);
  screen.unit_move(0, 0);
  screen.unit_draw(0, 1);  // one unit up is 479 / 8.5 = 56.4 pixels
  // 300 - 56.4 = 243.6 is rounded to row 244, and row 243 above it must stay empty.
  EXPECT_EQ(screen.pixel(100, 244), 8);
  EXPECT_EQ(screen.pixel(100, 243), 0);
}

// ---- PNG

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Reads four bytes, highest first, as PNG and zlib store their numbers. The caller must make
  // sure that at + 3 lies inside the buffer. Widening to an unsigned type before the shift keeps a
  // top byte of 0x80 or more out of the sign bit of an int.
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The CRC-32 that PNG uses, worked out bit by bit without a table and apart from the encoder, so a
// mistake in the encoder's own checksum cannot hide itself. The register starts with all bits set
// and is inverted at the end.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

// Takes the encoded file apart in layers: chunks with their checksums, then the zlib stream from
// the IDAT data, then the rows. Each layer is checked before the next one relies on it, and the
// rows are finally compared with the screen's own RGB bytes.
TEST(Png, ChunksCheckAndStoredDataGivesThePixelsBack) {
  Framebuffer screen(16);
  screen.set_palette(4, 10, 20, 30);
  screen.set_colour(4);
  screen.line(0, 0, 639, 479);
  screen.set_pixel(5, 7, 14);
  const auto png = platform::encode_png(screen);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);

  std::vector<std::uint8_t> z;
  std::size_t at = 8;
  std::vector<std::string> types;
  // A chunk needs at least 12 bytes: length, type and CRC of four bytes each. One without data,
  // such as IEND, is exactly that long.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = be32(png, at);
    const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    types.push_back(type);
    // This has to stop the test on failure, because the CRC and the data copy below read as far as
    // the stated length.
    ASSERT_LE(at + 12 + length, png.size());
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // the count length + 4.
    EXPECT_EQ(be32(png, at + 8 + length), crc32(png.data() + at + 4, length + 4)) << type;
    if (type == "IHDR") {
      EXPECT_EQ(be32(png, at + 8), 640u);
      EXPECT_EQ(be32(png, at + 12), 480u);
      EXPECT_EQ(png[at + 16], 8);  // bit depth
      EXPECT_EQ(png[at + 17], 2);  // RGB
    }
    // Only the chunk's data is kept. Its four-byte length and four-byte type come first, so the
    // data starts at + 8.
    if (type == "IDAT") z.insert(z.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                 png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    at += 12 + length;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // The walk must end exactly at the end of the file; leftover bytes after IEND would show here.
  EXPECT_EQ(at, png.size());

  // zlib stream of stored blocks: header, then per block a flag byte, LEN and NLEN, the bytes.
  ASSERT_GE(z.size(), 6u);
  // A zlib header counts as valid only when its two bytes, read as one big-endian number, are a
  // multiple of 31.
  EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0);
  std::vector<std::uint8_t> raw;
  std::size_t p = 2;
  bool last = false;
  // One stored block holds at most 65535 bytes and the picture needs 922080, so the loop passes
  // through at least 15 blocks before the one whose lowest bit marks it as last.
  while (!last) {
    ASSERT_LE(p + 5, z.size());
    last = (z[p] & 1) != 0;
    EXPECT_EQ(z[p] >> 1, 0);  // stored
    // Block lengths are stored low byte first, unlike the PNG numbers. NLEN is the bitwise
    // complement of LEN, so the two differ in all 16 bits.
    const unsigned len = z[p + 1] | (z[p + 2] << 8);
    const unsigned nlen = z[p + 3] | (z[p + 4] << 8);
    EXPECT_EQ(len ^ 0xFFFFu, nlen);
    ASSERT_LE(p + 5 + len, z.size());
    raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(p + 5), z.begin() + static_cast<std::ptrdiff_t>(p + 5 + len));
    p += 5 + len;
  }
  // Adler-32 over the unpacked bytes: a is one plus their sum, b the sum of the successive values
  // of a, both modulo 65521. After the loop p stands just behind the last block, where the stream
  // stores this value high byte first.
  std::uint32_t a = 1, b = 0;
  for (const auto byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(be32(z, p), (b << 16) | a);

  // Each row is one filter byte and 640 * 3 colour bytes, 1921 in all. The packed screen has no
  // filter byte, so its rows start every 1920 bytes.
  ASSERT_EQ(raw.size(), 480u * (1 + 640 * 3));
  const auto rgb = screen.rgb();
  for (std::size_t r = 0; r < 480; ++r) {
    // Filter 0 leaves the bytes as they are; only then can the row be compared directly with the
    // screen's colours.
    ASSERT_EQ(raw[r * 1921], 0) << "filter of row " << r;
    ASSERT_EQ(std::memcmp(&raw[r * 1921 + 1], &rgb[r * 1920], 1920), 0) << "row " << r;
  }
  EXPECT_EQ(rgb[(7 * 640 + 5) * 3], 255);      // colour 14 is yellow: red full
  // The line drawn in colour 4 starts at (0, 0), and 30 * 255 / 63 = 121.4 gives 121. The + 2
  // picks the third byte of the pixel, blue.
  EXPECT_EQ(rgb[(0 * 640 + 0) * 3 + 2], 121);  // blue level 30 of colour 4
}

// ---- Cursor and window geometry

TEST(Cursor, AndXorMasksBecomeDataAndMask) {
  platform::CursorShape shape;
  // Row 0: the four AND / XOR combinations in the leftmost four pixels.
  shape.screenMask[0] = 0b1100'0000'0000'0000;  // AND 1 1 0 0
  // The highest bit of the word is the leftmost pixel, so the top four bits of the two words pair
  // up as the columns 0 to 3 in the cases below.
  shape.cursorMask[0] = 0b0101'0000'0000'0000;  // XOR 0 1 0 1
  const auto b = platform::cursor_bitmaps(shape);
  // In the result, too, the highest bit of the first byte is column 0. The helper looks at that
  // byte only, which is enough for columns 0 to 7 of row 0.
  auto bit = [](const std::array<std::uint8_t, 32>& bits, int column) { return (bits[0] >> (7 - column)) & 1; };
  // In these four cases the mask is the inverse of the AND bit, and data is set where AND and XOR
  // are equal. Black, with both bits 0, therefore gives data 1 and mask 1, while the inverted
  // pixel gives data 1 with mask 0.
  const struct {
    const char* name;
    int column, data, mask;
  } cases[] = {{"transparent", 0, 0, 0}, {"inverted", 1, 1, 0}, {"black", 2, 1, 1}, {"white", 3, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bit(b.data, c.column), c.data);
    EXPECT_EQ(bit(b.mask, c.column), c.mask);
  }
}

// A position is scaled by 640 / width and 480 / height with the fraction dropped: (3, 5) in 1280
// by 960 is 1.5 and 2.5, so column 1, row 2. Positions outside the window are held at the edge, -4
// as column 0 and 2000 as row 479.
TEST(WindowGeometry, PositionsMapBackToScreenPixels) {
  const struct {
    int x, y, w, h, column, row;
  } cases[] = {{0, 0, 1280, 960, 0, 0},     {1279, 959, 1280, 960, 639, 479}, {3, 5, 1280, 960, 1, 2},
               {-4, 2000, 640, 480, 0, 479}, {639, 479, 640, 480, 639, 479},  {1500, 1000, 1920, 1440, 500, 333}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " in " + std::to_string(c.w));
    const auto p = platform::window_to_screen(c.x, c.y, c.w, c.h);
    EXPECT_EQ(p.column, c.column);
    EXPECT_EQ(p.row, c.row);
  }
}

// The tighter side decides: 1920 by 1032 would fit three times across but only 2.15 times down, so
// the scale is 2. One missing row, 959 instead of 960, drops it to 1, and an area smaller than the
// screen still gets 1.
TEST(WindowGeometry, WholeScaleThatFits) {
  const struct {
    int w, h, scale;
  } cases[] = {{1920, 1032, 2}, {800, 600, 1}, {3840, 2112, 4}, {100, 100, 1}, {1280, 959, 1}, {2560, 1440, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(platform::fitting_scale(c.w, c.h), c.scale);
  }
}

// ---- Input script

TEST(Script, EventsAreReadAndOrderedByTime) {
  const auto parsed = platform::parse_script(
      "# a drag\n"
      "300 release left\n"
      "100 move 10 20\n"
      "\n"
      "200 press left\n"
      "400 key f1\n"
      "400 key esc\n"
      "500 key 65\n"
      "510 key x\n"
      "600 capture shot.png\n"
      "700 close\n");
  ASSERT_EQ(parsed.error, "");
  using K = platform::ScriptEvent::Kind;
  // The second value is the event's a: the column of a move, the button's bit, or the key code. A
  // number such as 65 is taken as the code itself, while the single letter x stands for its
  // character. The two keys at 400 keep the order of their lines.
  const std::vector<std::pair<K, int>> want{{K::Move, 10},   {K::Press, 1},  {K::Release, 1}, {K::Key, 1059}, {K::Key, 27},
                                            {K::Key, 65},    {K::Key, 'x'},  {K::Capture, 0}, {K::Close, 0}};
  ASSERT_EQ(parsed.events.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parsed.events[i].kind, want[i].first);
    EXPECT_EQ(parsed.events[i].a, want[i].second);
  }
  EXPECT_EQ(parsed.events[7].name, "shot.png");
}

TEST(Script, BadLinesAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"soon move 1 2\n", "line 1: time expected"},
      {"1 move 1 2\n2 move 3\n", "line 2: move needs a column and a row"},
      {"5 press thumb\n", "line 1: button left, right or middle expected"},
      {"\n\n5 key hyper\n", "line 3: unknown key 'hyper'"},
      {"5 jump\n", "line 1: unknown event 'jump'"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(platform::parse_script(text).error, error);
  }
}

// Builds a 16-colour screen without a window that takes its input from the script. The error of
// parse_script is not passed on, so the text given here must be a valid script.
platform::GraphicsScreen scripted(std::string_view text, bool mouse = true) {
  auto parsed = platform::parse_script(text);
  return platform::GraphicsScreen(16, nullptr, mouse, std::move(parsed.events), true);
}

TEST(ScriptedScreen, EventsArriveWhenTheirTimeHasCome) {
  auto g = scripted("50 move 100 200\n50 press left\n95 release left\n");
  // Time in these tests is simulated: each call of mouse() moves the clock on by 10 ms and then
  // delivers the events that are due.
  EXPECT_EQ(g.mouse().buttons, 0);  // 10 ms
  for (int i = 0; i < 3; ++i) g.mouse();
  const auto m = g.mouse();  // 50 ms
  EXPECT_EQ(m.buttons, platform::kLeftButton);
  EXPECT_EQ(m.column, 100);
  EXPECT_EQ(m.row, 200);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.mouse().buttons, platform::kLeftButton);  // up to 90 ms
  // This poll is at 100 ms, the first one after the release at 95.
  EXPECT_EQ(g.mouse().buttons, 0);
  EXPECT_FALSE(g.closed());
}

TEST(ScriptedScreen, AClickShorterThanOnePollIsStillSeen) {
  auto g = scripted("12 press right\n14 release right\n");
  EXPECT_EQ(g.mouse().buttons, 0);
  // At 20 ms both the press and the release are due. The press is reported alone and the release
  // kept for the next poll, otherwise the click would pass unnoticed between two polls.
  EXPECT_EQ(g.mouse().buttons, platform::kRightButton);
  EXPECT_EQ(g.mouse().buttons, 0);
}

TEST(ScriptedScreen, KeysQueueAndEscapeTestEmptiesThem) {
  auto g = scripted("0 key a\n0 key f1\n100 key b\n100 key esc\n100 key c\n");
  EXPECT_TRUE(g.key_waiting());
  EXPECT_EQ(g.read_key(), 'a');
  EXPECT_EQ(g.read_key(), platform::kF1);
  // Nothing is queued at this point, so read_key lets the simulated time run on to 100 ms, where
  // b, esc and c arrive together.
  EXPECT_EQ(g.read_key(), 'b');  // waited for
  EXPECT_TRUE(g.escape_pressed());
  EXPECT_FALSE(g.escape_pressed());  // 'c' went with the rest of the buffer
}

TEST(ScriptedScreen, TheEndOfTheScriptClosesTheWindowAsEsc) {
  auto g = scripted("100 press left\n");
  // Reading a key from a script that holds none must still return, or a caller would wait for
  // ever. The end of the script is therefore handed out as Esc.
  EXPECT_EQ(g.read_key(), platform::kEscape);  // no key will come: the script ends
  EXPECT_TRUE(g.closed());
  // The script never releases the left button, yet a closed screen reports no button held.
  EXPECT_EQ(g.mouse().buttons, 0);
  // After closing, Esc keeps coming: it was already read once above and is still waiting here.
  EXPECT_TRUE(g.key_waiting());
  EXPECT_TRUE(g.escape_pressed());
  // The clock has passed the last event, at 100 ms, by at least another 1000 ms.
  EXPECT_GE(g.now(), 1100);
}

TEST(ScriptedScreen, WithoutAMouseNoButtonIsEverSeen) {
  auto g = scripted("0 press left\n", false);
  // With the mouse turned off the reset reports failure, and the scripted press that is due at
  // once is dropped.
  EXPECT_FALSE(g.mouse_reset());
  EXPECT_EQ(g.mouse().buttons, 0);
}

TEST(ScriptedScreen, CaptureKeepsTheScreenOfThatMoment) {
  auto g = scripted("20 capture first\n40 capture second\n");
  g.pixels().set_pixel(1, 1, 3);
  // The two polls reach 20 ms, which takes the first capture before the second pixel is drawn.
  g.mouse();
  g.mouse();
  g.pixels().set_pixel(2, 2, 4);
  g.mouse();
  g.mouse();
  ASSERT_EQ(g.captures().size(), 2u);
  EXPECT_EQ(g.captures()[0].name, "first");
  // Captured indices run row by row, so (1, 1) is at 640 + 1. The first capture has to be a copy:
  // a view of the live screen would show the 4 drawn later at (2, 2).
  EXPECT_EQ(g.captures()[0].indices[640 + 1], 3);
  EXPECT_EQ(g.captures()[0].indices[2 * 640 + 2], 0);
  EXPECT_EQ(g.captures()[1].indices[2 * 640 + 2], 4);
}

}  // namespace
