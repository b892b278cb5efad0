
#include "app/run_sequence.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>

#include "app/config_file.h"
#include "app/link_settings.h"
#include "app/options.h"
#include "app/output_formats.h"
#include "app/record_limit_setting.h"
#include "app/run_report.h"
#include "core/fatal_stop.h"
#include "decoder/input_pass.h"
#include "platform/keyboard.h"
#include "platform/standard_input.h"
#include "render/output_context.h"
#include "render/plot_device.h"
#include "render/replay.h"
#include "state/run_context.h"

namespace app {
namespace {

// Paths from the environment are used whole: a path cut to a DOS length would name another
// file.
constexpr std::size_t kNoLimit = std::string::npos;

// The reason given when a plot or configuration file is a FIFO or a device.
constexpr const char* kNotRegular = "Not a regular file";

// An environment value as the run sees it: at most `limit` characters, trailing blanks off.
std::optional<std::string> environment(const char* name, std::size_t limit) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  std::string text(value);
  if (text.size() > limit) text.resize(limit);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A thread count from the environment: a whole number from 1 up, anything else is 0 (one
// thread per core).
std::int32_t thread_count(std::string_view text) {
  std::int32_t n = 0;
  if (text.empty()) return 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    n = std::min(n * 10 + (c - '0'), 9999);
  }
  return n;
}

// The configuration file named `path`: false when it cannot be opened, so the lookup goes on;
// a FIFO or a device in its place stops the run.
bool open_configuration_file(state::RunContext& ctx, platform::InputFile& file, const std::string& path) {
  if (file.open(path)) return true;
  // A folder of that name reads as an empty file, as it always did: a read error follows.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return true;
  if (file.refused_kind()) {
    ctx.console.begin_errors();
    ctx.console.new_line("Open error configuration file");
    core::fail(ctx.console, kNotRegular, "TAVO");
  }
  return false;
}

// The head of the configuration file, one byte more than the reader takes, so that its limit
// applies.
std::string configuration_text(platform::InputFile& file) {
  std::string text;
  for (int b = file.get(); b >= 0; b = file.get()) {
    text.push_back(static_cast<char>(b));
    if (text.size() > kMaxConfigurationBytes) break;
  }
  return text;
}

}  // namespace

void open_plot_file(state::RunContext& ctx) {
  if (!ctx.plotFile.open(ctx.options.inputFilePath)) {
    ctx.console.begin_errors();
    ctx.console.new_line("Open error PCI plot file ");
    ctx.console.append_untrusted(ctx.options.inputFileName);
    ctx.console.new_line(ctx.plotFile.refused_kind() ? kNotRegular : std::strerror(ctx.plotFile.open_error()));
    core::stop("TAVO");
  }
}

void create_scratch_file(state::RunContext& ctx) {
  auto& c = ctx.console;
  // The system's reason follows on the next line when a create failed.
  const auto create_failed = [&c](int error) {
    c.begin_errors();
    c.new_line("Open error temporary data file");
    c.new_line(std::strerror(error));
    core::stop("TAVO");
  };
  const auto name = environment("TAVOTMP", kNoLimit);
  if (!name) {
    if (!ctx.vectors.create("")) create_failed(ctx.vectors.create_error());
    return;
  }
  if (name->empty() || DOS(*name)) core::fail(c, "Open error temporary data file", "TAVO");
  // An existing file of that name is refused: the scratch file must never replace user data.
  if (!ctx.vectors.create(*name)) create_failed(ctx.vectors.create_error());
  c.new_line("Using temporary data file ");
  c.append_untrusted(*name);
}

void open_configuration(state::RunContext& ctx) {
  platform::InputFile file;
  const auto no_configuration = [&ctx, &file] {
    ctx.console.begin_errors();
    ctx.console.new_line("Open error configuration file");
    ctx.console.new_line(std::strerror(file.open_error()));
    core::fail(ctx.console, kLinkSwitchesHint, "TAVO");
  };
  if (!open_configuration_file(ctx, file, "TAVO.CFG") && !open_configuration_file(ctx, file, "tavo.cfg")) {
    const auto name = environment("TAVOCFG", kNoLimit);
    if (!name) no_configuration();
    ctx.console.new_line("Using configuration file ");
    ctx.console.append_untrusted(*name);
    if (!open_configuration_file(ctx, file, *name)) no_configuration();
  }
  std::istringstream in(configuration_text(file));
  read_configuration(ctx, in);
}

void write_output(state::RunContext& ctx, const FormatInfo& format) {
  if (!format.device) return;
  const render::OutputContext out{.options = ctx.options, .console = ctx.console, .output = ctx.output, .format = format};
  const auto device = format.device({.out = out, .protocol = ctx.protocol, .controller = ctx.controller});
  const render::PlotRecords records(
      ctx.vectors, ctx.console,
      {.drawn = ctx.drawnExtents, .records = ctx.counters.records, .plots = ctx.counters.plots},
      ctx.options.mergePlots, ctx.labels);
  if (format.replay == render::Replay::File) {
    render::replay_file(records, *device);
  } else {
    render::EXTRCT(records, *device);
  }
}

void dispatch_output(state::RunContext& ctx) {
  auto& o = ctx.options;
  auto& c = ctx.console;
  const auto& format = format_info(o.outputFormat);

  if (format.kind == core::FormatClass::Screen) {
    c.new_line(format.label);
    if (o.penMapGiven) PENMAP(ctx, format.maxPen);
    if (format.raster && o.widthGiven) WDTHMP(ctx);
    if (format.waitsForKey) {
      c.new_line("Press any key to continue...");
      platform::discard_pending_keys();
      platform::wait_key();
    }
    write_output(ctx, format);
    return;
  }

  if (o.outputFormat == core::OutputFormat::CCRF) {
    c.new_line(std::string(format.label) + o.plotterModelName + ": ");
  } else {
    c.new_line(format.label);
  }
  c.append_untrusted(o.outputFileName);
  if (o.scaleGiven) SCLOUT(c, o.scaleY, o.scaleX);
  if (o.penMapGiven) PENMAP(ctx, format.maxPen);
  if (format.raster && o.widthGiven) WDTHMP(ctx);
  if (format.drawing && o.widthGiven) {
    std::string digits;
    for (const auto width : o.penDotWidth) digits += static_cast<char>('0' + width);
    c.new_line("Pen width in 1/10 mm: " + digits);
  }

  write_output(ctx, format);
}

bool read_plot(state::RunContext& ctx, std::span<const std::string> args, Tokens tokens,
               std::optional<platform::StandardInputCopy>& standardInput) {
  auto& c = ctx.console;
  c.append(kBanner);
  c.SCRL();

  const auto tavocl = environment("TAVOCL", 128);
  if (!parse_options(ctx, args, tavocl.value_or(""), tokens)) return false;
  ctx.options.rasterThreads = thread_count(environment("TAVO_THREADS", 8).value_or(""));

  // Standard input is read once, into a copy that every step of the run opens by its name.
  if (ctx.options.inputFilePath == kStandardStream) {
    if (!standardInput) standardInput.emplace();
    if (!standardInput->ok()) core::fail(c, "Open error PCI plot file -", "TAVO");
    ctx.options.inputFilePath = standardInput->path();
  }

  const auto guess = guess_link_settings(ctx);
  open_output(ctx);
  open_plot_file(ctx);
  if (!ctx.options.listOnly) {
    create_scratch_file(ctx);
    apply_record_limit(ctx);
  }
  take_link_settings(ctx, guess);
  c.new_line();
  c.new_line("Input file: ");
  c.append_untrusted(ctx.options.inputFileName);
  c.new_line();

  decoder::scan_plot_file(ctx);
  if (!ctx.options.listOnly && !ctx.vectors.flush()) {
    // The routine that wrote the first record that did not reach the file.
    const auto routine = ctx.vectors.failed_routine();
    core::fail(c, "Write error temporary data file", routine.empty() ? std::string_view("TAVO") : routine);
  }

  print_run_report(ctx);
  if (ctx.options.listOnly) {
    commit_output(ctx);
    return false;
  }
  return true;
}

void write_plot(state::RunContext& ctx) {
  auto& c = ctx.console;
  const auto& d = ctx.drawnExtents;
  // Compared, not subtracted: a drawing can span more than the 32-bit range.
  if (d.xmax == d.xmin && d.ymax == d.ymin) {
    c.begin_errors();
    c.new_line();
    core::fail(c, "Plot extent is 0 (zero)", "TAVO");
  }
  c.new_line();
  dispatch_output(ctx);
  ctx.vectors.close();
  commit_output(ctx);
}

void TAVO(state::RunContext& ctx, std::span<const std::string> args, Tokens tokens) {
  std::optional<platform::StandardInputCopy> standardInput;
  if (read_plot(ctx, args, tokens, standardInput)) write_plot(ctx);
}

}  // namespace app
