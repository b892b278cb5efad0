// The link settings of a run without the configuration file: /CFG= gives them on the command
// line, /AUTO guesses them from the plot file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "decoder/link_guess.h"

namespace state {
struct RunContext;
}

namespace app {

// The line that tells a run without a configuration file its two ways out.
constexpr std::string_view kLinkSwitchesHint =
    "Use /AUTO to guess the link settings or /CFG=<syncs>;<sync>;<eom>;<T|F>;<T|F>";

// /CFG=<syncs>;<sync>;<eom>;<T|F>;<T|F>: each value is checked as soon as it is read, with
// the configuration file's messages.
void apply_link_values(state::RunContext& ctx, std::string_view value);

// With /AUTO: reads the head of the plot file and guesses; stops when nothing decodes. Runs
// before any file is opened, so that a file that is no plot leaves nothing behind. Nothing
// without /AUTO, or when the plot file cannot be read (the run reports that when it opens it).
std::optional<decoder::LinkGuess> guess_link_settings(state::RunContext& ctx);

// Fills ctx.protocol from the configuration file, /CFG= or the guess, and echoes it; after a
// guess also the configuration file that would give the same run, and any rivals.
void take_link_settings(state::RunContext& ctx, const std::optional<decoder::LinkGuess>& guess);

// The settings as a /CFG= switch and as the six lines of a configuration file.
std::string link_switch_text(const state::ProtocolSettings& p);
std::array<std::string, 6> configuration_lines(const state::ProtocolSettings& p, std::string_view comment);

}  // namespace app
