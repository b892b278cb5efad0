// The one table of output formats: keyword, class, console label, default output, the largest
// output pen, the ending of /BATCH output names and the writer. The option parser, the output
// dispatch and /BATCH read it; adding a format is one row here and one writer file.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/run_options.h"
#include "page_out/page_writer.h"
#include "vector_out/output_context.h"

namespace app {

using core::FormatClass;
using core::OutputFormat;

// Who writes the format: a vector writer reads the vector file once; a page writer gets the
// pages of the render pass. Unsupported formats have neither.
struct FormatWriter {
  void (*vectors)(vector_out::OutputContext& ctx) = nullptr;
  page_out::PageWriterFactory pages = nullptr;
};

struct FormatInfo {
  std::string_view keyword;
  core::OutputFormat format;
  core::FormatClass kind;
  std::string_view label;          // printed before the output name when the writer starts
  std::string_view defaultOutput;  // output used when no /FILE= is given ("" for the screen)
  int maxPen;                      // largest pen the format keeps before mapping
  bool raster;                     // prints the dot width line when /WIDTH= was given
  std::string_view extension = {};  // ending of the output names /BATCH makes ("" for the screen)
  FormatWriter writer;
  bool waitsForKey = true;         // a screen format asks for a key before the screen opens
  // A drawing of true size and pen widths (PDF, SVG, PNG): /WIDTH= gives widths in tenths of
  // a millimetre, /PAPER=FIT makes the page the drawing's size, the default output is the
  // input name with the extension of defaultOutput.
  bool drawing = false;
  // One file a page (SVG, PNG): standard output takes such a format only for a plot of one page.
  bool filePerPage = false;
};

std::span<const FormatInfo> output_formats();
std::optional<FormatInfo> find_format(std::string_view keyword);
const FormatInfo& format_info(core::OutputFormat format);

}  // namespace app
