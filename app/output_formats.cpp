
/*
 * Holds a compile-time table that ties an output keyword to its enum value, console label, naming
 * rules, pen limit and, for a format that can be written, its device. One lookup turns a keyword
 * into a row, and the format value in that row leads back to the same row through the other
 * lookup, as open_output does with the value kept in the options. The table is constant and has
 * static storage, so nothing has to be set up before a call, and spans and references into it hold
 * for the whole run.
 */
#include "app/output_formats.h"

#include <array>

#include "page_out/devices.h"
#include "preview/devices.h"
#include "vector_out/devices.h"

namespace app {
namespace {

// The initializers must follow the member order of FormatRow, and a member left out takes its
// default, as replay does in the Page rows. When a name comes from the input, open_output uses
// defaultOutput as the new ending: plot.pci with ".pdf" gives plot.pdf. Otherwise it is the whole
// name, such as COM1 or PLOT.EPS. PCI has the ending ".out.pci", so a name built from the stem of
// plot.pci is plot.out.pci and not the plot itself. The raster flag does not tell the kind of
// file: PNG has it false with drawing true, TIFF has it true.
constexpr std::array kFormats{
    FormatInfo{.keyword = "SCRN", .format = core::OutputFormat::SCRN, .kind = core::FormatClass::Screen,
               .label = "Screen preview", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = "", .device = preview::screen_device, .replay = render::Replay::Pages},
    FormatInfo{.keyword = "SCRNI", .format = core::OutputFormat::SCRNI, .kind = core::FormatClass::Screen,
               .label = "Screen preview", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = "", .device = preview::screen_device, .replay = render::Replay::Pages},
    FormatInfo{.keyword = "SCRNM", .format = core::OutputFormat::SCRNM, .kind = core::FormatClass::Screen,
               .label = "Screen preview", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = "", .device = preview::screen_device, .replay = render::Replay::Pages},
    FormatInfo{.keyword = "VIEW", .format = core::OutputFormat::VIEW, .kind = core::FormatClass::Screen,
               .label = "Viewer", .defaultOutput = "", .maxPen = 8, .raster = true,
               .extension = "", .device = preview::viewer_device, .replay = render::Replay::Pages,
               .waitsForKey = false},
    FormatInfo{.keyword = "PCI", .format = core::OutputFormat::PCI, .kind = core::FormatClass::Vector,
               .label = "CalComp PCI output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false,
               .extension = ".out.pci",
               .device = vector_out::pci_device, .replay = render::Replay::File},
    FormatInfo{.keyword = "960", .format = core::OutputFormat::CC960, .kind = core::FormatClass::Vector,
               .label = "CalComp 960 output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false,
               .extension = ".960",
               .device = vector_out::cc960_device, .replay = render::Replay::File},
    FormatInfo{.keyword = "MAP", .format = core::OutputFormat::MAP, .kind = core::FormatClass::Vector,
               .label = "MAP output file: ", .defaultOutput = "COM1", .maxPen = 4, .raster = false,
               .extension = ".map",
               .device = vector_out::map_device, .replay = render::Replay::File},
    FormatInfo{.keyword = "HPGL", .format = core::OutputFormat::HPGL, .kind = core::FormatClass::Vector,
               .label = "HP-GL output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false,
               .extension = ".hpgl",
               .device = vector_out::hpgl_device, .replay = render::Replay::File},
    FormatInfo{.keyword = "HPGL2", .format = core::OutputFormat::HPGL2, .kind = core::FormatClass::Vector,
               .label = "HP-GL/2 output file: ", .defaultOutput = "COM1", .maxPen = 8, .raster = false,
               .extension = ".hg2",
               .device = vector_out::hpgl2_device, .replay = render::Replay::File},
    FormatInfo{.keyword = "PS", .format = core::OutputFormat::PS, .kind = core::FormatClass::Page,
               .label = "PostScript output file: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = false,
               .extension = ".ps",
               .device = page_out::postscript_device},
    FormatInfo{.keyword = "EPS", .format = core::OutputFormat::EPS, .kind = core::FormatClass::Page,
               .label = "Encapsulated PostScript output file: ", .defaultOutput = "PLOT.EPS", .maxPen = 8,
               .raster = false,
               .extension = ".eps",
               .device = page_out::postscript_device},
    FormatInfo{.keyword = "CCRF", .format = core::OutputFormat::CCRF, .kind = core::FormatClass::Page,
               .label = "CCRF output file for ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true,
               .extension = ".ccrf",
               .device = page_out::ccrf_device},
    FormatInfo{.keyword = "PCL", .format = core::OutputFormat::PCL, .kind = core::FormatClass::Page,
               .label = "PCL output file, 150 dpi uncompressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".pcl",
               .device = page_out::pcl_device},
    FormatInfo{.keyword = "PCL4", .format = core::OutputFormat::PCL4, .kind = core::FormatClass::Page,
               .label = "PCL4 output file, 300 dpi uncompressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".pcl",
               .device = page_out::pcl_device},
    FormatInfo{.keyword = "PCL5", .format = core::OutputFormat::PCL5, .kind = core::FormatClass::Page,
               .label = "PCL5 output file, 300 dpi compressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".pcl",
               .device = page_out::pcl_device},
    FormatInfo{.keyword = "PCL5+", .format = core::OutputFormat::PCL5PLUS, .kind = core::FormatClass::Page,
               .label = "PCL5 output file, 600 dpi compressed: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".pcl",
               .device = page_out::pcl_device},
    FormatInfo{.keyword = "BJ300", .format = core::OutputFormat::BJ300, .kind = core::FormatClass::Page,
               .label = "Canon BJ300 output file, 180dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true,
               .extension = ".bj",
               .device = page_out::bj_device},
    FormatInfo{.keyword = "BJ300+", .format = core::OutputFormat::BJ300PLUS, .kind = core::FormatClass::Page,
               .label = "Canon BJ300 output file, 360dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true,
               .extension = ".bj",
               .device = page_out::bj_device},
    FormatInfo{.keyword = "ESCP9-", .format = core::OutputFormat::ESCP9MINUS, .kind = core::FormatClass::Page,
               .label = "ESC/P output file, 9pin 72dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true,
               .extension = ".escp",
               .device = page_out::escp9_device},
    FormatInfo{.keyword = "ESCP9", .format = core::OutputFormat::ESCP9, .kind = core::FormatClass::Page,
               .label = "ESC/P output file, 9pin 144x216dpi: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".escp",
               .device = page_out::escp9_device},
    FormatInfo{.keyword = "ESCP9+", .format = core::OutputFormat::ESCP9PLUS, .kind = core::FormatClass::Page,
               .label = "ESC/P output file, 9pin 240x216dpi: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".escp",
               .device = page_out::escp9_device},
    FormatInfo{.keyword = "ESCP24", .format = core::OutputFormat::ESCP24, .kind = core::FormatClass::Page,
               .label = "ESC/P output file, 24pin 180dpi: ", .defaultOutput = "LPT1", .maxPen = 8, .raster = true,
               .extension = ".escp",
               .device = page_out::escp24_device},
    FormatInfo{.keyword = "ESCP24+", .format = core::OutputFormat::ESCP24PLUS, .kind = core::FormatClass::Page,
               .label = "ESC/P output file, 24pin 360x180dpi: ", .defaultOutput = "LPT1", .maxPen = 8,
               .raster = true,
               .extension = ".escp",
               .device = page_out::escp24_device},
    FormatInfo{.keyword = "PDF", .format = core::OutputFormat::PDF, .kind = core::FormatClass::Page,
               .label = "PDF output file: ", .defaultOutput = ".pdf", .maxPen = 8, .raster = false,
               .extension = ".pdf",
               .device = page_out::pdf_device, .drawing = true},
    FormatInfo{.keyword = "SVG", .format = core::OutputFormat::SVG, .kind = core::FormatClass::Page,
               .label = "SVG output file: ", .defaultOutput = ".svg", .maxPen = 8, .raster = false,
               .extension = ".svg",
               .device = page_out::svg_device, .drawing = true, .filePerPage = true},
    FormatInfo{.keyword = "PNG", .format = core::OutputFormat::PNG, .kind = core::FormatClass::Page,
               .label = "PNG output file: ", .defaultOutput = ".png", .maxPen = 8, .raster = false,
               .extension = ".png",
               .device = page_out::png_device, .drawing = true, .filePerPage = true},
    FormatInfo{.keyword = "DXF", .format = core::OutputFormat::DXF, .kind = core::FormatClass::Vector,
               .label = "DXF output file: ", .defaultOutput = ".dxf", .maxPen = 8, .raster = false,
               .extension = ".dxf", .device = vector_out::dxf_device, .replay = render::Replay::File},
    FormatInfo{.keyword = "TIFF", .format = core::OutputFormat::TIFF, .kind = core::FormatClass::Page,
               .label = "TIFF output file: ", .defaultOutput = ".tif", .maxPen = 8, .raster = true,
               .extension = ".tif", .device = page_out::tiff_device},
    FormatInfo{.keyword = "CALS", .format = core::OutputFormat::CALS, .kind = core::FormatClass::Page,
               .label = "CALS output file: ", .defaultOutput = ".cal", .maxPen = 8, .raster = true,
               .extension = ".cal", .device = page_out::cals_device,
               .filePerPage = true},
    FormatInfo{.keyword = "HPRTL", .format = core::OutputFormat::HPRTL, .kind = core::FormatClass::Unsupported,
               .label = "", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = ""},
    FormatInfo{.keyword = "PCL3", .format = core::OutputFormat::PCL3, .kind = core::FormatClass::Unsupported,
               .label = "", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = ""},
    FormatInfo{.keyword = "BJC800", .format = core::OutputFormat::BJC800, .kind = core::FormatClass::Unsupported,
               .label = "", .defaultOutput = "", .maxPen = 8, .raster = false,
               .extension = ""},
};

}  // namespace

// The span refers to the table itself and copies nothing. A caller that walks it meets the rows in
// the order written above, and also the Unsupported rows at the end, which have an empty label and
// name no device, so it has to look at kind before using those members.
std::span<const FormatInfo> output_formats() { return kFormats; }


// The comparison is exact and respects case, so "pdf" finds nothing while "PDF" finds its row, and
// the caller has to bring the text to upper case first. A filled result means only that the
// keyword is known: "HPRTL" returns a row too, with kind Unsupported and no device. The row is
// returned as a copy, so changing it leaves the table as it was.
std::optional<FormatInfo> find_format(std::string_view keyword) {
  for (const auto& f : kFormats) {
    // Whole keywords are compared, not prefixes, so "PCL5" cannot stop at "PCL" or take the row of
    // "PCL5+". No keyword occurs twice, so the order of the rows does not affect the result; a
    // second row with the same keyword would never be reached.
    if (f.keyword == keyword) return f;
  }
  // An unknown keyword ends here, and so does an empty one, since no row has an empty keyword.
  // Reporting it is left to the caller.
  return std::nullopt;
}

// Looks up by enum value and, unlike find_format, always gives a row, so callers such as
// open_output use the result without a test. The value has to identify the row because other
// members are shared: the four PCL rows have the same device and the extension ".pcl" and differ
// only in keyword, format and label.
const FormatInfo& format_info(core::OutputFormat format) {
  // The loop variable must stay a reference: the function returns a reference to it, and with a
  // copy that would refer to an object that ends with the loop step.
  for (const auto& f : kFormats) {
    if (f.format == format) return f;
  }
  // A value with no row gets the first row, SCRN, without any message. Its kind is Screen, so
  // open_output returns before it opens a file. Putting another row first would change this
  // fallback; the order of the other rows does not matter to either lookup.
  return kFormats.front();
}

}  // namespace app
