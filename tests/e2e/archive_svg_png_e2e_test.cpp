// SVG and PNG as an archive and a browser take them: the SVG on a white sheet (rsvg-convert
// and a headless Chromium on a transparent ground see white), titled with the file's own name,
// the text of symbol strings as unpainted but not hidden <text> in the pen's layer that XPath
// finds; the PNG with its resolution (pHYs) and its title (tEXt, or iTXt beyond ISO 8859-1).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/external_tools.h"
#include "tests/support/labelled_plot.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kName = "Zeichnung_Stra\xC3\x9F" "e_\xC3\xBC.pci";

struct Folder {
  explicit Folder(const std::string& name = kName, int plots = 1) {
    const auto file = support::labelled_plot({.plots = plots});
    support::write_file(dir / name, file.bytes());
    support::write_file(dir / "TAVO.CFG", support::config_text(file.framing()));
  }
  // A shell command's output; a failing command fails the test.
  std::string shell(const std::string& command) {
    const auto log = (dir / "shell.log").string();
    const int status = std::system(("cd '" + dir.path().string() + "' && " + command + " > '" + log + "' 2>&1").c_str());
    EXPECT_EQ(status, 0) << command << "\n" << support::read_file(log);
    std::string out = support::read_file(log);
    if (out.ends_with('\n')) out.pop_back();
    return out;
  }
  std::string xpath(const std::string& file, const std::string& expression) {
    return shell("xmllint --xpath '" + expression + "' " + file);
  }
  support::TempDir dir;
};

TEST(ArchiveSvg, TextIsUnpaintedButThereInThePensLayerOnEveryPage) {
  REQUIRE_TOOL("xmllint");
  Folder f(kName, 2);
  const auto run = support::run_tavo(f.dir.path(), {kName, "/FMT=SVG", "/FILE=plot.svg"});
  ASSERT_EQ(run.status, 0) << run.out;
  for (const auto* page : {"plot.svg", "plot.2.svg"}) {
    SCOPED_TRACE(page);
    f.shell(std::string("xmllint --noout ") + page);
    const std::string text = "//*[local-name()=\"text\"]";
    EXPECT_EQ(f.xpath(page, "count(" + text + "[.=\"DRAWING NO. 4711-A\"])"), "1");
    EXPECT_EQ(f.xpath(page, "string(//*[local-name()=\"g\"][@id=\"pen-2\"]/*[local-name()=\"text\"])"),
              "DRAWING NO. 4711-A");
    EXPECT_EQ(f.xpath(page, "string(//*[local-name()=\"g\"][@id=\"pen-3\"]/*[local-name()=\"text\"])"),
              std::string("SHEET ") + (page == std::string("plot.svg") ? "1" : "2") + " OF 2");
    // Neither filled nor stroked, and nothing that hides it from a search.
    EXPECT_EQ(f.xpath(page, "count(" + text + "[@fill=\"none\"][@stroke=\"none\"])"), "2");
    EXPECT_EQ(f.xpath(page, "count(" + text + "[@visibility or @display or @style or @opacity])"), "0");
    EXPECT_EQ(f.xpath(page, "string(//*[local-name()=\"title\"])"), kName);
    // The white sheet under everything, as large as the page.
    EXPECT_EQ(f.xpath(page, "string(/*/*[local-name()=\"rect\"][1]/@fill)"), "#ffffff");
    EXPECT_EQ(f.xpath(page, "string(/*/*[local-name()=\"rect\"][1]/@width)"), "29700");
    EXPECT_EQ(f.xpath(page, "string(/*/*[local-name()=\"rect\"][1]/@height)"), "21000");
  }
}

TEST(ArchiveSvg, TurnedTextAndNoText) {
  REQUIRE_TOOL("xmllint");
  Folder f;
  auto run = support::run_tavo(f.dir.path(), {kName, "/FMT=SVG", "/FILE=turned.svg", "/ROT=90"});
  ASSERT_EQ(run.status, 0) << run.out;
  // Turned clockwise on the page, which SVG's downward y makes a positive angle.
  const auto transform = f.xpath("turned.svg", "string(//*[local-name()=\"text\"][1]/@transform)");
  EXPECT_EQ(transform.rfind("rotate(90 ", 0), 0u) << transform;
  run = support::run_tavo(f.dir.path(), {kName, "/FMT=SVG", "/FILE=none.svg", "/TEXT=NONE"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(f.xpath("none.svg", "count(//*[local-name()=\"text\"])"), "0");
  EXPECT_EQ(f.xpath("none.svg", "count(//*[local-name()=\"g\"])"), "4");
}

// The corner of the page, where nothing is drawn, as RGBA.
std::string corner(Folder& f, const std::string& png) {
  return f.shell("/usr/bin/python3 -c \"from PIL import Image; print(Image.open('" + png +
                 "').convert('RGBA').getpixel((2, 2)))\"");
}

TEST(ArchiveSvg, RsvgAndChromiumShowAWhiteSheetOnATransparentGround) {
  REQUIRE_TOOL("rsvg-convert");
  REQUIRE_TOOL("chromium");
  REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
  Folder f;
  const auto run = support::run_tavo(f.dir.path(), {kName, "/FMT=SVG", "/FILE=plot.svg"});
  ASSERT_EQ(run.status, 0) << run.out;
  f.shell("rsvg-convert -d 30 -p 30 -o rsvg.png plot.svg");
  EXPECT_EQ(corner(f, "rsvg.png"), "(255, 255, 255, 255)");
  f.shell("timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir=profile "
          "--default-background-color=00000000 --window-size=1123,794 --screenshot=shot.png file://" +
          (f.dir / "plot.svg").string());
  EXPECT_EQ(corner(f, "shot.png"), "(255, 255, 255, 255)");
}

TEST(ArchivePng, ResolutionAndTitle) {
  REQUIRE_TOOL("pngcheck");
  REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
  const std::string euro = "Plan_\xE2\x82\xAC.pci";
  for (const auto& [name, chunk] : {std::pair{kName, "tEXt"}, std::pair{euro, "iTXt"}}) {
    SCOPED_TRACE(name);
    Folder f(name);
    const auto run = support::run_tavo(f.dir.path(), {name, "/FMT=PNG", "/DPI=300x150", "/FILE=plot.png"});
    ASSERT_EQ(run.status, 0) << run.out;
    const auto check = f.shell("pngcheck -v plot.png");
    EXPECT_NE(check.find("length 9: 11811x5906 pixels/meter"), std::string::npos) << check;
    EXPECT_NE(check.find(std::string("chunk ") + chunk), std::string::npos) << check;
    EXPECT_EQ(f.shell("/usr/bin/python3 -c \"from PIL import Image; i = Image.open('plot.png'); "
                      "print(round(i.info['dpi'][0]), round(i.info['dpi'][1])); print(i.text['Title'])\""),
              "300 150\n" + name);
  }
}

}  // namespace
