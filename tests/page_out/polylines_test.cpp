// The drawing calls of a page as the polylines of the PDF, SVG and PNG devices.
#include "page_out/polylines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/run_options.h"

namespace page_out {
namespace {

// Writes every call of the sink as text: "P1" a pen, "S x,y" a start, "T x,y" a point, "E".
class Recorder final : public PolylineSink {
 public:
  // A pen call is recorded even when it repeats the pen in use, which the case with two P2 entries
  // relies on.
  void pen(std::int32_t outputPen) override { calls.push_back("P" + std::to_string(outputPen)); }
  void start(double x, double y) override { calls.push_back("S " + point(x, y)); }
  void to(double x, double y) override { calls.push_back("T " + point(x, y)); }
  void end() override { calls.push_back("E"); }
  std::vector<std::string> calls;

 private:
  // Fractions are cut off, so the cases use a scale of 1 and whole steps to keep the expected text
  // exact.
  static std::string point(double x, double y) { return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)); }
};

TEST(PolylineDrawing, CallsBecomePolylines) {
  // One point a step, the plot origin at (100, 200) of the page.
  const layout::DrawingPage g{.width = 1000, .height = 1000, .left = 100, .bottom = 200, .sx = 1, .sy = 1};
  using Play = std::function<void(render::Drawing&)>;
  struct Case {
    const char* name;
    Play play;
    std::vector<std::string> want;
  };
  // Each list begins with P1, since the drawing reports pen 1 before any record is played. A start
  // is held back until something is drawn, so a move or a pen alone gives no S. Points are offset
  // by the plot origin: draw(10, 20) ends at 100 + 10, 200 + 20.
  const Case cases[] = {
      {"the first draw starts at the origin in pen 1",
       [](render::Drawing& d) { d.draw(10, 20); },
       {"P1", "S 100,200", "T 110,220", "E"}},
      {"a move ends the polyline and starts the next one",
       [](render::Drawing& d) { d.draw(10, 0), d.draw(10, 10), d.move(50, 50), d.draw(60, 50); },
       {"P1", "S 100,200", "T 110,200", "T 110,210", "E", "S 150,250", "T 160,250", "E"}},
      {"a pen change ends the polyline; the next draw starts at the last point",
       [](render::Drawing& d) { d.draw(10, 0), d.pen(3), d.draw(10, 10); },
       {"P1", "S 100,200", "T 110,200", "E", "P3", "S 110,200", "T 110,210", "E"}},
      {"after a pen change a stray record's point is where the draw starts",
       [](render::Drawing& d) { d.move(5, 5), d.pen(2), d.stray(30, 40), d.pen(2), d.draw(0, 0); },
       {"P1", "P2", "P2", "S 130,240", "T 100,200", "E"}},
      {"a stray record right after a move leaves the path at the move",
       [](render::Drawing& d) { d.move(5, 5), d.stray(30, 40), d.draw(0, 0); },
       {"P1", "S 105,205", "T 100,200", "E"}},
      {"a new plot goes back to the origin; the first plot's marker is nothing",
       [](render::Drawing& d) {
         // The marker with address 1 leaves the open polyline alone, so the next draw simply
         // extends it. Address 999 ends it and puts the position back at the origin, where the
         // draw to (0, 30) starts.
         d.draw(10, 10), d.marker({.address = 1}), d.draw(20, 10), d.marker({.address = 999}), d.draw(0, 30);
       },
       {"P1", "S 100,200", "T 110,210", "T 120,210", "E", "S 100,200", "T 100,230", "E"}},
      {"plot pens are mapped and limited to pen 8",
       [](render::Drawing& d) { d.pen(16), d.draw(1, 1); },
       {"P1", "P7", "S 100,200", "T 101,201", "E"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core::RunOptions o;
    // Pen 16 is first limited to 8 and then looked up in the map, giving the P7 of the last case;
    // a lookup before the limit would miss this entry.
    o.penMap[8] = 7;
    // Sink and drawing are made anew for each case, so neither pen nor position carries over.
    Recorder sink;
    PolylineDrawing drawing(o, g, sink);
    c.play(drawing);
    // Closes the polyline still open after the last draw, which gives the final E of each list.
    drawing.end();
    EXPECT_EQ(sink.calls, c.want);
  }
}

}  // namespace
}  // namespace page_out
