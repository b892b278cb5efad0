#include "app/output_formats.h"

#include <array>

namespace app {
namespace {

constexpr std::array kFormats{
    FormatInfo{.keyword = "SCRN", .format = OutputFormat::SCRN, .kind = FormatClass::Screen,
               .label = "Screen preview", .defaultOutput = "", .maxPen = 8, .raster = false},
    FormatInfo{.keyword = "SCRNI", .format = OutputFormat::SCRNI, .kind = FormatClass::Screen,
               .label = "Screen preview", .defaultOutput = "", .maxPen = 8, .raster = false},
    FormatInfo{.keyword = "SCRNM", .format = OutputFormat::SCRNM, .kind = FormatClass::Screen,
               .label = "Screen preview", .defaultOutput = "", .maxPen = 8, .raster = false},
    FormatInfo{.keyword = "PCI", .format = OutputFormat::PCI, .kind = FormatClass::Vector,
               .label = "CalComp PCI output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false},
    FormatInfo{.keyword = "960", .format = OutputFormat::CC960, .kind = FormatClass::Vector,
               .label = "CalComp 960 output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false},
    FormatInfo{.keyword = "MAP", .format = OutputFormat::MAP, .kind = FormatClass::Vector,
               .label = "MAP output file: ", .defaultOutput = "COM1", .maxPen = 4, .raster = false},
    FormatInfo{.keyword = "HPGL", .format = OutputFormat::HPGL, .kind = FormatClass::Vector,
               .label = "HP-GL output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false},
    FormatInfo{.keyword = "HPGL2", .format = OutputFormat::HPGL2, .kind = FormatClass::Vector,
               .label = "HP-GL/2 output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false},
    FormatInfo{.keyword = "PS", .format = OutputFormat::PS, .kind = FormatClass::Page,
               .label = "PostScript output file: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = false},
    FormatInfo{.keyword = "EPS", .format = OutputFormat::EPS, .kind = FormatClass::Page,
               .label = "Encapsulated PostScript output file: ", .defaultOutput = "PLOT.EPS", .maxPen = 8,
               .raster = false},
    FormatInfo{.keyword = "CCRF", .format = OutputFormat::CCRF, .kind = FormatClass::Page,
               .label = "CCRF output file for ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true},
    FormatInfo{.keyword = "PCL", .format = OutputFormat::PCL, .kind = FormatClass::Page,
               .label = "PCL output file, 150 dpi uncompressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true},
    FormatInfo{.keyword = "PCL4", .format = OutputFormat::PCL4, .kind = FormatClass::Page,
               .label = "PCL4 output file, 300 dpi uncompressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true},
    FormatInfo{.keyword = "PCL5", .format = OutputFormat::PCL5, .kind = FormatClass::Page,
               .label = "PCL5 output file, 300 dpi compressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true},
    FormatInfo{.keyword = "PCL5+", .format = OutputFormat::PCL5PLUS, .kind = FormatClass::Page,
               .label = "PCL5 output file, 600 dpi compressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true},
    FormatInfo{.keyword = "BJ300", .format = OutputFormat::BJ300, .kind = FormatClass::Page,
               .label = "Canon BJ300 output file, 180dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true},
    FormatInfo{.keyword = "BJ300+", .format = OutputFormat::BJ300PLUS, .kind = FormatClass::Page,
               .label = "Canon BJ300 output file, 360dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true},
    FormatInfo{.keyword = "ESCP9-", .format = OutputFormat::ESCP9MINUS, .kind = FormatClass::Page,
               .label = "ESC/P output file, 9pin 72dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true},
    FormatInfo{.keyword = "ESCP9", .format = OutputFormat::ESCP9, .kind = FormatClass::Page,
               .label = "ESC/P output file, 9pin 144x216dpi: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true},
    FormatInfo{.keyword = "ESCP9+", .format = OutputFormat::ESCP9PLUS, .kind = FormatClass::Page,
               .label = "ESC/P output file, 9pin 240x216dpi: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true},
    FormatInfo{.keyword = "ESCP24", .format = OutputFormat::ESCP24, .kind = FormatClass::Page,
               .label = "ESC/P output file, 24pin 180dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true},
    FormatInfo{.keyword = "ESCP24+", .format = OutputFormat::ESCP24PLUS, .kind = FormatClass::Page,
               .label = "ESC/P output file, 24pin 360x180dpi: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true},
    FormatInfo{.keyword = "HPRTL", .format = OutputFormat::HPRTL, .kind = FormatClass::Unsupported,
               .label = "", .defaultOutput = "", .maxPen = 8, .raster = false},
    FormatInfo{.keyword = "PCL3", .format = OutputFormat::PCL3, .kind = FormatClass::Unsupported,
               .label = "", .defaultOutput = "", .maxPen = 8, .raster = false},
    FormatInfo{.keyword = "BJC800", .format = OutputFormat::BJC800, .kind = FormatClass::Unsupported,
               .label = "", .defaultOutput = "", .maxPen = 8, .raster = false},
};

}  // namespace

std::span<const FormatInfo> output_formats() { return kFormats; }

std::optional<FormatInfo> find_format(std::string_view keyword) {
  for (const auto& f : kFormats) {
    if (f.keyword == keyword) return f;
  }
  return std::nullopt;
}

const FormatInfo& format_info(OutputFormat format) {
  for (const auto& f : kFormats) {
    if (f.format == format) return f;
  }
  return kFormats.front();
}

}  // namespace app
