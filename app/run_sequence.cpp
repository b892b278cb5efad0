
#include "app/run_sequence.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "app/config_file.h"
#include "app/options.h"
#include "app/output_formats.h"
#include "app/run_report.h"
#include "core/fatal_stop.h"
#include "decoder/input_pass.h"
#include "page_out/render_pass.h"
#include "platform/keyboard.h"
#include "state/run_context.h"

namespace app {
namespace {

// Paths from the environment are used whole: a path cut to a DOS length would name another
// file.
constexpr std::size_t kNoLimit = std::string::npos;

// An environment value as the run sees it: at most `limit` characters, trailing blanks off.
std::optional<std::string> environment(const char* name, std::size_t limit) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  std::string text(value);
  if (text.size() > limit) text.resize(limit);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Opens a DOS device name through its Linux device, or a file by the spelling the user typed.
bool open_device_or_file(state::RunContext& ctx, bool truncateFile) {
  auto& o = ctx.options;
  if (DOS(o.outputFileName)) {
    const auto path = platform::device_path(o.outputFileName);
    return path && ctx.output.open_device(*path);
  }
  return truncateFile ? ctx.output.open_truncate(o.outputFilePath) : ctx.output.create_new(o.outputFilePath);
}

}  // namespace

void open_output(state::RunContext& ctx) {
  auto& o = ctx.options;
  const auto& format = format_info(o.outputFormat);
  if (format.kind == core::FormatClass::Screen) return;
  if (o.outputFileGiven || o.outputFormat == core::OutputFormat::EPS) {
    if (!o.outputFileGiven) o.outputFileName = o.outputFilePath = std::string(format.defaultOutput);
    if (!o.overwriteOutput && !DOS(o.outputFileName)) {
      if (!open_device_or_file(ctx, false)) {
        ctx.console.new_line("Open error output file " + o.outputFileName);
        core::fail(ctx.console, "File may already exist, use /OPEN to overwrite", "TAVO");
      }
      return;
    }
  } else {
    o.outputFileName = o.outputFilePath = std::string(format.defaultOutput);
  }
  if (!open_device_or_file(ctx, true)) core::fail(ctx.console, "Open error output file " + o.outputFileName, "TAVO");
}

void open_plot_file(state::RunContext& ctx) {
  if (!ctx.plotFile.open(ctx.options.inputFilePath)) {
    core::fail(ctx.console, "Open error PCI plot file " + ctx.options.inputFileName, "TAVO");
  }
}

void create_scratch_file(state::RunContext& ctx) {
  const auto name = environment("TAVOTMP", kNoLimit);
  if (!name) {
    if (!ctx.vectors.create("")) core::fail(ctx.console, "Open error temporary data file", "TAVO");
    return;
  }
  // An existing file of that name is refused: the scratch file must never replace user data.
  if (name->empty() || DOS(*name) || !ctx.vectors.create(*name)) {
    core::fail(ctx.console, "Open error temporary data file", "TAVO");
  }
  ctx.console.new_line("Using temporary data file " + *name);
}

void open_configuration(state::RunContext& ctx) {
  std::ifstream in("TAVO.CFG");
  if (!in.is_open()) in.open("tavo.cfg");
  if (!in.is_open()) {
    const auto name = environment("TAVOCFG", kNoLimit);
    if (!name) core::fail(ctx.console, "Open error configuration file", "TAVO");
    ctx.console.new_line("Using configuration file " + *name);
    in.open(*name);
    if (!in.is_open()) core::fail(ctx.console, "Open error configuration file", "TAVO");
  }
  read_configuration(ctx, in);
}

vector_out::OutputContext output_context(state::RunContext& ctx) {
  return {.options = ctx.options,
          .console = ctx.console,
          .output = ctx.output,
          .vectors = ctx.vectors,
          .drawnExtents = ctx.drawnExtents,
          .records = ctx.counters.records,
          .plots = ctx.counters.plots,
          .protocol = ctx.protocol,
          .controller = ctx.controller};
}

void write_output(state::RunContext& ctx, const FormatInfo& format) {
  auto out = output_context(ctx);
  if (format.writer.vectors) {
    format.writer.vectors(out);
  } else if (format.writer.pages) {
    const auto writer = format.writer.pages(out);
    page_out::EXTRCT(out, *writer);
  }
}

void dispatch_output(state::RunContext& ctx) {
  auto& o = ctx.options;
  auto& c = ctx.console;
  const auto& format = format_info(o.outputFormat);

  if (format.kind == core::FormatClass::Screen) {
    c.new_line(format.label);
    if (o.penMapGiven) PENMAP(ctx, format.maxPen);
    c.new_line("Press any key to continue...");
    platform::discard_pending_keys();
    platform::wait_key();
    write_output(ctx, format);
    return;
  }

  if (o.outputFormat == core::OutputFormat::CCRF) {
    c.new_line(std::string(format.label) + o.plotterModelName + ": " + o.outputFileName);
  } else {
    c.new_line(std::string(format.label) + o.outputFileName);
  }
  if (o.scaleGiven) SCLOUT(c, o.scaleY, o.scaleX);
  if (o.penMapGiven) PENMAP(ctx, format.maxPen);
  if (format.raster && o.widthGiven) WDTHMP(ctx);

  write_output(ctx, format);
}

void TAVO(state::RunContext& ctx, std::span<const std::string> args) {
  auto& c = ctx.console;
  c.append(kBanner);
  c.SCRL();

  const auto tavocl = environment("TAVOCL", 128);
  if (!parse_options(ctx, args, tavocl.value_or(""))) return;

  open_output(ctx);
  open_plot_file(ctx);
  if (!ctx.options.listOnly) create_scratch_file(ctx);
  open_configuration(ctx);
  echo_configuration(ctx);
  c.new_line();
  c.new_line("Input file: " + ctx.options.inputFileName);
  c.new_line();

  input::scan_plot_file(ctx);
  if (!ctx.options.listOnly && !ctx.vectors.flush()) core::fail(c, "Write error temporary data file", "TAVO");

  print_run_report(ctx);
  if (ctx.options.listOnly) return;

  const auto& d = ctx.drawnExtents;
  // Compared, not subtracted: a drawing can span more than the 32-bit range.
  if (d.xmax == d.xmin && d.ymax == d.ymin) {
    c.new_line();
    core::fail(c, "Plot extent is 0 (zero)", "TAVO");
  }
  c.new_line();
  dispatch_output(ctx);
  ctx.vectors.close();
}

}  // namespace app
