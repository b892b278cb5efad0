/*
 * Turns one plot and its switches into output files, bytes in memory or a vector list, and keeps
 * what the run said. convert() and read_vectors() build the arguments, then hand run() a step that
 * reads the plot and writes or collects the result. run() gives the step a fresh console and
 * context, turns exceptions into a status, and fills the summary, link, message and report from
 * them. The outputs are gathered after run(), since their number is counted from the report text.
 * refuse() replaces the results of the call with a message.
 */
#include "api/conversion.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <span>
#include <utility>

#include "api/vector_list.h"
#include "app/options.h"
#include "app/output_formats.h"
#include "app/run_sequence.h"
#include "core/console.h"
#include "core/fatal_stop.h"
#include "page_out/page_files.h"
#include "platform/standard_input.h"
#include "platform/temp_folder.h"
#include "state/run_context.h"

namespace api {
namespace {

// A file that cannot be opened gives an empty list, as the stream is at its end from the start.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double millimetres(std::int32_t steps, std::int32_t stepsPerInch) {
  // As the run report computes them, in single precision.
  return static_cast<double>(static_cast<float>(steps) / static_cast<float>(stepsPerInch) * 25.4f);
}

// The outputs the run wrote: the output itself and, for a format that writes a file a page,
// one for each further page the console named.
std::vector<std::string> written_outputs(const std::string& report, const app::FormatInfo& format,
                                         const std::string& path) {
  // The output itself is in the list even when the report names no page.
  std::vector<std::string> paths{path};
  if (!format.drawing) return paths;
  // The newline in front counts the label only at the start of a line. Three such lines give
  // `path` and the names of pages 2 and 3; none or one gives `path` alone.
  const std::string label = "\n" + std::string(format.label);
  std::size_t pages = 0;
  for (auto at = report.find(label); at != std::string::npos; at = report.find(label, at + 1)) ++pages;
  for (std::size_t page = 2; page <= pages; ++page) {
    paths.push_back(page_out::page_file_name(path, static_cast<std::int32_t>(page)));
  }
  return paths;
}

}  // namespace

Conversion::Conversion(std::string path, std::vector<std::string> switches)
    : path_(std::move(path)), switches_(std::move(switches)) {}

// The path is the standard input token, so the run sequence asks for standard input; convert() and
// read_vectors() put `bytes_` in its place for the length of their step.
Conversion::Conversion(std::vector<std::uint8_t> bytes, std::vector<std::string> switches)
    : path_(app::kStandardStream), bytes_(std::move(bytes)), switches_(std::move(switches)) {}

std::vector<std::string> Conversion::arguments(std::vector<std::string> first) const {
  std::vector<std::string> args{path_};
  // The first of two equal switches counts: the library's own come before the caller's.
  for (auto& s : first) args.push_back(std::move(s));
  args.insert(args.end(), switches_.begin(), switches_.end());
  return args;
}

// Clears the results as well as setting the message, because it is also called after a run, whose
// report and summary would otherwise stand beside TAVO_INVALID.
tavo_status Conversion::refuse(std::string message) {
  status_ = TAVO_INVALID;
  message_ = std::move(message) + "\n";
  stopLine_.clear();
  report_.clear();
  outputs_.clear();
  vectors_.clear();
  summary_ = {};
  link_ = {};
  return status_;
}

// The old results go first, so a stop half way leaves no outputs or vectors of an earlier run. The
// step returns nothing: its callers get their flags out through captures.
tavo_status Conversion::run(const std::function<void(state::RunContext&)>& step) {
  outputs_.clear();
  vectors_.clear();
  status_ = TAVO_OK;
  message_.clear();
  stopLine_.clear();
  core::Console console;
  std::vector<std::string> block;
  {
    state::RunContext ctx(console);
    try {
      step(ctx);
    } catch (const core::FatalStop& stop) {
      // Taken before the stop line is printed, so the message holds the error lines without it;
      // stopLine_ keeps that one separately.
      block = console.last_block();
      stopLine_ = stop.stop_line();
      console.new_line(stopLine_);
      status_ = TAVO_STOPPED;
    } catch (const std::exception& e) {
      // This error has not been printed yet, so here the line must go out before the block is
      // taken, the reverse of the order above.
      console.new_line(std::string("Internal error - ") + e.what());
      block = console.last_block();
      stopLine_ = "STOP [TAVO]";
      console.new_line(stopLine_);
      status_ = TAVO_STOPPED;
    }
    // Read while the context still exists, and after a stop too: the summary then tells how far
    // the run came.
    const auto& c = ctx.counters;
    const auto& d = ctx.drawnExtents;
    const auto spi = ctx.options.stepsPerInch;
    summary_ = {.bytes_read = static_cast<std::uint32_t>(c.bytesRead),
                .messages = static_cast<std::uint32_t>(ctx.message.messageCount),
                .plots = c.plots,
                .vectors = static_cast<std::uint32_t>(c.vectors),
                .xmin = millimetres(d.xmin, spi),
                .ymin = millimetres(d.ymin, spi),
                .xmax = millimetres(d.xmax, spi),
                .ymax = millimetres(d.ymax, spi),
                .pens_used = 0};
    // Pen n is bit n, and bit 0 stays clear as the loop starts at 1: pens 1 and 3 give 2 + 8 = 10.
    // The shift needs pen numbers below 32.
    for (std::size_t pen = 1; pen < c.pensUsed.size(); ++pen) {
      if (c.pensUsed[pen]) summary_.pens_used |= 1u << pen;
    }
    const auto& p = ctx.protocol;
    link_ = {.sync_count = p.syncCount,
             .sync = p.syncValue,
             .eom = p.eomValue,
             .checksum = p.checksumOn ? 1 : 0,
             .xon_xoff = p.xonXoffOrDirect ? 1 : 0,
             .source = static_cast<std::int32_t>(ctx.options.linkSource)};
  }  // every file of the run is closed here
  // The text is taken after the context is gone and the console is finished, so the report
  // includes what either still printed.
  console.finish();
  report_ = console.text();
  for (const auto& line : block) message_ += line + "\n";
  return status_;
}

tavo_status Conversion::convert(std::string_view format, const std::string& outputPath) {
  // An unknown format is not refused here. It goes into the run as typed, so that the run sequence
  // answers it; `info` stays empty and no outputs are listed afterwards.
  const auto info = app::find_format(app::UPCASE(std::string(format)));
  if (info && info->kind == core::FormatClass::Screen) {
    return refuse("The screen formats show a plot on the screen: the library writes files");
  }
  // Outputs kept in memory are written to a folder of their own first.
  std::optional<platform::TempFolder> folder;
  std::string path = outputPath;
  // The folder object is declared outside this block because it must last until the files have
  // been read back at the end.
  if (path.empty()) {
    folder.emplace("tavo-lib-");
    if (!folder->ok()) return refuse("No folder for the outputs in memory");
    path = folder->path() + "/plot" + std::string(info ? info->extension : "");
  }
  const auto args = arguments({"/FMT=" + std::string(format), "/FILE=" + path});
  bool usage = false;
  bool listing = false;
  run([&](state::RunContext& ctx) {
    // Declared in the step, outside the call that uses it, so that it stays in place until
    // write_plot() is done.
    std::optional<platform::StandardInputCopy> input;
    if (bytes_) input.emplace(std::span<const std::uint8_t>(*bytes_));
    if (app::read_plot(ctx, args, app::Tokens::Whole, input)) {
      app::write_plot(ctx);
    } else {
      // read_plot() returns false for a listing and for the usage text; listOnly tells them apart.
      // If it throws instead, both flags stay false and the status reports the stop.
      listing = ctx.options.listOnly;
      usage = !listing;
    }
  });
  if (usage) return refuse("The switches asked for the usage text");
  // A listing writes no output.
  if (status_ != TAVO_OK || !info || listing) return status_;
  for (auto& p : written_outputs(report_, *info, path)) {
    // Files in the temporary folder are handed over as bytes with no path; files at the caller's
    // path are only named.
    if (folder) {
      outputs_.push_back({.path = {}, .bytes = file_bytes(p)});
    } else {
      outputs_.push_back({.path = std::move(p), .bytes = {}});
    }
  }
  return status_;
}

tavo_status Conversion::read_vectors() {
  // Put before the caller's switches, so a /FMT= among those does not count.
  const auto args = arguments({"/FMT=SCRN"});
  bool usage = false;
  run([&](state::RunContext& ctx) {
    std::optional<platform::StandardInputCopy> input;
    if (bytes_) input.emplace(std::span<const std::uint8_t>(*bytes_));
    if (app::read_plot(ctx, args, app::Tokens::Whole, input)) {
      vectors_ = vector_list(ctx);
    } else {
      // A listing is no error here: the status stays that of the run, with an empty vector list.
      usage = !ctx.options.listOnly;
    }
  });
  if (usage) return refuse("The switches asked for the usage text");
  return status_;
}

}  // namespace api
