// paint's picture of one of our PostScript files, as the PNG writer will draw it: the page's
// lines read from the PostScript (the operators our writer uses: m, l, s, srgb, setlinewidth,
// showpage), drawn anti-aliased at the resolution on all cores (or `threads`), and written as a
// compressed PNG. Prints the time of each step on stderr. bench/png_vs_ghostscript.sh runs it
// beside ghostscript.
// Usage: paint_png <plot.ps> <out.png> [dpi = 300] [threads = all cores] [width pt] [height pt]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "paint/band_painter.h"
#include "paint/png.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: paint_png <plot.ps> <out.png> [dpi] [threads] [width pt] [height pt]\n");
    return 2;
  }
  const double dpi = argc > 3 ? std::atof(argv[3]) : 300;
  const int threads = argc > 4 ? std::atoi(argv[4]) : 0;
  const double widthPt = argc > 5 ? std::atof(argv[5]) : 595, heightPt = argc > 6 ? std::atof(argv[6]) : 842;
  const double k = dpi / 72;
  const auto start = Clock::now();
  paint::Canvas canvas(static_cast<int>(widthPt * k + 0.5), static_cast<int>(heightPt * k + 0.5));
  std::ifstream in(argv[1]);
  std::string text;
  double drawSeconds = 0;
  long lines = 0;
  {
    paint::BandPainter painter(canvas.pixels(), threads);
    painter.pen(1, 0x000000);
    double lineWidth = 0;
    double v[3] = {0, 0, 0};
    while (std::getline(in, text)) {
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (text.empty() || text[0] == '%') continue;
      // Up to three numbers, then the operator.
      const char* p = text.c_str();
      int n = 0;
      char* end = nullptr;
      while (n < 3) {
        const double d = std::strtod(p, &end);
        if (end == p) break;
        v[n++] = d;
        p = end;
      }
      while (*p == ' ') ++p;
      const std::string_view op(p);
      if (op == "l" && n == 2) {
        painter.line_to(v[0] * k, (heightPt - v[1]) * k);
        ++lines;
      } else if (op == "m" && n == 2) {
        painter.move_to(v[0] * k, (heightPt - v[1]) * k);
      } else if (op == "srgb" && n == 3) {
        const auto byte = [](double c) { return static_cast<paint::Rgb>(c * 255 + 0.5) & 0xFF; };
        painter.pen(lineWidth * k, byte(v[0]) << 16 | byte(v[1]) << 8 | byte(v[2]));
      } else if (op.ends_with("setlinewidth") && n >= 1) {
        lineWidth = v[n - 1];
      }
    }
    const auto drawn = Clock::now();
    painter.finish();
    drawSeconds = seconds_since(start);
    std::fprintf(stderr, "read and drawn %ld lines on %d threads: %.3f s (the last %.3f s after reading)\n", lines,
                 painter.threads(), drawSeconds, seconds_since(drawn));
  }
  const auto encoding = Clock::now();
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return 1;
  paint::write_png(canvas.view(), {.dpiX = dpi, .dpiY = dpi, .texts = {{"Software", "tavo paint bench"}}},
                   [&](std::span<const std::uint8_t> piece) { std::fwrite(piece.data(), 1, piece.size(), out); });
  const bool ok = std::fclose(out) == 0;
  std::fprintf(stderr, "PNG of %d x %d written: %.3f s; all %.3f s\n", canvas.width(), canvas.height(),
               seconds_since(encoding), seconds_since(start));
  return ok ? 0 : 1;
}
