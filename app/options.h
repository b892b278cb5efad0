// The command line and TAVOCL become RunOptions; the small parsing routines and the three
// echo lines of the options.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_context.h"

namespace app {

// Splits the command line (each element as the shell passed it) and the TAVOCL value into
// the tokens the switches are read from.
std::vector<std::string> collect_tokens(std::span<const std::string> args, std::string_view tavocl);

// Fills ctx.options (and the rotation and mirror flags of ctx.transform). Returns false when
// the command line was empty (or asked for help) and the usage text was printed: the run then
// ends normally. Every option error prints its message and stops the run.
bool parse_options(RunContext& ctx, std::span<const std::string> args, std::string_view tavocl);

void print_usage(Console& console);

std::string UPCASE(std::string text);
void PARAM(std::string_view text, char delimiter, float& first, float& second);
double VAL(std::string_view text);
bool DOS(std::string_view name);
void PDEF(RunContext& ctx, std::string_view token);
void WDTHDF(RunContext& ctx, std::string_view token);
void PMODEL(RunContext& ctx);
void SCLOUT(Console& console, float scaleY, float scaleX);
void PENMAP(RunContext& ctx, int maxPen);
void WDTHMP(RunContext& ctx);

}  // namespace app
