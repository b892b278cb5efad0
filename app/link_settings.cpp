/*
 * Settles the five link values that a plot file is decoded with and leaves them in ctx.protocol.
 * ctx.options.linkSource decides where they come from: the configuration file, /CFG= or a guess.
 * The switch is parsed into ctx.options.link while the command line is read, the guess is made
 * from the head of the plot file after that, and take_link_settings comes last. The guess is
 * handed from one function to the other by the caller, not kept in ctx. A wrong value or a failed
 * guess ends the run through core::fail.
 */
#include "app/link_settings.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/config_file.h"
#include "app/run_sequence.h"
#include "core/fatal_stop.h"
#include "platform/files.h"
#include "state/run_context.h"

namespace app {
namespace {

// Rivals named one a line; a file that many settings read alike does not fill the screen.
constexpr std::size_t kRivalsShown = 8;

// Being noreturn, it lets the callers below dereference their optional right after the test.
[[noreturn]] void wrong_link_value(core::Console& console) {
  core::fail(console, "No or wrong value in /CFG=<syncs>;<sync>;<eom>;<T|F>;<T|F>", "TAVO");
}

// The values of the switch, split at the semicolons; exactly five, none empty.
std::vector<std::string_view> link_items(core::Console& console, std::string_view value) {
  // The items are views into the text of the switch and must not outlive it. "1;22;3;F;T" gives
  // five; a semicolon at the end would add a sixth, empty item and is refused.
  std::vector<std::string_view> items;
  for (;;) {
    const auto semicolon = value.find(';');
    items.push_back(value.substr(0, semicolon));
    if (semicolon == std::string_view::npos) break;
    value.remove_prefix(semicolon + 1);
  }
  if (items.size() != 5) wrong_link_value(console);
  return items;
}

// Checks only that the item is an integer; the range is left to the caller, which has a message
// for each value.
long link_integer(core::Console& console, std::string_view item) {
  const auto v = parse_integer_item(item);
  if (!v) wrong_link_value(console);
  return *v;
}

bool link_logical(core::Console& console, std::string_view item) {
  const auto v = parse_logical_item(item);
  if (!v) wrong_link_value(console);
  return *v;
}

std::string bool_letter(bool value) { return value ? "T" : "F"; }

}  // namespace

void apply_link_values(state::RunContext& ctx, std::string_view value) {
  auto& o = ctx.options;
  // The first source given wins: a second /CFG=, or one after /AUTO, is ignored without a look at
  // its value. /AUTO makes the same test, so the order on the command line decides.
  if (o.linkSource != core::LinkSource::ConfigurationFile) return;
  auto& c = ctx.console;
  const auto items = link_items(c, value);
  core::LinkValues v;
  const long syncs = link_integer(c, items[0]);
  if (syncs != 1 && syncs != 2) core::fail(c, "Wrong number of syncs in configuration file", "TAVO");
  v.syncCount = static_cast<std::int32_t>(syncs);
  const long sync = link_integer(c, items[1]);
  // Tested as a long, before the cast to eight bits could turn 256 into 0.
  if (sync < 0 || sync > 127) core::fail(c, "Wrong sync value in configuration file", "TAVO");
  v.syncValue = static_cast<std::uint8_t>(sync);
  const long eom = link_integer(c, items[2]);
  if (eom < 0 || eom > 31) core::fail(c, "Wrong EOM value in configuration file", "TAVO");
  v.eomValue = static_cast<std::uint8_t>(eom);
  v.checksumOn = link_logical(c, items[3]);
  v.xonXoffOrDirect = link_logical(c, items[4]);
  // Stored only once all five values have passed; ctx.protocol stays untouched until
  // take_link_settings.
  o.link = v;
  o.linkSource = core::LinkSource::CommandLine;
}

std::optional<decoder::LinkGuess> guess_link_settings(state::RunContext& ctx) {
  if (ctx.options.linkSource != core::LinkSource::Guess) return std::nullopt;
  platform::InputFile file;
  if (!file.open(ctx.options.inputFilePath)) return std::nullopt;
  std::vector<std::uint8_t> head;
  head.reserve(decoder::kGuessHead);
  // The size is tested before the read, so no byte beyond the limit is fetched. A shorter file
  // ends the loop with a negative value and gives a shorter head.
  for (int byte = 0; head.size() < decoder::kGuessHead && (byte = file.get()) >= 0;) {
    head.push_back(static_cast<std::uint8_t>(byte));
  }
  // Uses the options and the transform as the command line left them, so parsing has to be
  // finished by now.
  auto guess = decoder::guess_link(head, ctx.options, ctx.transform);
  if (!guess) core::fail(ctx.console, "No link settings decode the plot file: it may not be a PCI plot file", "TAVO");
  return guess;
}

// Same order and letters as apply_link_values reads, so a printed switch such as "/CFG=2;22;3;F;T"
// can be given back as it stands.
std::string link_switch_text(const state::ProtocolSettings& p) {
  return "/CFG=" + std::to_string(p.syncCount) + ";" + std::to_string(p.syncValue) + ";" + std::to_string(p.eomValue) +
         ";" + bool_letter(p.checksumOn) + ";" + bool_letter(p.xonXoffOrDirect);
}

std::array<std::string, 6> configuration_lines(const state::ProtocolSettings& p, std::string_view comment) {
  const auto column = [](std::string value, std::string_view remark) {
    // Pads the value to six characters so that the remarks line up: "22" gets four blanks. A
    // longer value would be cut.
    value.resize(6, ' ');
    return value + std::string(remark);
  };
  return {std::string(comment),
          column(std::to_string(p.syncCount), "number of sync characters"),
          column(std::to_string(p.syncValue), "sync value"),
          column(std::to_string(p.eomValue), "EOM character value"),
          column(bool_letter(p.checksumOn), "checksum on every message"),
          column(bool_letter(p.xonXoffOrDirect), "XON/XOFF or controller in direct mode")};
}

void take_link_settings(state::RunContext& ctx, const std::optional<decoder::LinkGuess>& guess) {
  auto& c = ctx.console;
  switch (ctx.options.linkSource) {
    case core::LinkSource::ConfigurationFile:
      // Has to come before the echo, which shows the settings it has read.
      open_configuration(ctx);
      echo_configuration(ctx);
      return;
    case core::LinkSource::CommandLine: {
      const auto& v = ctx.options.link;
      // Replaces the whole struct, so no earlier setting survives in it.
      ctx.protocol = state::ProtocolSettings{.syncCount = v.syncCount,
                                             .syncValue = v.syncValue,
                                             .eomValue = v.eomValue,
                                             .checksumOn = v.checksumOn,
                                             .xonXoffOrDirect = v.xonXoffOrDirect};
      echo_configuration(ctx);
      return;
    }
    case core::LinkSource::Guess:
      break;
  }
  // The guess is also empty when guess_link_settings could not open the plot file, so this test
  // guards the dereferences below.
  if (!guess) core::fail(c, "No link settings decode the plot file: it may not be a PCI plot file", "TAVO");
  ctx.protocol = guess->settings;
  c.new_line("Link settings guessed from the plot file (/AUTO):");
  echo_configuration(ctx);
  c.new_line("The same as TAVO.CFG (save these six lines to skip the guess):");
  for (const auto& line : configuration_lines(guess->settings, "link settings guessed by tavo /AUTO from " +
                                                                   ctx.options.inputFileName)) {
    c.new_line(line);
  }
  if (guess->rivals.empty()) return;
  c.new_line("Not certain: these settings decode the plot file as well, with other vectors:");
  const auto& rivals = guess->rivals;
  // With 11 rivals, 8 are listed and the line after them says "and 3 more".
  const auto shown = std::min(rivals.size(), kRivalsShown);
  for (std::size_t i = 0; i < shown; ++i) c.new_line("  " + link_switch_text(rivals[i]));
  if (shown < rivals.size()) c.new_line("  and " + std::to_string(rivals.size() - shown) + " more");
  // Reached only when there are rivals; it shows the choice in the same form as theirs, so that
  // they can be compared.
  c.new_line("Taken: " + link_switch_text(guess->settings) + " (give /CFG= to choose)");
}

}  // namespace app
