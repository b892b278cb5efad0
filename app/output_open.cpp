// Opening the output before the plot file, and giving it its name when the run ends normally.
// A regular file is written under a hidden name beside it (platform::PendingName), so a run
// that stops leaves no file; DOS device names and other devices are written directly.
#include <cerrno>
#include <cstring>
#include <string>

#include "app/options.h"
#include "app/output_formats.h"
#include "app/output_names.h"
#include "app/run_sequence.h"
#include "core/fatal_stop.h"
#include "platform/pending_name.h"
#include "state/run_context.h"

namespace app {
namespace {

constexpr const char* kMayExist = "File may already exist, use /OPEN to overwrite";

// "Open error output file NAME", then the reason on its own line, then the stop.
[[noreturn]] void open_error(core::Console& console, const std::string& name, std::string_view reason) {
  console.begin_errors();
  console.new_line("Open error output file ");
  console.append_untrusted(name);
  console.new_line(reason);
  core::stop("TAVO", "Open error output file " + core::visible_form(name) + ": " + std::string(reason));
}

std::string reason_text(int error) { return std::strerror(error); }

// The file name with its extension (the part after the last dot of the last path
// component) replaced, or the extension added when it has none.
std::string with_extension(std::string_view name, std::string_view extension) {
  const auto slash = name.find_last_of('/');
  const auto dot = name.find_last_of('.');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) name = name.substr(0, dot);
  return std::string(name) + std::string(extension);
}

}  // namespace

void open_output(state::RunContext& ctx) {
  auto& o = ctx.options;
  const auto& format = format_info(o.outputFormat);
  if (format.kind == core::FormatClass::Screen) return;
  // A plot from standard input without /FILE= goes to standard output, as a filter's does.
  if (!o.outputFileGiven && o.inputFileName == kStandardStream) {
    o.outputFileGiven = true;
    o.outputFileName = o.outputFilePath = std::string(kStandardStream);
  }
  if (o.outputFileGiven && o.outputFilePath == kStandardStream) {
    if (!ctx.output.open_standard_output()) open_error(ctx.console, o.outputFileName, reason_text(ctx.output.open_error()));
    return;
  }
  if (!o.outputFileGiven && format.named_after_input()) {
    // PDF, SVG, PNG and DXF go beside the input, never to a printer port.
    o.outputFileName = with_extension(o.inputFileName, UPCASE(std::string(format.defaultOutput)));
    o.outputFilePath = with_extension(o.inputFilePath, format.defaultOutput);
  } else if (!o.outputFileGiven) {
    o.outputFileName = o.outputFilePath = std::string(format.defaultOutput);
  }

  const bool dos = DOS(o.outputFileName);
  const std::string path = dos ? platform::device_path(o.outputFileName).value_or("") : o.outputFilePath;
  // Checked before anything is opened for writing: an output over the plot file would
  // destroy the input the run is about to read.
  if (platform::same_file(o.inputFilePath, path)) open_error(ctx.console, o.outputFileName, "Output file is the PCI plot file");

  auto& out = ctx.output;
  if (dos) {
    if (!out.open_device(path)) open_error(ctx.console, o.outputFileName, reason_text(out.open_error()));
    return;
  }
  bool opened = false;
  out.set_name_check([&ctx](const std::string& name) { check_output_name(ctx, name); });
  if (platform::is_device_path(path)) {
    opened = o.overwriteOutput ? out.open_truncate(path) : out.create_new(path);
  } else {
    opened = out.open_pending(path, o.overwriteOutput);
  }
  if (opened) return;
  const int error = out.open_error();
  open_error(ctx.console, o.outputFileName, !o.overwriteOutput && error == EEXIST ? kMayExist : reason_text(error));
}

void commit_output(state::RunContext& ctx) {
  auto paths = ctx.output.final_paths();
  check_output_names(ctx, paths);
  const int error = ctx.output.commit();
  if (error == 0) {
    ctx.outputsWritten = std::move(paths);
    return;
  }
  if (error == EIO) core::fail(ctx.console, "Write error output file", "TAVO");
  // Without /OPEN a file that appeared under the name during the run is never replaced.
  open_error(ctx.console, ctx.options.outputFileName, error == EEXIST ? kMayExist : reason_text(error));
}

}  // namespace app
