// The switch table and the parse of all tokens into core::RunOptions, with the checks that follow
// the last token.

#include "app/options.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/link_settings.h"
#include "app/output_formats.h"
#include "core/fatal_stop.h"
#include "core/rounding.h"
#include "layout/sheet.h"
#include "state/run_context.h"

namespace app {
namespace {

// One token three ways: `text` is what switches are matched on (upper case, cut to
// kSwitchLength, no trailing blanks); `upper` and `typed` are whole, for file names.
struct Token {
  std::string text;
  std::string upper;
  std::string typed;
};

// The length of `text` cut to at most `limit` bytes without splitting a UTF-8 character.
std::size_t character_cut(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

Token make_token(const std::string& typed) {
  Token t{.text = {}, .upper = UPCASE(typed), .typed = typed};
  t.text = t.upper.substr(0, character_cut(t.upper, kSwitchLength));
  while (!t.text.empty() && t.text.back() == ' ') t.text.pop_back();
  return t;
}

std::string first_chars(std::string_view text, std::size_t count) {
  return std::string(text.substr(0, std::min(text.size(), count)));
}

bool is_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Prints a message that ends with text from the command line, then stops.
[[noreturn]] void fail_with(core::Console& console, std::string_view message, std::string_view text) {
  console.begin_errors();
  console.new_line(message);
  for (const char c : text) console.append_untrusted(static_cast<std::uint8_t>(c));
  core::stop("TAVO");
}

void take_file_name(core::Console& console, core::RunOptions& o, const Token& t) {
  if (is_blank(t.typed)) return;
  if (!o.inputFileName.empty()) {
    // One plot file a run: a second one is named, so that a shell pattern that matched
    // several files does not look converted.
    console.warning("Plot file ignored: ");
    console.append_untrusted(first_chars(t.text, kFileNameLength));
    console.append(" - use /BATCH to convert several files");
    return;
  }
  // The name as reported: the token as kept (kSwitchLength characters); the path stays whole.
  o.inputFileName = first_chars(t.text, kFileNameLength);
  while (!o.inputFileName.empty() && o.inputFileName.back() == ' ') o.inputFileName.pop_back();
  o.inputFilePath = t.typed;
}

enum class Match {
  Exact,    // nothing may follow the keyword
  Value,    // keyword, "=" or ":", then the value
  Letters,  // the keyword letters only; the rest of the token is ignored
};

using Apply = void (*)(state::RunContext& ctx, const Token& t, std::string_view value);

struct Switch {
  std::string_view keyword;
  Match match;
  Apply apply;
};

void apply_format(state::RunContext& ctx, const Token&, std::string_view value) {
  auto& o = ctx.options;
  if (o.formatGiven) return;
  const auto format = find_format(value);
  if (!format) fail_with(ctx.console, "Wrong format keyword ", value);
  o.outputFormat = format->format;
  o.formatGiven = true;
  if (o.outputFormat == core::OutputFormat::EPS) o.mergePlots = true;
}

void apply_resolution(state::RunContext& ctx, const Token&, std::string_view value) {
  auto& o = ctx.options;
  if (o.resolutionGiven) return;
  float h = 0.0f;
  float v = 0.0f;
  PARAM(value, 'X', h, v);
  o.resolutionX = core::truncate_16(h);
  o.resolutionY = core::truncate_16(v);
  o.resolutionGiven = true;
}

void apply_file(state::RunContext& ctx, const Token& t, std::string_view) {
  auto& o = ctx.options;
  if (o.outputFileGiven) return;
  // The file is opened by the whole token (a shortened path would name another file); the
  // reported name comes from the token as kept.
  constexpr std::size_t kPrefix = std::string_view("/FILE=").size();
  o.outputFileName = first_chars(std::string_view(t.text).substr(kPrefix), kFileNameLength);
  while (!o.outputFileName.empty() && o.outputFileName.back() == ' ') o.outputFileName.pop_back();
  o.outputFilePath = t.typed.substr(kPrefix);
  o.outputFileGiven = true;
}

void apply_open(state::RunContext& ctx, const Token&, std::string_view) { ctx.options.overwriteOutput = true; }

void apply_pens(state::RunContext& ctx, const Token& t, std::string_view) {
  if (ctx.options.penMapGiven) return;
  PDEF(ctx, t.text);
  ctx.options.penMapGiven = true;
}

void apply_width(state::RunContext& ctx, const Token& t, std::string_view) {
  if (ctx.options.widthGiven) return;
  WDTHDF(ctx, t.text);
  ctx.options.widthGiven = true;
}

void apply_scale(state::RunContext& ctx, const Token&, std::string_view value) {
  auto& o = ctx.options;
  if (o.scaleGiven) return;
  float x = 0.0f;
  float y = 0.0f;
  PARAM(value, ';', x, y);
  if (!(x > 0.001f) || !(y > 0.001f)) core::fail(ctx.console, "No or wrong numeric value in /SCALE=<scale>", "TAVO");
  o.scaleX = x;
  o.scaleY = y;
  o.scaleGiven = true;
}

void apply_rotation(state::RunContext& ctx, const Token&, std::string_view value) {
  auto& o = ctx.options;
  if (o.rotationGiven) return;
  float r = 0.0f;
  float unused = 0.0f;
  PARAM(value.substr(0, std::min<std::size_t>(value.size(), 9)), ' ', r, unused);
  double degrees = std::fmod(core::nearest_real(r), 360.0);
  if (degrees < 0) degrees += 360.0;
  o.extraRotation = static_cast<std::int32_t>(degrees);
  o.rotationGiven = true;
  ctx.transform.extraRotation = o.extraRotation;
}

void apply_mirror(state::RunContext& ctx, const Token&, std::string_view value) {
  auto& o = ctx.options;
  if (o.mirrorGiven) return;
  const auto head = value.substr(0, std::min<std::size_t>(value.size(), 2));
  const bool x = head.find('X') != std::string_view::npos;
  const bool y = head.find('Y') != std::string_view::npos;
  if (!x && !y) core::fail(ctx.console, "Illegal mirror type in /MIRROR=<mirror>", "TAVO");
  o.mirrorX = x;
  o.mirrorY = y;
  o.mirrorGiven = true;
  ctx.transform.mirrorX = ctx.transform.defaultMirrorX = x;
  ctx.transform.mirrorY = ctx.transform.defaultMirrorY = y;
}

void apply_merge(state::RunContext& ctx, const Token&, std::string_view) { ctx.options.mergePlots = true; }

void apply_dots(state::RunContext& ctx, const Token&, std::string_view) { ctx.options.dotOnPenDown = true; }

void apply_paper(state::RunContext& ctx, const Token&, std::string_view value) {
  auto& o = ctx.options;
  if (o.paperGiven) return;
  const auto paper = first_chars(value, 20);
  if (!layout::sheet_named(paper) && paper != "FIT") {
    core::fail(ctx.console, "Illegal paper size in /PAPER=<paper>", "TAVO");
  }
  o.paperSize = paper;
  o.paperGiven = true;
}

void apply_text(state::RunContext& ctx, const Token&, std::string_view value) {
  const auto what = first_chars(value, 20);
  if (what != "NONE" && what != "ALL") core::fail(ctx.console, "Illegal value in /TEXT=<NONE|ALL>", "TAVO");
  ctx.options.labelsAsText = what == "ALL";
}

void apply_steps(state::RunContext& ctx, const Token&, std::string_view value) {
  auto& o = ctx.options;
  if (o.stepsGiven) return;
  float n = 0.0f;
  float unused = 0.0f;
  PARAM(value, ' ', n, unused);
  const double steps = core::nearest_real(n);
  if (steps < 200.0 || steps > 10160.0) {
    ctx.console.warning("Illegal step size - substituting 2032 steps");
    o.stepsPerInch = 2032;
  } else {
    o.stepsPerInch = static_cast<std::int32_t>(steps);
  }
  o.stepsGiven = true;
}

void apply_special(state::RunContext& ctx, const Token& t, std::string_view value) {
  auto& o = ctx.options;
  if (value == "FAILBUFFER") {
    o.failBuffer = true;
  } else if (value == "PENUPS") {
    o.penUps = true;
  } else if (value == "NOINIT") {
    o.noInit = true;
  } else if (value == "IGNORERASTER") {
    o.ignoreRaster = true;
  } else if (value == "NOWINDOW") {
    o.noWindow = true;
  } else if (value == "SOLIDLINES") {
    o.solidLines = true;
  } else {
    fail_with(ctx.console, "Wrong special switch ", t.text);
  }
}

void apply_size(state::RunContext& ctx, const Token&, std::string_view value) {
  auto& o = ctx.options;
  if (o.sizeGiven) return;
  const bool digits = !value.empty() && value.size() <= 5 && value.find_first_not_of("0123456789") == std::string_view::npos;
  const int pixels = digits ? std::stoi(std::string(value)) : 0;
  if (pixels < 1 || pixels > kMaxPictureSize) core::fail(ctx.console, "Illegal value in /SIZE=<pixels>, 1 to 20000", "TAVO");
  o.pictureSize = pixels;
  o.sizeGiven = true;
}

void apply_auto(state::RunContext& ctx, const Token&, std::string_view) {
  auto& o = ctx.options;
  if (o.linkSource == core::LinkSource::ConfigurationFile) o.linkSource = core::LinkSource::Guess;
}

void apply_link(state::RunContext& ctx, const Token&, std::string_view value) { apply_link_values(ctx, value); }

// Tested in this order; the first keyword that matches decides.
constexpr Switch kSwitches[] = {
    {.keyword = "/LIST", .match = Match::Exact,
     .apply = [](state::RunContext& ctx, const Token&, std::string_view) { ctx.options.listOnly = true; }},
    {.keyword = "/FMT", .match = Match::Value, .apply = apply_format},
    {.keyword = "/DPI", .match = Match::Value, .apply = apply_resolution},
    {.keyword = "/FILE", .match = Match::Value, .apply = apply_file},
    {.keyword = "/OPEN", .match = Match::Letters, .apply = apply_open},
    {.keyword = "/PENS", .match = Match::Value, .apply = apply_pens},
    {.keyword = "/WIDTH", .match = Match::Value, .apply = apply_width},
    {.keyword = "/SCALE", .match = Match::Value, .apply = apply_scale},
    {.keyword = "/ROT", .match = Match::Value, .apply = apply_rotation},
    {.keyword = "/MIRROR", .match = Match::Value, .apply = apply_mirror},
    {.keyword = "/MERGE", .match = Match::Exact, .apply = apply_merge},
    {.keyword = "/DOTS", .match = Match::Exact, .apply = apply_dots},
    {.keyword = "/PAPER", .match = Match::Value, .apply = apply_paper},
    {.keyword = "/STEPS", .match = Match::Value, .apply = apply_steps},
    {.keyword = "/TEXT", .match = Match::Value, .apply = apply_text},
    {.keyword = "/SPECIAL", .match = Match::Value, .apply = apply_special},
    {.keyword = "/AUTO", .match = Match::Exact, .apply = apply_auto},
    {.keyword = "/CFG", .match = Match::Value, .apply = apply_link},
    {.keyword = "/SIZE", .match = Match::Value, .apply = apply_size},
    {.keyword = "/SALVAGE", .match = Match::Exact,
     .apply = [](state::RunContext& ctx, const Token&, std::string_view) { ctx.options.salvage = true; }},
};

// The value of `text` for the switch, or nothing when the switch does not match.
std::optional<std::string_view> match(const Switch& s, std::string_view text) {
  if (!text.starts_with(s.keyword)) return std::nullopt;
  const auto rest = text.substr(s.keyword.size());
  switch (s.match) {
    case Match::Exact:
      if (rest.empty()) return rest;
      return std::nullopt;
    case Match::Value:
      if (!rest.empty() && (rest.front() == '=' || rest.front() == ':')) return rest.substr(1);
      return std::nullopt;
    case Match::Letters:
      return rest;
  }
  return std::nullopt;
}

// A second slash before any "=" or ":" makes a path of the token (/opendata/x.pci), however
// its start reads as a switch.
bool is_path(std::string_view upper) {
  const auto slash = upper.find('/', 1);
  return slash != std::string_view::npos && slash < upper.find_first_of("=:");
}

void parse_token(state::RunContext& ctx, const Token& t) {
  if (!t.text.starts_with('/') || is_path(t.upper)) {
    take_file_name(ctx.console, ctx.options, t);
    return;
  }
  for (const auto& s : kSwitches) {
    if (const auto value = match(s, t.text)) {
      s.apply(ctx, t, *value);
      return;
    }
  }
  // An absolute path: a slash further on tells it from a mistyped switch.
  if (t.upper.find('/', 1) != std::string::npos) {
    take_file_name(ctx.console, ctx.options, t);
    return;
  }
  fail_with(ctx.console, "Wrong command line parameter ", t.text);
}

// PNG pictures at 150 dpi unless /DPI= gives another resolution of at least 10 dpi.
void check_png_resolution(state::RunContext& ctx) {
  auto& o = ctx.options;
  if (!o.resolutionGiven) {
    o.resolutionX = o.resolutionY = 150;
    return;
  }
  if (o.resolutionX < 10 || o.resolutionY < 10) {
    core::fail(ctx.console, "Illegal value in /DPI=<dpi>, PNG needs at least 10 dpi", "TAVO");
  }
}

// TIFF and CALS pages at 300 dpi unless /DPI= gives one resolution of 50 to 2400 dpi.
void check_g4_resolution(state::RunContext& ctx) {
  auto& o = ctx.options;
  if (!o.resolutionGiven) return;
  if (o.resolutionX != o.resolutionY || o.resolutionX < 50 || o.resolutionX > 2400) {
    core::fail(ctx.console, "Illegal value in /DPI=<dpi>, TIFF and CALS need one resolution of 50 to 2400 dpi", "TAVO");
  }
}

// The warnings and stops that depend on the chosen format, in their order.
void check_format(state::RunContext& ctx) {
  auto& o = ctx.options;
  auto& c = ctx.console;
  const auto& format = format_info(o.outputFormat);
  if (format.kind == core::FormatClass::Unsupported) core::fail(c, "Not supported (yet) - output format", "TAVO");

  if (format.kind == core::FormatClass::Screen) {
    if (o.outputFileGiven) c.warning("Output file name specification ignored");
    if (o.widthGiven && !format.raster) c.warning("Pen width definition ignored");
    if (o.resolutionGiven) c.warning("Resolution specification ignored");
    if (o.paperGiven) c.warning("Paper size specification ignored");
    if (o.sizeGiven) c.warning("Size specification ignored");
    return;
  }

  const bool ccrf = o.outputFormat == core::OutputFormat::CCRF;
  const bool png = o.outputFormat == core::OutputFormat::PNG;
  const bool g4 = o.outputFormat == core::OutputFormat::TIFF || o.outputFormat == core::OutputFormat::CALS;
  const bool eps = o.outputFormat == core::OutputFormat::EPS;
  const bool postScript = o.outputFormat == core::OutputFormat::PS || eps;
  // /PAPER=FIT is for the formats that draw true to size: PostScript, EPS and the drawings.
  const bool fit = o.paperSize == "FIT";
  // The sheets that PostScript and the printers never had (A1, A0, Letter, Legal, Tabloid)
  // are for the drawings only.
  const bool oldSheet = o.paperSize == "A4" || o.paperSize == "A3" || o.paperSize == "A2";
  const bool usesPaper = format.kind == core::FormatClass::Page &&
                         (fit ? postScript || format.drawing || g4 : format.drawing || (oldSheet && !eps && !ccrf));
  if (o.widthGiven && !format.raster && !format.drawing) c.warning("Pen width definition ignored");
  if (o.resolutionGiven && !ccrf && !png && !g4) c.warning("Resolution specification ignored");
  if (png) check_png_resolution(ctx);
  if (g4) check_g4_resolution(ctx);
  if (o.sizeGiven && !png) c.warning("Size specification ignored");
  if (o.paperGiven && !usesPaper) {
    o.paperSize = "A4";
    c.warning("Paper size specification ignored");
  }
  if (ccrf && o.resolutionGiven) PMODEL(ctx);
}

// The warning line for the tokens beyond kMaxCommandTokens; a token that is empty or holds a
// blank is shown in quotes, so that each stays visible.
void warn_ignored(core::Console& console, std::span<const std::string> ignored) {
  console.warning("Too many command line parameters - ignored:");
  for (const auto& token : ignored) {
    const bool quoted = token.empty() || token.find(' ') != std::string::npos;
    console.append(quoted ? " \"" : " ");
    console.append_untrusted(token);
    if (quoted) console.append("\"");
  }
}

bool asks_for_help(const std::vector<std::string>& tokens) {
  return std::any_of(tokens.begin(), tokens.end(), [](const std::string& t) {
    const auto up = UPCASE(t);
    return up == "--HELP" || up == "-H" || up == "/?";
  });
}

}  // namespace

bool parse_options(state::RunContext& ctx, std::span<const std::string> args, std::string_view tavocl,
                   Tokens tokens) {
  auto commandLine = tokens == Tokens::Whole ? std::vector<std::string>(args.begin(), args.end())
                                             : all_command_line_tokens(args);
  const auto counted = tokens == Tokens::Whole ? commandLine.size() : std::min(commandLine.size(), kMaxCommandTokens);
  const std::vector<std::string> ignored(commandLine.begin() + static_cast<long>(counted), commandLine.end());
  commandLine.resize(counted);
  if (commandLine.empty() || asks_for_help(commandLine)) {
    print_usage(ctx.console);
    if (!commandLine.empty()) print_help_lines(ctx.console);
    return false;
  }
  if (!ignored.empty()) warn_ignored(ctx.console, ignored);
  for (const auto& token : commandLine) parse_token(ctx, make_token(token));
  for (const auto& word : tavocl_tokens(tavocl)) parse_token(ctx, make_token(word));

  if (ctx.options.inputFileName.empty()) core::fail(ctx.console, "No PCI file specified", "TAVO");
  check_format(ctx);
  return true;
}

}  // namespace app
