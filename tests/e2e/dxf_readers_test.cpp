// The DXF drawing as three CAD readers of their own see it: ezdxf audits it and finds a layer a
// pen with the pen's colour and one entity a pen-down run, as counted in this program's HP-GL/2
// of the same plot; GDAL's ogrinfo finds every feature on its pen's layer; the drawing, drawn by
// ezdxf with matplotlib and by LibreCAD, has its ink where this program's PNG of the same plot
// at true size has it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/external_tools.h"
#include "tests/support/pci_builder.h"
#include "tests/support/sketch.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSource = fs::path(TAVO_SOURCE_DIR);

// Pen-down runs of one pen as HP-GL/2 draws them.
struct Runs {
  int lines = 0;     // runs that go somewhere
  int dots = 0;      // runs that stay on their first point
  int vertices = 0;  // points of the lines, first points included
  bool operator==(const Runs&) const = default;
};

// The runs per output pen of an HP-GL/2 stream: a run starts at the first PD after PU, SP or PG
// and ends at the next of them.
std::map<int, Runs> hpgl2_runs(const std::string& hpgl) {
  std::map<int, Runs> runs;
  int pen = 1;
  bool down = false;
  long x = 0, y = 0, startX = 0, startY = 0;
  bool moved = false;
  int points = 0;
  auto end_run = [&] {
    if (!down) return;
    Runs& r = runs[pen];
    if (moved) {
      ++r.lines;
      r.vertices += points + 1;
    } else {
      ++r.dots;
    }
    down = false;
  };
  static const std::regex command(R"(([A-Z]{2})([-0-9,]*);?)");
  for (auto it = std::sregex_iterator(hpgl.begin(), hpgl.end(), command); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    const std::string args = (*it)[2];
    if (name == "SP") {
      end_run();
      pen = std::stoi(args);
    } else if (name == "PG") {
      end_run();
    } else if (name == "PU" || name == "PD") {
      const auto comma = args.find(',');
      const long nx = std::stol(args.substr(0, comma)), ny = std::stol(args.substr(comma + 1));
      if (name == "PU") {
        end_run();
      } else {
        if (!down) {
          down = true;
          startX = x, startY = y;
          moved = false;
          points = 0;
        }
        ++points;
        moved = moved || nx != startX || ny != startY;
      }
      x = nx, y = ny;
    }
  }
  end_run();
  return runs;
}

struct Plots {
  Plots() {
    for (const auto* name : {"house.pci", "font_sheet.pci", "TAVO.CFG"}) fs::copy(kSource / "samples" / name, dir / name);
    write_pens_plot();
  }
  support::RunResult run(const std::vector<std::string>& args) { return support::run_tavo(dir.path(), args); }
  // Runs a shell command in the folder; its output, with the test failed unless it succeeds.
  // A shell command in the folder, which must succeed; its output.
  std::string shell(const std::string& command) {
    const auto r = support::shell_in(dir.path(), command);
    EXPECT_EQ(r.status, 0) << command << "\n" << r.out;
    return r.out;
  }
  // A square on every pen 0 to 8, a dot on pen 2, a zigzag of 5000 points on pen 3 (longer than
  // the writer holds at once) and a second plot beside the first.
  void write_pens_plot() {
    support::Sketch s;
    support::Message first;
    s.command(first.search_address(1));
    for (int p = 0; p <= 8; ++p) {
      s.pen(p);
      const long long x = 600LL * p;
      s.polyline({{x, 0}, {x + 400, 0}, {x + 400, 400}, {x, 400}, {x, 0}});
    }
    s.pen(2).move_to(300, 1000).line_to(300, 1000);
    s.pen(3).move_to(0, 2000);
    for (int i = 1; i < 5000; ++i) s.line_to(i, 2000 + (i % 2) * 100);
    support::Message second;
    s.command(second.search_address(2));
    s.pen(4).polyline({{6000, 0}, {7000, 1000}});
    support::Message end;
    s.command(end.end_of_plot());
    // On the link of the samples, whose TAVO.CFG is in the folder.
    support::Framing framing;
    framing.checksum = true;
    support::PciFile file(framing);
    for (const auto& m : s.messages()) file.message(m);
    support::write_file(dir / "pens.pci", file.bytes());
  }
  support::TempDir dir;
};

// Layers, colours and entities per pen of ezdxf's reading, against the runs of the HP-GL/2.
TEST(DxfReaders, EzdxfAuditsCleanAndFindsALayerAPenAndAnEntityARun) {
  REQUIRE_TOOL("ezdxf");
  Plots p;
  for (const std::string plot : {"house", "font_sheet", "pens"}) {
    SCOPED_TRACE(plot);
    auto r = support::run_tavo(p.dir.path(), {plot + ".pci", "/FMT=DXF", "/FILE=" + plot + ".dxf"});
    ASSERT_EQ(r.status, 0) << r.out;
    std::string upper = plot + ".DXF";
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(r.contains_line("DXF output file: " + upper)) << r.out;
    r = support::run_tavo(p.dir.path(), {plot + ".pci", "/FMT=HPGL2", "/FILE=" + plot + ".hg2"});
    ASSERT_EQ(r.status, 0) << r.out;

    const auto audit = p.shell("ezdxf audit " + plot + ".dxf");
    EXPECT_NE(audit.find("No errors found."), std::string::npos) << audit;

    const auto want = hpgl2_runs(support::read_file(p.dir / (plot + ".hg2")));
    const auto summary = p.shell("/usr/bin/python3 " + (kSource / "tests/dxf_summary.py").string() + " " + plot + ".dxf");
    std::map<int, Runs> got;
    std::map<int, std::string> colours;
    std::istringstream in(summary);
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_match(line, m, std::regex(R"(layer PEN_(\d) (\d+) (\d+,\d+,\d+) CONTINUOUS on)"))) {
        colours[std::stoi(m[1])] = m[2].str() + " " + m[3].str();
      } else if (std::regex_match(line, m, std::regex(R"(entities PEN_(\d) (POLYLINE|POINT) (\d+) (\d+))"))) {
        Runs& runs = got[std::stoi(m[1])];
        (m[2] == "POINT" ? runs.dots : runs.lines) = std::stoi(m[3]);
        if (m[2] == "POLYLINE") runs.vertices = std::stoi(m[4]);
      } else {
        EXPECT_TRUE(line.starts_with("text TEXT ") || line == "layer TEXT 7 255,255,255 CONTINUOUS off" ||
                    line.starts_with("entities TEXT TEXT "))
            << line;
      }
    }
    ASSERT_FALSE(want.empty());
    for (const auto& [pen, runs] : want) {
      SCOPED_TRACE("pen " + std::to_string(pen));
      EXPECT_EQ(got[pen].lines, runs.lines);
      EXPECT_EQ(got[pen].dots, runs.dots);
      EXPECT_EQ(got[pen].vertices, runs.vertices);
    }
    EXPECT_EQ(got.size(), want.size());
    EXPECT_EQ(colours.size(), want.size()) << "a layer a pen that draws";
    // The colours of the PostScript pens; black is colour 7, which CAD programs show black on
    // a light ground and white on a dark one.
    const std::map<int, std::string> penColours{
        {0, "255 255,255,255"}, {1, "7 255,255,255"}, {2, "1 255,0,0"},   {3, "3 0,255,0"},    {4, "5 0,0,255"},
        {5, "4 0,255,255"},     {6, "6 255,0,255"},   {7, "2 255,255,0"}, {8, "8 128,128,128"}};
    for (const auto& [pen, colour] : colours) EXPECT_EQ(colour, penColours.at(pen)) << "pen " << pen;
  }
}

TEST(DxfReaders, PensPlotHasAllPensTwoPlotsAndADot) {
  REQUIRE_TOOL("ezdxf");
  Plots p;
  const auto r = support::run_tavo(p.dir.path(), {"pens.pci", "/FMT=DXF", "/FILE=pens.dxf"});
  ASSERT_EQ(r.status, 0) << r.out;
  const auto summary = p.shell("/usr/bin/python3 " + (kSource / "tests/dxf_summary.py").string() + " pens.dxf");
  // Plot pen 0 draws with output pen 1, as in every format; the zigzag is one polyline.
  for (const char* line : {"entities PEN_1 POLYLINE 2 10", "entities PEN_2 POINT 1 0", "entities PEN_3 POLYLINE 2 5005",
                           "entities PEN_4 POLYLINE 2 7", "entities PEN_8 POLYLINE 1 5"})
    EXPECT_NE(summary.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << summary;
  EXPECT_EQ(summary.find("PEN_0"), std::string::npos) << summary;
}

// Every feature GDAL reads is on the layer of its pen, as many a pen as it has runs, and the
// text features on TEXT, one a symbol string.
TEST(DxfReaders, OgrinfoFindsEveryFeatureOnItsPensLayer) {
  REQUIRE_TOOL("ogrinfo");
  Plots p;
  for (const std::string plot : {"house", "font_sheet"}) {
    SCOPED_TRACE(plot);
    ASSERT_EQ(p.run({plot + ".pci", "/FMT=DXF", "/FILE=" + plot + ".dxf"}).status, 0);
    ASSERT_EQ(p.run({plot + ".pci", "/FMT=HPGL2", "/FILE=" + plot + ".hg2"}).status, 0);
    const auto listing = p.run({plot + ".pci", "/LIST"}).out;
    const auto info = p.shell("ogrinfo -ro -q -al -geom=NO " + plot + ".dxf");
    std::map<std::string, int> features;
    static const std::regex layer(R"(\n  Layer \(String\) = (\S+)\n)");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), layer); it != std::sregex_iterator(); ++it)
      ++features[(*it)[1]];
    std::map<std::string, int> want;
    for (const auto& [pen, runs] : hpgl2_runs(support::read_file(p.dir / (plot + ".hg2"))))
      want["PEN_" + std::to_string(pen)] = runs.lines + runs.dots;
    int strings = 0;
    for (std::size_t at = listing.find("SYMBOL STRING"); at != std::string::npos;
         at = listing.find("SYMBOL STRING", at + 1))
      ++strings;
    if (strings > 0) want["TEXT"] = strings;
    EXPECT_EQ(features, want) << info.substr(0, 2000);
    const auto count = std::regex_replace(p.shell("ogrinfo -ro -so -al " + plot + ".dxf"), std::regex(R"([\s\S]*Feature Count: (\d+)[\s\S]*)"), "$1");
    int total = 0;
    for (const auto& [name, n] : want) total += n;
    EXPECT_EQ(count, std::to_string(total));
  }
}

// ezdxf draws the DXF with matplotlib on the page of the true-size PNG: its ink lies within two
// pixels of the PNG's for 99 % of the ink, and the labels on the layer that is off stay undrawn.
TEST(DxfReaders, EzdxfDrawingMatchesTheTrueSizePng) {
  REQUIRE_TOOL("ezdxf");
  REQUIRE_PYTHON_MODULE("matplotlib", "python3-matplotlib");
  REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
  Plots p;
  struct Case {
    std::string plot;
    std::vector<std::string> switches;
  };
  const Case cases[] = {{"house", {}},
                        {"font_sheet", {}},
                        {"font_sheet", {"/ROT=30"}},
                        {"font_sheet", {"/MIRROR=X", "/SCALE=0.5;1.5"}}};
  for (const auto& c : cases) {
    std::string name = c.plot;
    for (const auto& sw : c.switches) name += " " + sw;
    SCOPED_TRACE(name);
    auto args = [&](std::vector<std::string> a) {
      a.insert(a.end(), c.switches.begin(), c.switches.end());
      return a;
    };
    ASSERT_EQ(p.run(args({c.plot + ".pci", "/FMT=DXF", "/FILE=" + c.plot + ".dxf", "/OPEN"})).status, 0);
    ASSERT_EQ(p.run(args({c.plot + ".pci", "/FMT=PNG", "/PAPER=FIT", "/DPI=300", "/FILE=" + c.plot + ".png", "/OPEN"})).status, 0);
    p.shell("/usr/bin/python3 " + (kSource / "tests/render_dxf.py").string() + " " + c.plot + ".dxf " + c.plot +
            "-dxf.png " + c.plot + ".png 300");
    const auto compared = p.shell((kSource / "tests/compare_png_ink.py").string() + " " + c.plot + ".png " + c.plot +
                                  "-dxf.png 0.99 --reach=2 --of-ink");
    EXPECT_NE(compared.find("within 2 pixels"), std::string::npos) << compared;
  }
}

// LibreCAD prints the DXF headless to a PDF, which it centres on an A4 page at true size; cut
// to the true-size page, mutool's picture of it has its ink where the PNG has it.
TEST(DxfReaders, LibreCadPrintsTheDxfAsThePng) {
  REQUIRE_TOOL("librecad");
  REQUIRE_TOOL("xvfb-run");
  REQUIRE_TOOL("mutool");
  REQUIRE_TOOL("ezdxf");
  REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
  Plots p;
  for (const std::string plot : {"house", "font_sheet"}) {
    SCOPED_TRACE(plot);
    // Without the labels: LibreCAD centres what it finds, the layer that is off included.
    ASSERT_EQ(p.run({plot + ".pci", "/FMT=DXF", "/TEXT=NONE", "/FILE=" + plot + ".dxf"}).status, 0);
    ASSERT_EQ(p.run({plot + ".pci", "/FMT=PNG", "/PAPER=FIT", "/DPI=300", "/FILE=" + plot + ".png"}).status, 0);
    fs::create_directory(p.dir / "lc");
    const auto printed = p.shell("HOME=$PWD XDG_RUNTIME_DIR=$PWD timeout 120 xvfb-run -a librecad dxf2pdf -c -s 1 -t lc " +
                                 plot + ".dxf");
    ASSERT_TRUE(fs::exists(p.dir / "lc" / (plot + ".pdf"))) << printed;
    p.shell("mutool draw -A 0 -q -r 300 -o " + plot + "-a4.png lc/" + plot + ".pdf");
    p.shell("/usr/bin/python3 " + (kSource / "tests/render_dxf.py").string() + " --centred=" + plot + "-a4.png " +
            plot + ".dxf " + plot + "-lc.png " + plot + ".png 300");
    const auto compared = p.shell((kSource / "tests/compare_png_ink.py").string() + " " + plot + ".png " + plot +
                                  "-lc.png 0.99 --reach=2 --of-ink");
    EXPECT_NE(compared.find("within 2 pixels"), std::string::npos) << compared;
  }
}

}  // namespace
