/*
 * Runs the DXF writer once over a small plot and compares the whole output text, so a change to
 * any header, table or entity line shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "state/run_context.h"
#include "tests/vector_out/writer_fixture.h"

namespace {

namespace s = support;

// A line of two segments on pen 1, a label with signs readers take for codes, a line on pen 2
// that starts with a zero-length step, and a second plot that is one dot at the origin.
TEST(CCDXF, TinyPlotByteForByte) {
  // The label is placed by record count: after record 5, so its TEXT entity falls between the
  // polylines of pen 1 and pen 2. The space expected after the caret keeps "^C" from being read as
  // a control character.
  s::WriterRun w;
  w.ctx.labels.push_back({.afterRecord = 5, .x = 160, .y = 80, .height = 40.0, .angle = 3.14159265358979323846 / 2,
                          .text = "A%%B^C 50%"});
  w.extents(0, 0, 800, 400).records({s::marker(1), s::pen(1), s::move(0, 0), s::draw(800, 0), s::draw(800, 400),
                                     s::pen(2), s::draw(800, 400), s::draw(160, 80), s::marker(2), s::draw(0, 0),
                                     s::marker(999)});
  ASSERT_EQ(w.run_device(core::OutputFormat::DXF), std::nullopt);
  // 80 steps make one drawing unit, so 800 x 400 steps give 10 x 5 and the label height 40 gives
  // 0.5; its angle of pi/2 is written as 90 degrees. A zero-length draw inside a longer line
  // repeats a vertex, but one that stands alone becomes a POINT. The second plot starts again from
  // the origin and keeps pen 2.
  std::string want =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n4\n"
      "9\n$EXTMIN\n10\n0\n20\n0\n30\n0\n9\n$EXTMAX\n10\n10\n20\n5\n30\n0\n"
      "9\n$LIMMIN\n10\n0\n20\n0\n9\n$LIMMAX\n10\n10\n20\n5\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n"
      "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nCONTINUOUS\n70\n0\n3\nSolid line\n72\n65\n73\n0\n40\n0\n0\nENDTAB\n"
      "0\nTABLE\n2\nLAYER\n70\n4\n"
      "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
      "0\nLAYER\n2\nPEN_1\n70\n0\n62\n7\n6\nCONTINUOUS\n"
      "0\nLAYER\n2\nPEN_2\n70\n0\n62\n1\n6\nCONTINUOUS\n"
      "0\nLAYER\n2\nTEXT\n70\n0\n62\n-7\n6\nCONTINUOUS\n0\nENDTAB\n"
      "0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nSTANDARD\n70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n2.5\n3\ntxt\n4\n\n"
      "0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nPOLYLINE\n8\nPEN_1\n66\n1\n10\n0\n20\n0\n30\n0\n"
      "0\nVERTEX\n8\nPEN_1\n10\n0\n20\n0\n0\nVERTEX\n8\nPEN_1\n10\n10\n20\n0\n0\nVERTEX\n8\nPEN_1\n10\n10\n20\n5\n"
      "0\nSEQEND\n8\nPEN_1\n"
      "0\nTEXT\n8\nTEXT\n10\n2\n20\n1\n40\n0.5\n1\nA%%B^ C 50%\n50\n90\n"
      "0\nPOLYLINE\n8\nPEN_2\n66\n1\n10\n0\n20\n0\n30\n0\n"
      "0\nVERTEX\n8\nPEN_2\n10\n10\n20\n5\n0\nVERTEX\n8\nPEN_2\n10\n10\n20\n5\n0\nVERTEX\n8\nPEN_2\n10\n2\n20\n1\n"
      "0\nSEQEND\n8\nPEN_2\n"
      "0\nPOINT\n8\nPEN_2\n10\n0\n20\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  EXPECT_EQ(w.output(), want);
}

}  // namespace
