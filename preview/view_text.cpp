/*
 * Scales a fixed-cell font by whole factors and lays out text with it. Widths follow from the
 * character count alone, so cutting and centring need no look at the glyphs. draw_key_help() ties
 * the functions together: it measures its lines with text_width(), cuts them with elided() and
 * paints them with draw_text().
 */
#include "preview/view_text.h"

#include <algorithm>

#include "platform/graphics_framebuffer.h"

namespace preview {
namespace {

constexpr std::string_view kKeys[] = {
    "Keys of the viewer",
    "",
    "wheel          zoom about the pointer",
    "left drag      move the picture",
    "right drag     zoom to the rectangle",
    "+  -           zoom in, out",
    "arrows         move the view",
    "0  Home        the whole page",
    "n  p           next, previous page",
    "1 to 8         pen on or off",
    "b              dark or light ground",
    "l              legend on or off",
    "s              save the view as PNG",
    "F1             save the view as PCI",
    "?  h           this list on or off",
    "Esc  q         end",
};

}  // namespace

int text_scale(int width, int height, int dotsPerInch) {
  // The smaller quotient decides: 2560 x 1440 at 96 dpi gives min(1, 0) + 1 = 1, and 3840 x 2160
  // gives min(1, 1) + 1 = 2. A dense display can raise the factor on a small window.
  return std::clamp(std::max(std::min(width / 2000, height / 1500) + 1, dotsPerInch / 96), 1, 4);
}

int text_width(std::string_view text, int scale) {
  return static_cast<int>(text.size()) * platform::kCharWidth * scale;
}

std::string elided(std::string_view text, int width, int scale) {
  const int cell = platform::kCharWidth * scale;
  if (text_width(text, scale) <= width) return std::string(text);
  // Three cells are kept for the dots: 100 pixels at scale 1 hold 12 cells of 8, so 9 characters
  // and "..." remain.
  const int room = width / cell - 3;
  if (room < 1) return "";
  return std::string(text.substr(0, static_cast<std::size_t>(room))) + "...";
}

void draw_text(Canvas& canvas, int column, int row, std::string_view text, std::uint32_t rgb, int scale) {
  if (scale <= 1) {
    canvas.text(column, row, text, rgb);
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int left = column + static_cast<int>(i) * platform::kCharWidth * scale;
    if (left >= canvas.width()) break;
    const auto bits = platform::glyph(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < platform::kCharHeight; ++r) {
      for (int c = 0; c < platform::kCharWidth; ++c) {
        // The highest bit is the leftmost pixel; each set bit becomes a square of scale x scale
        // pixels.
        if ((bits[static_cast<std::size_t>(r)] & (0x80 >> c)) != 0)
          canvas.fill(left + c * scale, row + r * scale, scale, scale, rgb);
      }
    }
  }
}

void draw_key_help(Canvas& canvas, bool dark, int scale) {
  int longest = 0;
  for (const auto line : kKeys) longest = std::max(longest, text_width(line, scale));
  const int lineHeight = (platform::kCharHeight + 2) * scale;
  const int width = longest + 24 * scale;
  const int height = static_cast<int>(std::size(kKeys)) * lineHeight + 16 * scale;
  // On a canvas smaller than the list the corner stays at 0, so the beginnings of the lines remain
  // visible and elided() cuts their ends.
  const int left = std::max(0, (canvas.width() - width) / 2);
  const int top = std::max(0, (canvas.height() - height) / 2);
  canvas.fill(left, top, width, height, dark ? 0x000000 : 0xFFFFFF, 235);
  const std::uint32_t ink = dark ? 0xE0E0E0 : 0x202020;
  canvas.frame(left, top, left + width - 1, top + height - 1, ink, false);
  int row = top + 8 * scale;
  for (const auto line : kKeys) {
    draw_text(canvas, left + 12 * scale, row, elided(line, canvas.width() - left - 12 * scale, scale), ink, scale);
    row += lineHeight;
  }
}

}  // namespace preview
