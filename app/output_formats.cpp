
#include "app/output_formats.h"

#include <array>

#include "page_out/page_writers.h"
#include "preview/preview.h"
#include "preview/viewer.h"
#include "vector_out/vector_writers.h"

namespace app {
namespace {

constexpr std::array kFormats{
    FormatInfo{.keyword = "SCRN", .format = core::OutputFormat::SCRN, .kind = core::FormatClass::Screen,
               .label = "Screen preview", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = "",
               .writer = {.pages = preview::screen_pages}},
    FormatInfo{.keyword = "SCRNI", .format = core::OutputFormat::SCRNI, .kind = core::FormatClass::Screen,
               .label = "Screen preview", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = "",
               .writer = {.pages = preview::screen_pages}},
    FormatInfo{.keyword = "SCRNM", .format = core::OutputFormat::SCRNM, .kind = core::FormatClass::Screen,
               .label = "Screen preview", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = "",
               .writer = {.pages = preview::screen_pages}},
    FormatInfo{.keyword = "VIEW", .format = core::OutputFormat::VIEW, .kind = core::FormatClass::Screen,
               .label = "Viewer", .defaultOutput = "", .maxPen = 8, .raster = true,
               .extension = "",
               .writer = {.pages = preview::viewer_pages}, .waitsForKey = false},
    FormatInfo{.keyword = "PCI", .format = core::OutputFormat::PCI, .kind = core::FormatClass::Vector,
               .label = "CalComp PCI output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false,
               .extension = ".out.pci",
               .writer = {.vectors = vector_out::write_pci}},
    FormatInfo{.keyword = "960", .format = core::OutputFormat::CC960, .kind = core::FormatClass::Vector,
               .label = "CalComp 960 output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false,
               .extension = ".960",
               .writer = {.vectors = vector_out::CC960}},
    FormatInfo{.keyword = "MAP", .format = core::OutputFormat::MAP, .kind = core::FormatClass::Vector,
               .label = "MAP output file: ", .defaultOutput = "COM1", .maxPen = 4, .raster = false,
               .extension = ".map",
               .writer = {.vectors = vector_out::CCMAP}},
    FormatInfo{.keyword = "HPGL", .format = core::OutputFormat::HPGL, .kind = core::FormatClass::Vector,
               .label = "HP-GL output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false,
               .extension = ".hpgl",
               .writer = {.vectors = vector_out::CCHPGL}},
    FormatInfo{.keyword = "HPGL2", .format = core::OutputFormat::HPGL2, .kind = core::FormatClass::Vector,
               .label = "HP-GL/2 output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false,
               .extension = ".hg2",
               .writer = {.vectors = vector_out::CCHPG2}},
    FormatInfo{.keyword = "PS", .format = core::OutputFormat::PS, .kind = core::FormatClass::Page,
               .label = "PostScript output file: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = false,
               .extension = ".ps",
               .writer = {.pages = page_out::postscript_pages}},
    FormatInfo{.keyword = "EPS", .format = core::OutputFormat::EPS, .kind = core::FormatClass::Page,
               .label = "Encapsulated PostScript output file: ", .defaultOutput = "PLOT.EPS", .maxPen = 8,
               .raster = false,
               .extension = ".eps",
               .writer = {.pages = page_out::postscript_pages}},
    FormatInfo{.keyword = "CCRF", .format = core::OutputFormat::CCRF, .kind = core::FormatClass::Page,
               .label = "CCRF output file for ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true,
               .extension = ".ccrf",
               .writer = {.pages = page_out::ccrf_pages}},
    FormatInfo{.keyword = "PCL", .format = core::OutputFormat::PCL, .kind = core::FormatClass::Page,
               .label = "PCL output file, 150 dpi uncompressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".pcl",
               .writer = {.pages = page_out::pcl_pages}},
    FormatInfo{.keyword = "PCL4", .format = core::OutputFormat::PCL4, .kind = core::FormatClass::Page,
               .label = "PCL4 output file, 300 dpi uncompressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".pcl",
               .writer = {.pages = page_out::pcl_pages}},
    FormatInfo{.keyword = "PCL5", .format = core::OutputFormat::PCL5, .kind = core::FormatClass::Page,
               .label = "PCL5 output file, 300 dpi compressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".pcl",
               .writer = {.pages = page_out::pcl_pages}},
    FormatInfo{.keyword = "PCL5+", .format = core::OutputFormat::PCL5PLUS, .kind = core::FormatClass::Page,
               .label = "PCL5 output file, 600 dpi compressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".pcl",
               .writer = {.pages = page_out::pcl_pages}},
    FormatInfo{.keyword = "BJ300", .format = core::OutputFormat::BJ300, .kind = core::FormatClass::Page,
               .label = "Canon BJ300 output file, 180dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true,
               .extension = ".bj",
               .writer = {.pages = page_out::bj_pages}},
    FormatInfo{.keyword = "BJ300+", .format = core::OutputFormat::BJ300PLUS, .kind = core::FormatClass::Page,
               .label = "Canon BJ300 output file, 360dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true,
               .extension = ".bj",
               .writer = {.pages = page_out::bj_pages}},
    FormatInfo{.keyword = "ESCP9-", .format = core::OutputFormat::ESCP9MINUS, .kind = core::FormatClass::Page,
               .label = "ESC/P output file, 9pin 72dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true,
               .extension = ".escp",
               .writer = {.pages = page_out::escp9_pages}},
    FormatInfo{.keyword = "ESCP9", .format = core::OutputFormat::ESCP9, .kind = core::FormatClass::Page,
               .label = "ESC/P output file, 9pin 144x216dpi: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".escp",
               .writer = {.pages = page_out::escp9_pages}},
    FormatInfo{.keyword = "ESCP9+", .format = core::OutputFormat::ESCP9PLUS, .kind = core::FormatClass::Page,
               .label = "ESC/P output file, 9pin 240x216dpi: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".escp",
               .writer = {.pages = page_out::escp9_pages}},
    FormatInfo{.keyword = "ESCP24", .format = core::OutputFormat::ESCP24, .kind = core::FormatClass::Page,
               .label = "ESC/P output file, 24pin 180dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true,
               .extension = ".escp",
               .writer = {.pages = page_out::escp24_pages}},
    FormatInfo{.keyword = "ESCP24+", .format = core::OutputFormat::ESCP24PLUS, .kind = core::FormatClass::Page,
               .label = "ESC/P output file, 24pin 360x180dpi: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".escp",
               .writer = {.pages = page_out::escp24_pages}},
    FormatInfo{.keyword = "PDF", .format = core::OutputFormat::PDF, .kind = core::FormatClass::Page,
               .label = "PDF output file: ", .defaultOutput = ".pdf", .maxPen = 8, .raster = false,
               .extension = ".pdf",
               .writer = {.pages = page_out::pdf_pages}, .drawing = true},
    FormatInfo{.keyword = "SVG", .format = core::OutputFormat::SVG, .kind = core::FormatClass::Page,
               .label = "SVG output file: ", .defaultOutput = ".svg", .maxPen = 8, .raster = false,
               .extension = ".svg",
               .writer = {.pages = page_out::svg_pages}, .drawing = true, .filePerPage = true},
    FormatInfo{.keyword = "PNG", .format = core::OutputFormat::PNG, .kind = core::FormatClass::Page,
               .label = "PNG output file: ", .defaultOutput = ".png", .maxPen = 8, .raster = false,
               .extension = ".png",
               .writer = {.pages = page_out::png_pages}, .drawing = true, .filePerPage = true},
    FormatInfo{.keyword = "HPRTL", .format = core::OutputFormat::HPRTL, .kind = core::FormatClass::Unsupported,
               .label = "", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = "",
               .writer = {}},
    FormatInfo{.keyword = "PCL3", .format = core::OutputFormat::PCL3, .kind = core::FormatClass::Unsupported,
               .label = "", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = "",
               .writer = {}},
    FormatInfo{.keyword = "BJC800", .format = core::OutputFormat::BJC800, .kind = core::FormatClass::Unsupported,
               .label = "", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = "",
               .writer = {}},
};

}  // namespace

std::span<const FormatInfo> output_formats() { return kFormats; }

std::optional<FormatInfo> find_format(std::string_view keyword) {
  for (const auto& f : kFormats) {
    if (f.keyword == keyword) return f;
  }
  return std::nullopt;
}

const FormatInfo& format_info(core::OutputFormat format) {
  for (const auto& f : kFormats) {
    if (f.format == format) return f;
  }
  return kFormats.front();
}

}  // namespace app
