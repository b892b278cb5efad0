// The font sheet sample: the checked-in file is what the builder makes, and it decodes to the
// strokes its glyphs, labels and curves imply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "symbols/font.h"
#include "tests/support/samples.h"
#include "tests/support/symbol_builder.h"
#include "tests/support/temp_dir.h"

namespace {

const std::filesystem::path kSamples = std::filesystem::path(TAVO_SOURCE_DIR) / "samples";

std::string bytes_of(const support::PciFile& f) { return std::string(f.bytes().begin(), f.bytes().end()); }

// Glyph points of a built-in symbol: every stroke byte that is not an escape.
long points(int code) {
  const auto& r = symbols::font_table()[static_cast<std::size_t>(code)];
  long n = 0;
  for (int k = 1; k <= r[0]; ++k) n += (r[k] >> 4) != 15;
  return n;
}

TEST(FontSheet, CheckedInFileMatchesTheBuilder) {
  const auto sheet = support::font_sheet_sample();
  if (std::getenv("TAVO_UPDATE_SAMPLES") != nullptr) support::write_file(kSamples / "font_sheet.pci", sheet.bytes());
  EXPECT_EQ(support::read_file(kSamples / "font_sheet.pci"), bytes_of(sheet))
      << "run with TAVO_UPDATE_SAMPLES=1 to write samples/font_sheet.pci";
  // The sheet is framed like the other samples, so their configuration file serves it.
  EXPECT_EQ(support::read_file(kSamples / "TAVO.CFG"),
            support::config_text(sheet.framing(), support::kSampleConfigComment));
}

TEST(FontSheet, DecodesToTheStrokesOfItsGlyphs) {
  support::TempDir dir;
  support::write_file(dir / "font_sheet.pci", support::font_sheet_sample().bytes());
  std::filesystem::copy(kSamples / "TAVO.CFG", dir / "TAVO.CFG");
  const auto r = support::run_tavo(dir.path(), {"font_sheet.pci", "/FMT=HPGL", "/FILE=sheet.hpgl"});
  EXPECT_EQ(r.status, 0) << r.out;
  for (const auto& line : r.lines) EXPECT_EQ(line.find("STOP ["), std::string::npos) << line;
  EXPECT_TRUE(r.contains_line("Pens used:   1  2  3  4")) << r.out;

  // Each cell: two moves, the points of its label digits and of its symbol.
  long vectors = 0;
  for (int code = 0; code < symbols::kFontCodes; ++code) {
    vectors += 2 + points(code);
    for (const char digit : std::to_string(code)) vectors += points(digit - 16);
  }
  // Curves: three moves, a circle of 180 chords, two arcs of 135 chords, each with its move
  // back.
  vectors += 3 + 181 + 136 + 136;
  // The demonstration: three moves, a rectangle and a dashed circle of 180 chords, some of
  // which lie inside the exclusive window and never reach the line output.
  long shown = 0;
  for (const auto& line : r.lines) {
    if (line.find(" resulting vectors") != std::string::npos) shown = std::stol(line);
  }
  EXPECT_GT(shown, vectors + 3 + 4);
  EXPECT_LT(shown, vectors + 3 + 4 + 181);
  // The top of the centred markers in the first row and the right edge of the last column.
  EXPECT_TRUE(r.contains_line("Min. X      0.00 mm  Y      0.00 mm")) << r.out;
  EXPECT_TRUE(r.contains_line("Max. X     98.99 mm  Y    128.11 mm")) << r.out;
}

}  // namespace
