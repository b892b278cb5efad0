// libFuzzer target over the drawing writers under extreme switches: the header picks PDF,
// SVG, PNG, PS or EPS and /SCALE=, /ROT=, /MIRROR=, /PAPER= (FIT among them), /MERGE and
// /WIDTH= from tables of ordinary and extreme values, given as a command line; the rest is a
// generated plot (plots, pens, moves and lines anywhere in the 32-bit range) that goes through
// the vector pipeline as the decoder's moves do. Every input must end normally or with a
// FatalStop, without undefined behaviour, and what it writes must look whole: each file
// begins and ends as its format does and holds no number printed as nan or inf. The readers
// themselves check the outputs of a corpus afterwards (fuzz/check_drawings.sh).
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/output_formats.h"
#include "app/run_sequence.h"
#include "core/console.h"
#include "core/fatal_stop.h"
#include "pipeline/record_output.h"
#include "pipeline/transform.h"
#include "state/run_context.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeader = 6;
constexpr std::int64_t kRecordLimit = 20'000;

constexpr std::array<std::string_view, 5> kFormats{"PDF", "SVG", "PNG", "PS", "EPS"};
constexpr std::array<std::string_view, 12> kScales{"1",    "0.001", "1e-30", "1e6", "1e9",     "1e30",
                                                   "-1",   "0",     "1e38",  "3e38", "1e-6;1e6", "2;-3"};
constexpr std::array<std::string_view, 8> kRotations{"0", "33", "90", "180", "270", "-45", "359", "100000"};
constexpr std::array<std::string_view, 4> kMirrors{"", "X", "Y", "XY"};
constexpr std::array<std::string_view, 4> kPapers{"A4", "A3", "A2", "FIT"};
constexpr std::array<std::string_view, 4> kResolutions{"10", "25", "72", "10x40"};

// The scratch folder's name, kept where the exit handler can still read it.
char g_folder[512];

void remove_folder() {
  std::error_code ignored;
  fs::remove_all(g_folder, ignored);
}

// A scratch folder of this process for the outputs of one input, removed when the process ends.
const fs::path& work_folder() {
  static const fs::path folder = [] {
    auto p = fs::temp_directory_path() / ("tavo-fuzz-drawings-" + std::to_string(::getpid()));
    fs::create_directories(p);
    std::snprintf(g_folder, sizeof g_folder, "%s", p.c_str());
    std::atexit(remove_folder);
    // Pictures stay small, so that every input is quick; the budget's own stop is covered.
    ::setenv("TAVO_MAX_PIXELS", "2000000", 1);
    ::setenv("TAVO_MAX_RUN_PIXELS", "4000000", 1);
    return p;
  }();
  return folder;
}

std::vector<std::string> command_line(const std::uint8_t* h, const fs::path& out) {
  const auto format = kFormats[h[0] % kFormats.size()];
  std::vector<std::string> args{"plot.pci", "/FMT=" + std::string(format), "/FILE=" + out.string(), "/OPEN"};
  if (h[1] & 0x0F) args.push_back("/SCALE=" + std::string(kScales[(h[1] & 0x0F) % kScales.size()]));
  if (h[1] & 0x70) args.push_back("/ROT=" + std::string(kRotations[(h[1] >> 4) & 7]));
  if (h[2] & 3) args.push_back("/MIRROR=" + std::string(kMirrors[h[2] & 3]));
  if (h[2] & 0x1C) args.push_back("/PAPER=" + std::string(kPapers[(h[2] >> 2) & 3]));
  if (h[2] & 0x20) args.push_back("/MERGE");
  if (h[2] & 0x40) args.push_back("/WIDTH=" + std::to_string(111111111 + (h[3] % 8) * 111111111));
  if (format == "PNG") args.push_back("/DPI=" + std::string(kResolutions[h[3] >> 6]));
  return args;
}

std::int32_t read_coordinate(const std::uint8_t*& p, const std::uint8_t* end, bool wide) {
  std::uint32_t v = 0;
  const int bytes = wide ? 4 : 2;
  for (int i = 0; i < bytes && p < end; ++i) v = (v << 8) | *p++;
  if (!wide) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  return static_cast<std::int32_t>(v);
}

// Records of the plot that the bytes describe, written as the decoder writes them.
void generate_plot(state::RunContext& ctx, const std::uint8_t* p, const std::uint8_t* end) {
  std::int32_t address = 0;
  const auto marker = [&ctx](std::int32_t code, std::string_view routine) {
    pipeline::write_record(ctx, record::VectorRecord{.x = 0, .y = 0, .code = static_cast<std::int16_t>(code)}, routine);
  };
  const auto new_plot = [&] {
    ++address;
    ++ctx.counters.plots;
    ctx.plot.currentX = ctx.plot.currentY = ctx.plot.lastX = ctx.plot.lastY = 0;
    marker(record::code::kAddressBase + address, "SRCHAD");
  };
  new_plot();
  while (p < end && address < 50) {
    const std::uint8_t op = *p++;
    switch (op & 3) {
      case 0:
        marker(record::code::kEndOfPlot, "ENDOFP");
        new_plot();
        break;
      case 1: {
        const std::int32_t pen = (op >> 2) % 17;
        ctx.counters.pensUsed[static_cast<std::size_t>(std::max(pen, 1))] = true;
        marker(record::code::kPenBase + pen, "PNSLCT");
        break;
      }
      default: {
        // Small steps, or anywhere in the 32-bit range.
        const bool wide = (op & 4) != 0;
        const auto x = read_coordinate(p, end, wide);
        const auto y = read_coordinate(p, end, wide);
        ctx.plot.currentX = wide ? x : static_cast<std::int32_t>(static_cast<std::int64_t>(ctx.plot.currentX) + x);
        ctx.plot.currentY = wide ? y : static_cast<std::int32_t>(static_cast<std::int64_t>(ctx.plot.currentY) + y);
        pipeline::VECTOR(ctx, (op & 3) == 3 ? 2 : 3, ctx.plot.currentY, ctx.plot.currentX);
      }
    }
  }
  marker(record::code::kEndOfPlot, "ENDOFP");
}

bool has_nan_or_inf(const std::string& text) {
  for (const std::string_view bad : {"nan", "NaN", "inf", "Inf"}) {
    if (text.find(bad) != std::string::npos) return true;
  }
  return false;
}

// What every written file of the format must look like.
void check_file(std::string_view format, const fs::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return;
  std::string text;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  bool whole = true;
  if (format == "PDF") {
    whole = text.starts_with("%PDF-") && text.find("%%EOF") != std::string::npos;
  } else if (format == "SVG") {
    whole = text.find("<svg") != std::string::npos && text.find("</svg>") != std::string::npos;
  } else if (format == "PNG") {
    whole = text.starts_with("\x89PNG\r\n\x1a\n") && text.find("IEND") != std::string::npos;
  } else {
    whole = text.starts_with("%!PS-Adobe") && text.find("%%EOF") != std::string::npos;
  }
  // PNG and the deflated PDF streams are binary: only the text formats are read for numbers.
  const bool text_format = format == "SVG" || format == "PS" || format == "EPS";
  if (!whole || (text_format && has_nan_or_inf(text))) {
    std::fprintf(stderr, "%.*s output %s is not whole or holds nan/inf\n", static_cast<int>(format.size()),
                 format.data(), path.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  static std::FILE* sink = std::fopen("/dev/null", "w");
  const auto& folder = work_folder();
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
  const auto format = kFormats[data[0] % kFormats.size()];
  const auto out = folder / ("out." + std::string(format == "EPS" ? "eps" : format == "PS" ? "ps" : format));

  bool finished = false;
  {
    core::Console console(sink, false);
    state::RunContext ctx(console);
    try {
      const auto args = command_line(data, out);
      if (!app::parse_options(ctx, args, "", app::Tokens::Whole)) return 0;
      ctx.options.rasterThreads = 1;
      ctx.vectors.set_record_limit(kRecordLimit);
      if (!ctx.vectors.create("") || !ctx.output.open_truncate(out.string())) return 0;
      generate_plot(ctx, data + kHeader, data + size);
      if (!ctx.vectors.flush()) return 0;
      const auto& d = ctx.drawnExtents;
      if (d.xmax == d.xmin && d.ymax == d.ymin) return 0;
      app::dispatch_output(ctx);
      ctx.vectors.close();
      finished = ctx.output.commit() == 0;
    } catch (const core::FatalStop&) {
    }
  }
  if (!finished) return 0;
  // TAVO_FUZZ_OUTPUTS=<folder> keeps every output there, for the readers to check
  // (fuzz/check_drawings.sh).
  static const char* keep = std::getenv("TAVO_FUZZ_OUTPUTS");
  static int kept = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (keep != nullptr) fs::copy_file(entry.path(), fs::path(keep) / (std::to_string(kept++) + "-" + entry.path().filename().string()));
    check_file(format, entry.path());
  }
  return 0;
}
