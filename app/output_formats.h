// The one table of output formats: keyword, class, console label, default output, the largest
// output pen, the ending of /BATCH output names and the device. The option parser, the output
// dispatch, the usage text and /BATCH read it, and each device its own row; adding a format
// is one row here and one device file.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/run_options.h"
#include "render/format_row.h"

namespace app {

using core::FormatClass;
using core::OutputFormat;

// A row of the table; each names the device of its format (none for the formats this program
// does not write) and how the replay feeds it.
using FormatInfo = render::FormatRow;

std::span<const FormatInfo> output_formats();
std::optional<FormatInfo> find_format(std::string_view keyword);
const FormatInfo& format_info(core::OutputFormat format);

}  // namespace app
