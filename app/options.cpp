#include "app/options.h"

#include <cstdlib>

#include "app/fatal_stop.h"
#include "app/output_formats.h"

namespace app {

std::vector<std::string> collect_tokens(std::span<const std::string> args, std::string_view) {
  return {args.begin(), args.end()};
}

bool parse_options(RunContext& ctx, std::span<const std::string> args, std::string_view tavocl) {
  const auto tokens = collect_tokens(args, tavocl);
  if (tokens.empty()) {
    print_usage(ctx.console);
    return false;
  }
  for (const auto& t : tokens) {
    const auto up = UPCASE(t);
    if (up.starts_with("/FMT=")) {
      auto f = find_format(up.substr(5));
      if (!f) fail(ctx.console, "Wrong format keyword " + up.substr(5), "TAVO");
      ctx.options.outputFormat = f->format;
      ctx.options.formatGiven = true;
    } else if (up == "/LIST") {
      ctx.options.listOnly = true;
    } else if (up.starts_with("/FILE=")) {
      ctx.options.outputFileName = up.substr(6);
      ctx.options.outputFilePath = t.substr(6);
      ctx.options.outputFileGiven = true;
    } else if (up.starts_with("/OPEN")) {
      ctx.options.overwriteOutput = true;
    } else if (ctx.options.inputFileName.empty()) {
      ctx.options.inputFileName = up;
      ctx.options.inputFilePath = t;
    }
  }
  if (ctx.options.inputFileName.empty()) fail(ctx.console, "No PCI file specified", "TAVO");
  return true;
}

void print_usage(Console& console) { console.new_line("Usage: TAVO <file> [switches]"); }

std::string UPCASE(std::string text) {
  for (auto& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void PARAM(std::string_view text, char delimiter, float& first, float& second) {
  const auto at = text.find(delimiter);
  if (at == std::string_view::npos) {
    first = second = static_cast<float>(VAL(text));
  } else {
    first = static_cast<float>(VAL(text.substr(0, at)));
    second = static_cast<float>(VAL(text.substr(at + 1)));
  }
}

double VAL(std::string_view text) { return std::atof(std::string(text).c_str()); }

bool DOS(std::string_view) { return false; }
void PDEF(RunContext&, std::string_view) {}
void WDTHDF(RunContext&, std::string_view) {}
void PMODEL(RunContext&) {}
void SCLOUT(Console&, float, float) {}
void PENMAP(RunContext&, int) {}
void WDTHMP(RunContext&) {}

}  // namespace app
