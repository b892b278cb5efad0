// paint's PNG files as readers see them: the same pixels back through our own test decoder and
// the Python imaging library, with the resolution and texts; pngcheck finds no fault; a plain
// picture compresses; and the same-ink helper tells a one-pixel shift from a real difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "paint/band_painter.h"
#include "paint/png.h"
#include "paint/png_rows.h"
#include "tests/support/external_tools.h"
#include "tests/support/png_pixels.h"
#include "tests/support/temp_dir.h"

namespace {

// Noise in the top half (every filter has something to do), lines and ground below.
paint::Canvas sample_picture(int width, int height) {
  paint::Canvas canvas(width, height);
  std::mt19937 random(3);
  paint::Pixels p = canvas.pixels();
  // Integer division: a picture one row high gets no noise, one of 11 rows gets 5.
  for (int r = 0; r < height / 2; ++r)
    for (int c = 0; c < width; ++c) p.row(r)[c] = random() & 0xFFFFFF;
  paint::BandPainter painter(p, 3);
  painter.pen(3, 0xFF0000);
  painter.line(0, height * 0.75, width, height * 0.6);
  painter.pen(1, 0x0000FF);
  painter.line(width * 0.5, height * 0.5, width * 0.2, height);
  // The strokes must be in the pixels before the canvas is handed back.
  painter.finish();
  return canvas;
}

// Runs the command in the test's folder. The result is the status from std::system, so only its
// being zero or not is used. Output and errors both go to out.log, which each run starts afresh.
int run(const support::TempDir& dir, const std::string& command) {
  return std::system(("cd '" + dir.path().string() + "' && " + command + " > out.log 2>&1").c_str());
}

TEST(PaintPng, PixelsComeBackThroughOurDecoderInTheSameBytesOnAnyThreads) {
  // From a single pixel up to a height of exactly three times kPngPartRows.
  for (const auto& [w, h] : {std::pair{1, 1}, {37, 11}, {300, 200}, {64, 3 * paint::kPngPartRows}}) {
    const paint::Canvas canvas = sample_picture(w, h);
    // The bytes written with default options are the reference for 2 and 7 threads.
    const auto bytes = paint::png_bytes(canvas.view());
    for (const int threads : {2, 7}) {
      paint::PngOptions options;
      options.threads = threads;
      EXPECT_TRUE(paint::png_bytes(canvas.view(), options) == bytes) << threads << " threads";
    }
    const auto back = support::read_png(std::string(bytes.begin(), bytes.end()));
    // The sizes are asserted first, since the pixel comparison below counts on w * h.
    ASSERT_EQ(back.width, w);
    ASSERT_EQ(back.height, h);
    EXPECT_TRUE(back.pixels == std::vector(canvas.view().data, canvas.view().data + w * h)) << w << " x " << h;
  }
}

TEST(PaintPng, AGroundOfOneColourCompresses) {
  const paint::Canvas white(2000, 1000);
  EXPECT_LT(paint::png_bytes(white.view()).size(), 20'000u);  // of 6 MB of pixels
}

TEST(PaintPng, PngcheckAndThePythonImagingLibraryReadPixelsResolutionAndTexts) {
  REQUIRE_TOOL("pngcheck");
  REQUIRE_PIL();
  support::TempDir dir;
  const paint::Canvas canvas = sample_picture(123, 77);
  support::write_file(dir / "p.png",
                      paint::png_bytes(canvas.view(), {.dpiX = 300,
                                                       .dpiY = 150,
                                                       .texts = {{"Title", "PLOT.PCI page 1"}, {"Software", "TAVO"}}}));
  ASSERT_EQ(run(dir, "pngcheck -v p.png"), 0) << support::read_file(dir / "out.log");
  // PNG stores whole pixels per metre: 300 / 0.0254 = 11811.02 becomes 11811, and 150 / 0.0254 =
  // 5905.5 becomes 5906.
  EXPECT_NE(support::read_file(dir / "out.log").find("11811x5906 pixels/meter"), std::string::npos)
      << support::read_file(dir / "out.log");
  // The resolution is rounded in the script because it comes back from whole pixels per metre:
  // 5906 * 0.0254 is 150.01, not 150.
  ASSERT_EQ(run(dir, "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('p.png'); "
                     "open('p.rgb', 'wb').write(im.convert('RGB').tobytes()); "
                     "print(im.size, [round(d) for d in im.info['dpi']], im.info['Title'], im.info['Software'])\""),
            0)
      << support::read_file(dir / "out.log");
  // An exact comparison, so a warning from Python would fail it as well.
  EXPECT_EQ(support::read_file(dir / "out.log"), "(123, 77) [300, 150] PLOT.PCI page 1 TAVO\n");
  std::string expected;
  // Rows from the top, three bytes a pixel with red first: 0x123456 gives 12 34 56, the order of
  // the RGB bytes the script wrote.
  for (int r = 0; r < 77; ++r)
    for (int c = 0; c < 123; ++c)
      for (const int shift : {16, 8, 0}) expected += static_cast<char>(canvas.at(c, r) >> shift);
  EXPECT_TRUE(support::read_file(dir / "p.rgb") == expected);
}

TEST(PaintPng, TheSameInkHelperAllowsOnePixelAndNoMore) {
  REQUIRE_PIL();
  support::TempDir dir;
  // A grid of lines, and the same grid moved by one and by three pixels.
  const auto grid = [](double shift) {
    paint::Canvas c(200, 150);
    paint::BandPainter p(c.pixels(), 1);
    p.pen(1.5, 0x000000);
    // Ten vertical lines, at 10 to 190, and below seven horizontal ones, at 10 to 130. With 20
    // pixels between them, a line moved by 3 stays 17 from the next and cannot pass for it.
    for (int k = 10; k < 200; k += 20) p.line(k + shift, 0, k + shift, 150);
    for (int k = 10; k < 150; k += 20) p.line(0, k + shift, 200, k + shift);
    p.finish();
    return paint::png_bytes(c.view());
  };
  support::write_file(dir / "a.png", grid(0));
  support::write_file(dir / "b.png", grid(1));
  support::write_file(dir / "c.png", grid(3));
  const std::string helper = "/usr/bin/python3 " TAVO_SOURCE_DIR "/tests/support/same_ink.py";
  EXPECT_EQ(run(dir, helper + " a.png a.png --at-least 1"), 0) << support::read_file(dir / "out.log");
  EXPECT_EQ(run(dir, helper + " a.png b.png --at-least 0.99"), 0) << support::read_file(dir / "out.log");
  // A helper that could not start would also give a nonzero status; the two runs above, which must
  // give 0, rule that out.
  EXPECT_NE(run(dir, helper + " a.png c.png --at-least 0.99"), 0) << support::read_file(dir / "out.log");
}

}  // namespace
