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
#include <vector>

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
  // With PAINT_PNG_PRELOAD=1 the PostScript is read into memory first, so the time of the
  // drawing alone is shown (memory then grows with the plot).
  const bool preload = std::getenv("PAINT_PNG_PRELOAD") != nullptr;
  struct Op {
    char kind;  // 'l', 'm', 'c' (colour), 'w' (line width)
    double v[3];
  };
  std::vector<Op> ops;
  long lines = 0;
  {
    paint::BandPainter painter(canvas.pixels(), threads);
    painter.pen(1, 0x000000);
    double lineWidth = 0;
    const auto apply = [&](const Op& o) {
      switch (o.kind) {
        case 'l': painter.line_to(o.v[0] * k, (heightPt - o.v[1]) * k); ++lines; break;
        case 'm': painter.move_to(o.v[0] * k, (heightPt - o.v[1]) * k); break;
        case 'c': {
          const auto byte = [](double c) { return static_cast<paint::Rgb>(c * 255 + 0.5) & 0xFF; };
          painter.pen(lineWidth * k, byte(o.v[0]) << 16 | byte(o.v[1]) << 8 | byte(o.v[2]));
          break;
        }
        default: lineWidth = o.v[0];
      }
    };
    std::string text;
    while (std::getline(in, text)) {
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (text.empty() || text[0] == '%') continue;
      // Up to three numbers, then the operator.
      Op o{' ', {0, 0, 0}};
      const char* p = text.c_str();
      int n = 0;
      char* end = nullptr;
      while (n < 3) {
        const double d = std::strtod(p, &end);
        if (end == p) break;
        o.v[n++] = d;
        p = end;
      }
      while (*p == ' ') ++p;
      const std::string_view op(p);
      if ((op == "l" || op == "m") && n == 2) o.kind = op[0];
      else if (op == "srgb" && n == 3) o.kind = 'c';
      else if (op.ends_with("setlinewidth") && n >= 1) o = {'w', {o.v[n - 1], 0, 0}};
      else continue;
      if (preload) ops.push_back(o);
      else apply(o);
    }
    const auto drawing = Clock::now();
    if (preload) std::fprintf(stderr, "read %zu operators: %.3f s\n", ops.size(), seconds_since(start));
    for (const Op& o : ops) apply(o);
    painter.finish();
    std::fprintf(stderr, "drawn %ld lines on %d threads: %.3f s %s\n", lines, painter.threads(),
                 seconds_since(drawing), preload ? "" : "after reading, which draws as it goes");
  }
  const auto encoding = Clock::now();
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return 1;
  paint::write_png(canvas.view(), {.dpiX = dpi, .dpiY = dpi, .texts = {{"Software", "tavo paint bench"}}, .level = 6, .threads = threads},
                   [&](std::span<const std::uint8_t> piece) { std::fwrite(piece.data(), 1, piece.size(), out); });
  const bool ok = std::fclose(out) == 0;
  std::fprintf(stderr, "PNG of %d x %d written: %.3f s; all %.3f s\n", canvas.width(), canvas.height(),
               seconds_since(encoding), seconds_since(start));
  return ok ? 0 : 1;
}
