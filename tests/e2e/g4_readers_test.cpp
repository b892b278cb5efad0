// TIFF and CALS as other programs read them: tiffinfo finds Group 4 pages, white as zero and
// the resolution, one directory a plot; ImageMagick and the Python imaging library read every
// page, whose pixels are this program's PCL raster of the same plot at 300 and 600 dpi; a CALS
// file a page, whose size and density ImageMagick reads; /FILE=- and the page size limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/page_out/ink_picture.h"
#include "tests/page_out/page_fixture.h"
#include "tests/support/external_tools.h"
#include "tests/support/samples.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The house sample and a file of two plots, a square and a triangle on two pens.
struct Plots {
  Plots() {
    const fs::path samples = fs::path(TAVO_SOURCE_DIR) / "samples";
    fs::copy(samples / "house.pci", dir / "house.pci");
    fs::copy(samples / "TAVO.CFG", dir / "TAVO.CFG");
    support::Framing framing;
    framing.checksum = true;
    const support::PciFile file = support::plots_file(
        framing, {{{0, 0}, {4064, 0}, {4064, 4064}, {0, 4064}, {0, 0}, {4064, 4064}}, {{0, 0}, {8128, 0}, {4064, 8128}, {0, 0}}});
    support::write_file(dir / "two.pci", file.bytes());
  }
  support::RunResult run(const std::vector<std::string>& args) { return support::run_tavo(dir.path(), args); }
  // A shell command in the folder, which must succeed; its output.
  std::string shell(const std::string& command) {
    const auto r = support::shell_in(dir.path(), command);
    EXPECT_EQ(r.status, 0) << command << "\n" << r.out;
    return r.out;
  }
  // Page `index` of a picture file as ink per pixel, by the Python imaging library or convert.
  support::Gray pil_page(const std::string& file, int index) {
    shell("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
          "im.seek(int(sys.argv[2])); im.convert('1').save(sys.argv[3])\" " + file + " " + std::to_string(index) +
          " page.pbm");
    return support::read_netpbm(support::read_file(dir / "page.pbm"));
  }
  support::Gray magick_page(const std::string& file) {
    shell("convert " + file + " -depth 1 page.pbm");
    return support::read_netpbm(support::read_file(dir / "page.pbm"));
  }
  support::TempDir dir;
};

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Every pixel of the picture is the PCL raster's dot of the same row and column.
void expect_raster(const support::Bitmap& pcl, const support::Gray& g) {
  ASSERT_GT(g.width, 0);
  ASSERT_EQ(static_cast<std::size_t>(g.height), pcl.rows.size());
  std::size_t differ = 0, ink = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      const bool dot = pcl.dot(static_cast<std::size_t>(y), static_cast<std::size_t>(x));
      ink += dot ? 1 : 0;
      differ += dot != g.ink(x, y) ? 1 : 0;
    }
  EXPECT_GT(ink, 1000u);
  EXPECT_EQ(differ, 0u);
  for (const auto& row : pcl.rows) EXPECT_LE(row.size() * 8, static_cast<std::size_t>(g.width));
}

TEST(G4Readers, TiffPagesAreGroup4AtTheResolutionAndThePclRaster) {
  REQUIRE_TOOL("tiffinfo");
  REQUIRE_TOOL("identify");
  REQUIRE_TOOL("python3");
  Plots p;
  for (const auto& [dpi, pclFormat, dots] : {std::tuple{300, "PCL4", "/WIDTH=111111111"}, std::tuple{600, "PCL5+", "/WIDTH=111111111"},
                                             std::tuple{300, "PCL4", "/WIDTH=535353535"}}) {
    const std::string widths = dots;
    SCOPED_TRACE(std::to_string(dpi) + " " + widths);
    auto r = p.run({"two.pci", "/FMT=TIFF", "/DPI=" + std::to_string(dpi), widths, "/OPEN"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.contains_line("TIFF output file: TWO.TIF")) << r.out;
    const auto info = p.shell("tiffinfo two.tif");
    EXPECT_EQ(count(info, "Compression Scheme: CCITT Group 4"), 2) << info;
    EXPECT_EQ(count(info, "Photometric Interpretation: min-is-white"), 2) << info;
    EXPECT_EQ(count(info, "Resolution: " + std::to_string(dpi) + ", " + std::to_string(dpi) + " pixels/inch"), 2) << info;
    EXPECT_EQ(count(info, "Bits/Sample: 1"), 2) << info;
    // Strips of at most 64 KiB of pixels.
    static const std::regex strip(R"(Rows/Strip: (\d+))");
    static const std::regex width(R"(Image Width: (\d+))");
    std::smatch m, w;
    ASSERT_TRUE(std::regex_search(info, m, strip));
    ASSERT_TRUE(std::regex_search(info, w, width));
    EXPECT_LE(std::stol(m[1]) * std::stol(w[1]), 64L * 1024 * 8);
    EXPECT_EQ(count(p.shell("identify two.tif"), "two.tif["), 2);

    ASSERT_EQ(p.run({"two.pci", std::string("/FMT=") + pclFormat, widths, "/FILE=two.pcl", "/OPEN"}).status, 0);
    const auto pcl = support::decode_pcl(support::read_file(p.dir / "two.pcl"));
    ASSERT_EQ(pcl.size(), 2u);
    for (int page = 0; page < 2; ++page) {
      SCOPED_TRACE(page);
      expect_raster(pcl[static_cast<std::size_t>(page)], p.pil_page("two.tif", page));
      expect_raster(pcl[static_cast<std::size_t>(page)], p.magick_page("two.tif[" + std::to_string(page) + "]"));
    }
  }
}

// A page a file; ImageMagick reads the size and density the header gives and the pixels of the
// PCL raster.
TEST(G4Readers, CalsFilesArePagesThatImageMagickReads) {
  REQUIRE_TOOL("identify");
  Plots p;
  const auto r = p.run({"two.pci", "/FMT=CALS"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.contains_line("CALS output file: TWO.CAL")) << r.out;
  ASSERT_TRUE(fs::exists(p.dir / "two.cal"));
  ASSERT_TRUE(fs::exists(p.dir / "two-2.cal")) << r.out;
  ASSERT_EQ(p.run({"two.pci", "/FMT=PCL4", "/FILE=two.pcl"}).status, 0);
  const auto pcl = support::decode_pcl(support::read_file(p.dir / "two.pcl"));
  ASSERT_EQ(pcl.size(), 2u);
  int page = 0;
  for (const std::string file : {"two.cal", "two-2.cal"}) {
    SCOPED_TRACE(file);
    const auto bytes = support::read_file(p.dir / file);
    ASSERT_GT(bytes.size(), 2048u);
    std::smatch m;
    const std::string header = bytes.substr(0, 2048);
    ASSERT_TRUE(std::regex_search(header, m, std::regex(R"(rpelcnt: (\d{6}),(\d{6}))")));
    const auto identified = p.shell("identify -format '%w %h %x %y %m\\n' " + file);
    EXPECT_EQ(identified, std::to_string(std::stol(m[1])) + " " + std::to_string(std::stol(m[2])) + " 300 300 CALS\n");
    EXPECT_NE(header.find("srcdocid: TWO.PCI "), std::string::npos);
    EXPECT_NE(header.find("figid: " + std::to_string(page + 1) + " "), std::string::npos);
    expect_raster(pcl[static_cast<std::size_t>(page)], p.magick_page(file));
    ++page;
  }
}

TEST(G4Readers, StandardOutputAndTheSizeLimit) {
  REQUIRE_TOOL("identify");
  Plots p;
  // One TIFF of every page, and CALS of one page, go to standard output.
  auto r = p.run({"two.pci", "/FMT=TIFF", "/FILE=-"});
  ASSERT_EQ(r.status, 0);
  support::write_file(p.dir / "piped.tif", r.out.substr(r.out.find("II*")));
  EXPECT_EQ(count(p.shell("identify piped.tif"), "piped.tif["), 2);
  r = p.run({"house.pci", "/FMT=CALS", "/FILE=-"});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("srcdocid: HOUSE.PCI"), std::string::npos);
  r = p.run({"two.pci", "/FMT=CALS", "/FILE=-"});
  EXPECT_TRUE(r.contains_line("CALS writes one page a file: several pages cannot go to /FILE=-")) << r.out;
  EXPECT_TRUE(r.contains_line("STOP [CCCALS]")) << r.out;
  // Rows along the plot's X axis (200 mm), the pixels of a row across it (140 mm): each too many
  // at 600 dpi enlarged so much, and the row too long for a band though the page has few rows.
  for (const auto& [scale, size] : {std::pair{"/SCALE=100", "330727 x 472459"}, std::pair{"/SCALE=0.1;20", "66160 x 491"}}) {
    SCOPED_TRACE(scale);
    for (const auto* format : {"/FMT=TIFF", "/FMT=CALS"}) {
      r = p.run({"house.pci", format, "/PAPER=FIT", "/DPI=600", scale, "/OPEN"});
      EXPECT_TRUE(r.contains_line(std::string("Page of ") + size +
                                  " pixels too large, at most 65000 x 100000: lower /DPI=<dpi> or /SCALE="))
          << r.out;
      EXPECT_TRUE(r.contains_line(std::string("STOP [") + (format[5] == 'T' ? "CCTIFF]" : "CCCALS]"))) << r.out;
    }
  }
}

// /BATCH names the outputs after their inputs; the manifest names the output of each input (for
// CALS, as for PNG and SVG, the file of the first page).
TEST(G4Readers, BatchWritesAndListsEveryFile) {
  Plots p;
  fs::create_directory(p.dir / "out");
  for (const auto& [format, outputs] :
       {std::pair{"TIFF", R"("outputs": ["out/two.tif"])"}, std::pair{"CALS", R"("outputs": ["out/two.cal"])"}}) {
    SCOPED_TRACE(format);
    const auto r = p.run({"/BATCH", "two.pci", "house.pci", std::string("/FMT=") + format, "/FILE=out",
                          "/MANIFEST=out/manifest.jsonl", "/OPEN"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("2 files: 2 converted, 0 skipped, 0 failed, 0 refused"), std::string::npos) << r.out;
    const auto manifest = support::read_file(p.dir / "out/manifest.jsonl");
    EXPECT_NE(manifest.find(outputs), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(R"("input": "house.pci", "outputs": ["out/house.)"), std::string::npos) << manifest;
  }
  EXPECT_TRUE(fs::exists(p.dir / "out/two-2.cal"));
}

}  // namespace
