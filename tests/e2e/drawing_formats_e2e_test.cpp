// PDF, SVG and PNG from the command line: default names and label lines, /PAPER=FIT pages of
// the drawing's size, pages of several plots and /MERGE, refused resolutions, write errors and
// reproducible dates.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/external_tools.h"
#include "tests/support/samples.h"
#include "tests/support/sketch.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
// TAVO_SOURCE_DIR has no default here, so the build has to define it as something a path can be
// built from.
const fs::path kSamples = fs::path(TAVO_SOURCE_DIR) / "samples";

// A folder with the house sample and its configuration.
struct HouseDir {
  // Copying TAVO.CFG next to the plot file lets the tests run without /AUTO or /CFG=, since the
  // link settings then come from the working folder. If either sample is missing, fs::copy throws
  // and the test fails before any run.
  HouseDir() {
    for (const auto* name : {"house.pci", "TAVO.CFG"}) fs::copy(kSamples / name, dir / name);
  }
  // Runs inside the folder, so relative names in the arguments and the default output names
  // resolve there. `env` is for variables a single run needs.
  support::RunResult run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
    return support::run_tavo(dir.path(), args, env);
  }
  // Returns stdout and stderr together. The log is overwritten by each call, so a result covers
  // only its own command. A failing command is reported with EXPECT, because ASSERT cannot be used
  // in a function that returns a value; the caller goes on with whatever text was logged.
  std::string shell(const std::string& command) {
    const auto log = (dir / "shell.log").string();
    const int status = std::system(("cd '" + dir.path().string() + "' && " + command + " > " + log + " 2>&1").c_str());
    EXPECT_EQ(status, 0) << command << "\n" << support::read_file(log);
    return support::read_file(log);
  }
  // As a member it is constructed before the constructor body runs, so the folder already exists
  // when the samples are copied.
  support::TempDir dir;
};

// Two plots of a square each, the second one twice as large.
void write_two_plots(const support::TempDir& dir) {
  support::Framing framing;
  // 2032 steps are 25.4 mm, or 80 steps a millimetre. With 5 mm added on each side, the FIT pages
  // measure 35.4 mm and 60.8 mm, the sizes the tests below rely on.
  const support::PciFile file = support::plots_file(
      framing, {{{0, 0}, {2032, 0}, {2032, 2032}, {0, 2032}, {0, 0}}, {{0, 0}, {4064, 0}, {4064, 4064}, {0, 4064}, {0, 0}}});
  support::write_file(dir / "two.pci", file.bytes());
  // The configuration is written from the framing of the file itself, so the two cannot disagree
  // and callers need no link switches.
  support::write_file(dir / "TAVO.CFG", support::config_text(file.framing()));
}

// The console shows the names in capitals, while the file on disk keeps the lower case of the
// input name. Each format runs twice with the same arguments: the first run has to create the
// file, and the second has to be refused because of it.
TEST(DrawingFormats, DefaultNameIsTheInputNameWithTheFormatsExtension) {
  HouseDir h;
  for (const auto& [format, label, file] : {std::tuple{"PDF", "PDF output file: HOUSE.PDF", "house.pdf"},
                                           std::tuple{"SVG", "SVG output file: HOUSE.SVG", "house.svg"},
                                           std::tuple{"PNG", "PNG output file: HOUSE.PNG", "house.png"}}) {
    SCOPED_TRACE(format);
    auto r = h.run({"house.pci", std::string("/FMT=") + format});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.contains_line(label)) << r.out;
    EXPECT_GT(fs::file_size(h.dir / file), 100u);
    // An existing file is not replaced without /OPEN.
    r = h.run({"house.pci", std::string("/FMT=") + format});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.contains_line("File may already exist, use /OPEN to overwrite")) << r.out;
    EXPECT_TRUE(r.contains_line("STOP [TAVO]")) << r.out;
  }
}

// The house is 200 x 140 mm; the page adds 5 mm on each side.
TEST(DrawingFormats, FitPaperGivesThePdfTheDrawingsSize) {
  REQUIRE_TOOL("pdfinfo");
  REQUIRE_TOOL("mutool");
  HouseDir h;
  const auto r = h.run({"house.pci", "/FMT=PDF", "/PAPER=FIT"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.contains_line("Processing plot   1, page of 210.0 x 150.0 mm")) << r.out;
  const auto info = h.shell("pdfinfo house.pdf");
  // 210 mm / 25.4 * 72 is 595.276 points and 150 mm is 425.197. The last digit is left open so
  // that rounding in the tool's output does not matter.
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page size: +595.27\d x 425.19\d pts)"))) << info;
  // The ink of a 254-dpi rendering (10 pixels a millimetre) spans the drawing and the pen.
  h.shell("mutool draw -q -r 254 -c gray -o page.pgm house.pdf");
  // getbbox() encloses the non-zero pixels, and white paper is 255, so the image is inverted first
  // to make the ink count instead of the page. The box reads left, top, right, bottom.
  const auto bbox = h.shell("/usr/bin/python3 -c \"from PIL import Image, ImageOps; "
                            "print(ImageOps.invert(Image.open('page.pgm')).getbbox())\"");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(bbox, m, std::regex(R"(\((\d+), (\d+), (\d+), (\d+)\))"))) << bbox;
  // 200 mm gives 2000 pixels, and 3 more allow for the pen. The tolerance of 2 accepts widths from
  // 2001 to 2005.
  EXPECT_NEAR(std::stoi(m[3]) - std::stoi(m[1]), 2000 + 3, 2) << bbox;
  EXPECT_NEAR(std::stoi(m[4]) - std::stoi(m[2]), 1400 + 3, 2) << bbox;
}

TEST(DrawingFormats, FitPaperForPostScriptAndEps) {
  HouseDir h;
  auto r = h.run({"house.pci", "/FMT=EPS", "/PAPER=FIT", "/FILE=h.eps"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(r.contains_line("Paper size specification ignored")) << r.out;
  // The box is in whole points, rounded up so that it still encloses the page: 595.28 x 425.20
  // becomes 596 x 426.
  EXPECT_NE(support::read_file(h.dir / "h.eps").find("%%BoundingBox: 0 0 596 426\r\n"), std::string::npos);
  r = h.run({"house.pci", "/FMT=PS", "/PAPER=FIT", "/FILE=h.ps"});
  ASSERT_EQ(r.status, 0) << r.out;
  const auto ps = support::read_file(h.dir / "h.ps");
  // The header defers the document's box to the trailer, so the same size is looked for in the
  // page's own box, in the page device and after the page count. The last string also pins the
  // order of the trailer lines.
  for (const auto* line : {"%%BoundingBox: (atend)\r\n", "%%PageBoundingBox: 0 0 596 426\r\n",
                           "<< /PageSize [596 426] >> setpagedevice 0 setlinewidth\r\n",
                           "%%Pages: 1\r\n%%BoundingBox: 0 0 596 426\r\n%%EOF\r\n"})
    EXPECT_NE(ps.find(line), std::string::npos) << line;
  // Formats without a page of their own keep A4.
  for (const auto* format : {"/FMT=HPGL", "/FMT=PCL"}) {
    // Both formats write to the same name, so without /OPEN the second pass would be refused for
    // the existing file.
    r = h.run({"house.pci", format, "/PAPER=FIT", "/FILE=x", "/OPEN"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.contains_line("Paper size specification ignored")) << r.out;
  }
}

TEST(DrawingFormats, SeveralPlotsArePagesAndMergeIsOne) {
  REQUIRE_TOOL("pdfinfo");
  support::TempDir dir;
  write_two_plots(dir);
  auto r = support::run_tavo(dir.path(), {"two.pci", "/FMT=PDF"});
  ASSERT_EQ(r.status, 0) << r.out;
  // The exit status of a pipeline is that of its last command, so 0 means grep found the line with
  // exactly two pages.
  EXPECT_EQ(std::system(("pdfinfo '" + (dir / "two.pdf").string() + "' | grep -q '^Pages: *2$'").c_str()), 0);

  for (const auto* format : {"SVG", "PNG"}) {
    SCOPED_TRACE(format);
    std::string lower = format;
    // Plain ASCII arithmetic, valid only because the format names consist of capital letters.
    for (auto& c : lower) c = static_cast<char>(c - 'A' + 'a');
    r = support::run_tavo(dir.path(), {"two.pci", std::string("/FMT=") + format, "/PAPER=FIT"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.contains_line(std::string(format) + " output file: TWO." + format)) << r.out;
    EXPECT_TRUE(r.contains_line(std::string(format) + " output file: TWO.2." + format)) << r.out;
    // The second square is 50.8 mm wide, plus 5 mm on each side. Its page is sized by its own
    // plot, not by the first one.
    EXPECT_TRUE(r.contains_line("Processing plot   2, page of 60.8 x 60.8 mm")) << r.out;
    EXPECT_TRUE(fs::exists(dir / ("two." + lower)));
    EXPECT_TRUE(fs::exists(dir / ("two.2." + lower)));
    EXPECT_FALSE(fs::exists(dir / ("two.3." + lower)));
    // A further page is not replaced without /OPEN either.
    fs::remove(dir / ("two." + lower));
    // With the first page's file gone, the check on the main output name passes and the run gets
    // as far as page 2, whose file is still there. That is why the stop names the format's writer
    // here and not TAVO.
    r = support::run_tavo(dir.path(), {"two.pci", std::string("/FMT=") + format});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.contains_line("Open error output file TWO.2." + std::string(format))) << r.out;
    EXPECT_TRUE(r.contains_line(std::string("STOP [CC") + format + "]")) << r.out;

    // A new file name keeps the earlier outputs from getting in the way, and the missing second
    // file shows that both plots went onto one page.
    r = support::run_tavo(dir.path(), {"two.pci", std::string("/FMT=") + format, "/MERGE", "/FILE=m." + lower});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / ("m." + lower)));
    EXPECT_FALSE(fs::exists(dir / ("m.2." + lower)));
  }
  r = support::run_tavo(dir.path(), {"two.pci", "/FMT=PDF", "/MERGE", "/FILE=m.pdf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(std::system(("pdfinfo '" + (dir / "m.pdf").string() + "' | grep -q '^Pages: *1$'").c_str()), 0);
}

// PostScript pages at /PAPER=FIT each set their own page size: 35.4 and 60.8 mm square.
TEST(DrawingFormats, FitPostScriptPagesHaveTheirOwnSizes) {
  REQUIRE_TOOL("gs");
  support::TempDir dir;
  write_two_plots(dir);
  const auto r = support::run_tavo(dir.path(), {"two.pci", "/FMT=PS", "/PAPER=FIT", "/FILE=two.ps"});
  ASSERT_EQ(r.status, 0) << r.out;
  // At 72 dpi one pixel is one point, so the bitmap sizes can be compared with the page sizes
  // directly: 35.4 mm is 100.3 points and gives 101 pixels, 60.8 mm is 172.3 and gives 173.
  const std::string command = "cd '" + dir.path().string() +
                              "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pbmraw -r72 -sOutputFile=p%d.pbm two.ps";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const auto& [file, side] : {std::pair{"p1.pbm", "101 101"}, std::pair{"p2.pbm", "173 173"}}) {
    // The header is "P4", a comment line, then width and height.
    EXPECT_TRUE(std::regex_search(support::read_file(dir / file), std::regex(std::string("^P4\n(#[^\n]*\n)?") + side + "\n")))
        << file;
  }
  EXPECT_FALSE(fs::exists(dir / "p3.pbm"));
}

// The second page is too wide at 10000 dpi (23937 pixels) where the first is not (13937): the
// run stops at page 2 and leaves neither page behind.
TEST(DrawingFormats, AStopAtAFurtherPageLeavesNoFile) {
  support::TempDir dir;
  write_two_plots(dir);
  // The two values are horizontal and vertical resolution. 60.8 mm at 10000 dpi is 23937 pixels,
  // over the limit, while 10 dpi, the lowest value accepted, keeps the height at 24 and the first
  // page's bitmap small.
  const auto r = support::run_tavo(dir.path(), {"two.pci", "/FMT=PNG", "/PAPER=FIT", "/DPI=10000x10"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.contains_line("PNG output file: TWO.2.PNG")) << r.out;
  EXPECT_TRUE(r.contains_line("Page of 23937 x 24 pixels too large, at most 20000 on a side: lower /DPI=<dpi>")) << r.out;
  EXPECT_TRUE(r.contains_line("STOP [CCPNG]")) << r.out;
  // Going through the whole folder instead of testing two names also catches a leftover under any
  // other name.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const auto name = entry.path().filename().string();
    EXPECT_TRUE(name == "two.pci" || name == "TAVO.CFG") << name;
  }
}

TEST(DrawingFormats, ResolutionOutOfRangeIsRefused) {
  HouseDir h;
  // 9 is just below the limit. The value is refused while the switches are checked, hence STOP
  // [TAVO], whereas the oversized page further down stops in the PNG writer, because its pixel
  // count depends on paper and resolution together.
  auto r = h.run({"house.pci", "/FMT=PNG", "/DPI=9"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.contains_line("Illegal value in /DPI=<dpi>, PNG needs at least 10 dpi")) << r.out;
  EXPECT_TRUE(r.contains_line("STOP [TAVO]")) << r.out;
  // The first value is fine and the second is not, so each direction has to be checked.
  r = h.run({"house.pci", "/FMT=PNG", "/DPI=300x5"});
  EXPECT_EQ(r.status, 1);
  // Landscape A2 at 2000 dpi is 46772 pixels wide.
  r = h.run({"house.pci", "/FMT=PNG", "/DPI=2000", "/PAPER=A2", "/FILE=big.png"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.contains_line("Page of 46772 x 33071 pixels too large, at most 20000 on a side: lower /DPI=<dpi>"))
      << r.out;
  EXPECT_TRUE(r.contains_line("STOP [CCPNG]")) << r.out;
  // Other formats ignore the resolution.
  r = h.run({"house.pci", "/FMT=PDF", "/DPI=9"});
  // The same value that PNG refuses does not fail a PDF run.
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.contains_line("Resolution specification ignored")) << r.out;
}

TEST(DrawingFormats, WriteErrorsStopInTheWriter) {
  HouseDir h;
  for (const auto* format : {"PDF", "SVG", "PNG"}) {
    SCOPED_TRACE(format);
    // On Linux /dev/full can be opened but fails writes with "no space left", which gives a write
    // error without filling a disk. It already exists, so /OPEN is needed to get past the
    // overwrite check.
    const auto r = h.run({"house.pci", std::string("/FMT=") + format, "/FILE=/dev/full", "/OPEN"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.contains_line("Write error output file")) << r.out;
    EXPECT_TRUE(r.contains_line(std::string("STOP [CC") + format + "]")) << r.out;
  }
}

// The two runs differ only in the output name, so equal bytes also show that the name does not get
// into the file. 1700000000 is 14 November 2023, 22:13:20 UTC; PDF carries date and time,
// PostScript only the date.
TEST(DrawingFormats, SourceDateEpochMakesPdfAndPostScriptReproducible) {
  HouseDir h;
  const std::map<std::string, std::string> env{{"SOURCE_DATE_EPOCH", "1700000000"}};
  for (const auto* name : {"a", "b"}) {
    ASSERT_EQ(h.run({"house.pci", "/FMT=PDF", std::string("/FILE=") + name + ".pdf"}, env).status, 0);
    ASSERT_EQ(h.run({"house.pci", "/FMT=PS", std::string("/FILE=") + name + ".ps"}, env).status, 0);
  }
  const auto pdf = support::read_file(h.dir / "a.pdf");
  EXPECT_EQ(pdf, support::read_file(h.dir / "b.pdf"));
  EXPECT_NE(pdf.find("/CreationDate (D:20231114221320Z)"), std::string::npos);
  const auto ps = support::read_file(h.dir / "a.ps");
  EXPECT_EQ(ps, support::read_file(h.dir / "b.ps"));
  EXPECT_NE(ps.find("%%CreationDate: 11/14/23\r\n"), std::string::npos);
}

TEST(DrawingFormats, PenWidthsInTenthsOfAMillimetreAndPenMapping) {
  HouseDir h;
  // Digits count from pen 0, so in /WIDTH=15 the 5 belongs to pen 1, and the pens not given are
  // filled up with 1. In /PENS=113345678 the third digit sends plot pen 2 to output pen 3.
  auto r = h.run({"house.pci", "/FMT=SVG", "/WIDTH=15", "/PENS=113345678", "/FILE=w.svg"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.contains_line("Pen width in 1/10 mm: 151111111")) << r.out;
  EXPECT_FALSE(r.contains_line("Pen width definition ignored")) << r.out;
  const auto svg = support::read_file(h.dir / "w.svg");
  // Plot pen 2 is drawn with output pen 3 (green); output pen 1 is 0.5 mm wide.
  EXPECT_NE(svg.find(R"(<g id="pen-1" inkscape:groupmode="layer" inkscape:label="Pen 1" stroke="#000000" stroke-width="50">)"),
            std::string::npos) << svg.substr(0, 800);
  // Stroke widths are in hundredths of a millimetre: 10 is the filled-up width of 0.1 mm, as 50 is
  // 0.5 mm for pen 1.
  EXPECT_NE(svg.find(R"(id="pen-3" inkscape:groupmode="layer" inkscape:label="Pen 3" stroke="#00ff00" stroke-width="10">)"),
            std::string::npos);
  // No digit of the mapping is 2, so nothing can be drawn with output pen 2 and its layer must be
  // absent.
  EXPECT_EQ(svg.find(R"(id="pen-2")"), std::string::npos);
}

}  // namespace
