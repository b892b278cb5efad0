// The command line and TAVOCL become core::RunOptions; the small parsing routines and the three
// echo lines of the options.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/real_text.h"

namespace core {
class Console;
struct RunOptions;
}  // namespace core
namespace state {
struct RunContext;
}

namespace app {

constexpr std::size_t kMaxCommandTokens = 15;  // tokens taken from the command line
constexpr std::size_t kMaxTavoclWords = 10;    // words taken from TAVOCL
constexpr std::size_t kTavoclLength = 128;     // characters of TAVOCL read
constexpr std::size_t kSwitchLength = 60;      // characters of a token a switch is matched on
constexpr std::size_t kFileNameLength = 65;    // characters of a reported file name
constexpr int kMaxPictureSize = 20000;         // largest /SIZE= in pixels

// The tokens of the command line. An element that holds a blank was grouped by the shell and
// stays one token; any other element is split at commas (an empty place between two commas is
// a blank token, and a token that begins with a quote runs to the matching quote). At most
// kMaxCommandTokens; tokens are returned whole, the caller cuts them for switch matching.
std::vector<std::string> command_line_tokens(std::span<const std::string> args);
// The same without the limit: the tokens after the first kMaxCommandTokens are named in a
// warning, so none is dropped without a word.
std::vector<std::string> all_command_line_tokens(std::span<const std::string> args);

// The blank-separated words of TAVOCL, at most kMaxTavoclWords; commas and quotes are text.
std::vector<std::string> tavocl_tokens(std::string_view tavocl);

// The command-line tokens followed by the TAVOCL words.
std::vector<std::string> collect_tokens(std::span<const std::string> args, std::string_view tavocl);

// How the arguments become tokens: split at commas and cut to kMaxCommandTokens, as on the
// command line the user typed, or each argument one token, none left out (the arguments of a
// /BATCH file run and tokens the caller has split already).
enum class Tokens { CommandLine, Whole };

// Fills ctx.options (and the rotation and mirror flags of ctx.transform). Returns false when
// the command line was empty (or asked for help) and the usage text was printed: the run then
// ends normally. Every option error prints its message and stops the run.
bool parse_options(state::RunContext& ctx, std::span<const std::string> args, std::string_view tavocl,
                   Tokens tokens = Tokens::CommandLine);

void print_usage(core::Console& console);
// What --help adds to the usage text: the switches of this program that the usage text of the
// original does not name.
void print_help_lines(core::Console& console);

std::string UPCASE(std::string text);
// Values beyond the range of a 32-bit real count as unreadable and give 0.0.
void PARAM(std::string_view text, char delimiter, float& first, float& second);
double VAL(std::string_view text);
bool DOS(std::string_view name);
void PDEF(state::RunContext& ctx, std::string_view token);
void WDTHDF(state::RunContext& ctx, std::string_view token);
void PMODEL(state::RunContext& ctx);
void SCLOUT(core::Console& console, float scaleY, float scaleX);
void PENMAP(state::RunContext& ctx, int maxPen);
void WDTHMP(state::RunContext& ctx);

}  // namespace app
