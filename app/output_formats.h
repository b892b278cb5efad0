// The one table of output formats: keyword, class, console label, default output and the
// largest output pen. The option parser, the usage text and the output dispatch all read it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "app/run_options.h"

namespace app {

struct FormatInfo {
  std::string_view keyword;
  OutputFormat format;
  FormatClass kind;
  std::string_view label;          // printed before the output name when the writer starts
  std::string_view defaultOutput;  // output used when no /FILE= is given ("" for the screen)
  int maxPen;                      // largest pen the format keeps before mapping
  bool raster;                     // prints the dot width line when /WIDTH= was given
};

std::span<const FormatInfo> output_formats();
std::optional<FormatInfo> find_format(std::string_view keyword);
const FormatInfo& format_info(OutputFormat format);

}  // namespace app
