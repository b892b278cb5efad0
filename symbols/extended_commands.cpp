// EXTENDED CHARACTER: symbols from the five symbol sets, operator messages, symbol set
// selection, user symbols, mirror, window and rotation, and the 951 and RVI commands that
// can only be skipped.

#include "symbols/extended_commands.h"

#include <array>
#include <string>

#include "core/fatal_stop.h"
#include "input/framing.h"
#include "input/listing.h"
#include "input/numbers.h"
#include "input/text_fields.h"
#include "state/run_context.h"
#include "symbols/character_generator.h"
#include "symbols/symbol_commands.h"
#include "symbols/window.h"

namespace symbols {
namespace {

// Symbol codes run through the sets in blocks of 96, six rows of 16. Set 3 therefore starts at 3 *
// 96 = 288, the first code after the built-in font.
constexpr std::int32_t kSymbolsPerSet = 96;
// Sets 0 to 2 lie in the built-in font; only sets from 3 up may be defined or erased.
constexpr std::int32_t kFirstUserSet = 3;
constexpr std::int32_t kOperatorMessageLength = 64;
constexpr std::int32_t kMaxUserStrokes = 127;  // the count is a signed byte
constexpr std::int8_t kUnskippable = 126;

// Indexed by code - 16; 28 is not one of them.
constexpr std::array<SkippedCommand, 29> kSkipTable{{
    {"951 COMMAND 16", 3},
    {"NEGATE", 1},
    {"SETPEN", 3},
    {"PAPER CUTTER/TOP OF FORM", 1},
    {"ASYNC", 2},
    {"PATTERN FILL/HATCH", 3},
    {"SETPAT", 10},
    {"(not recognized)", 126},
    {"START PLOT", 0},
    {"FORCE PLOT", 0},
    {"PLOTTER SELECT", 1},
    {"PLOT COPIES", 1},
    {"", 127},
    {"", 127},
    {"", 127},
    {"", 127},
    {"NEWPEN", 3},
    {"PATTERN FILL", 5},
    {"SETPAT", 11},
    {"COLOR MODIFY", 11},
    {"COLOR SEQUENCE", 1},
    {"DISKIO", 3},
    {"NEWLEVEL", 2},
    {"PLOT STATUS", 0},
    {"XSETPEN", 17},
    {"SETLEVEL", 3},
    {"RASTER FILL", 127},
    {"PIXEL", 127},
    {"AREA FILL", 3},
}};

// A blank line, the message, the position report and "STOP [routine]".
[[noreturn]] void refuse(state::RunContext& ctx, std::string_view message, std::int32_t at, std::string_view marker,
                         std::string_view routine = "ECOMND") {
  ctx.console.begin_errors();
  ctx.console.new_line();
  ctx.console.new_line(message);
  input::POSMSG(ctx, at, marker);
  core::stop(routine);
}

// Reports at the current message position, so call it directly after reading the bad value: any
// further read would move the reported place. Callers rely on it not returning and carry on
// without an else branch.
[[noreturn]] void refuse_here(state::RunContext& ctx, std::string_view message) {
  refuse(ctx, message, ctx.message.position(), "*");
}

// The same for a message of two lines.
[[noreturn]] void refuse_here(state::RunContext& ctx, std::string_view first, std::string_view second) {
  ctx.console.begin_errors();
  ctx.console.new_line();
  ctx.console.new_line(first);
  ctx.console.new_line(second);
  input::POSMSG(ctx, ctx.message.position(), "*");
  core::stop("ECOMND");
}

// The title of a sub-command shown in every run: appended to the listing line, or a line of
// its own outside the listing.
void title(state::RunContext& ctx, std::int32_t at, std::string_view name) {
  // In a listing ECOMND has already opened the line, so only the name is added. Otherwise no line
  // exists yet, and one is started with the position of the command.
  if (ctx.options.listOnly) {
    ctx.console.append(name);
  } else {
    ctx.console.new_line(input::DEZHX8(at) + "  EXTENDED CHARACTER" + std::string(name));
  }
}

// Unlike title(), this stays silent in a plotting run.
void list(state::RunContext& ctx, std::string_view text) {
  if (ctx.options.listOnly) ctx.console.append(text);
}

std::string hex(state::RunContext& ctx, std::int32_t v) { return input::DEZHX2(ctx.console, v) + "h"; }

void selected_set_symbol(state::RunContext& ctx, std::int32_t row) {
  const auto line = input::next_value(ctx, "ECOMND");
  if (line > 15) {
    refuse_here(ctx, "EXTENDED CHARACTER - Plotting Symbols from Selected Symbol Set:", "Wrong character line");
  }
  list(ctx, " - Plotting Symbols from Selected Symbol Set: " + hex(ctx, row) + "," + hex(ctx, line));
  SYMVEC(ctx, ctx.symbols.symbolSet * kSymbolsPerSet + row * 16 + line);
}

void operator_message(state::RunContext& ctx, std::int32_t at, bool pause) {
  title(ctx, at, pause ? " - Operator Message With Pause" : " - Operator Message");
  const auto n = input::next_value(ctx, "ECOMND");
  // The check must precede the loop, because the buffer below holds exactly 64 characters.
  if (n > kOperatorMessageLength) {
    if (pause) refuse_here(ctx, "EXTENDED CHARACTER - Operator Message With Pause: Number of characters exceeds", "64");
    refuse_here(ctx, "EXTENDED CHARACTER - Operator Message: Number of characters exceeds 64");
  }
  std::array<std::uint8_t, kOperatorMessageLength> text{};
  for (std::int32_t k = 0; k < n; ++k) {
    // Characters arrive with the controller bias taken off; adding it back gives the character
    // code.
    text.at(static_cast<std::size_t>(k)) = static_cast<std::uint8_t>(input::next_value(ctx, "ECOMND") + ctx.controller.bias);
  }
  // The run never pauses: both forms only show the text.
  ctx.console.append(": '");
  ctx.console.append_untrusted(std::span<const std::uint8_t>(text.data(), static_cast<std::size_t>(n)));
  ctx.console.append("'");
}

// Codes 8 to 12 select sets 0 to 4, so code 11 gives set 3, the first user set. Clearing
// plotterFont returns to the controller font, after which CSCALE is accepted and PSCALE refuses.
void select_symbol_set(state::RunContext& ctx, std::int32_t code) {
  ctx.symbols.symbolSet = code - 8;
  ctx.symbols.plotterFont = 0;
  list(ctx, " - Select Symbol Set " + input::integer_field(ctx.symbols.symbolSet, 3));
}

void user_defined_symbol(state::RunContext& ctx) {
  list(ctx, " - User-Defined Symbol");
  if (ctx.symbols.symbolSet < kFirstUserSet) {
    refuse_here(ctx, "EXTENDED CHARACTER - User-Defined Symbol: Current set not User Symbol Set");
  }
  const auto row = input::next_value(ctx, "ECOMND");
  if (row > 5) refuse_here(ctx, "EXTENDED CHARACTER - User-Defined Symbol: Wrong character row");
  const auto line = input::next_value(ctx, "ECOMND");
  if (line > 15) refuse_here(ctx, "EXTENDED CHARACTER - User-Defined Symbol: Wrong character line");
  DEFSYM(ctx, ctx.symbols.symbolSet * kSymbolsPerSet + row * 16 + line);
}

void erase_user_symbol_set(state::RunContext& ctx) {
  list(ctx, " - Erase User Symbol Set");
  // UERASE does not check the set itself; a built-in set would give it codes below the start of
  // the user store.
  if (ctx.symbols.symbolSet < kFirstUserSet) {
    refuse_here(ctx, "EXTENDED CHARACTER - Erase User Symbol Set: Current set not User Symbol Set");
  }
  UERASE(ctx);
}

// The two values form the symbol code directly, without using or changing the selected set: 18 and
// 5 give 18 * 16 + 5 = 293, the sixth symbol of set 3.
void any_set_symbol(state::RunContext& ctx) {
  const auto b1 = input::next_value(ctx, "ECOMND");
  if (b1 > 31) refuse_here(ctx, "EXTENDED CHARACTER - Plotting Symbols From Any Symbol Set: Wrong value byte 1");
  const auto b2 = input::next_value(ctx, "ECOMND");
  if (b2 > 15) refuse_here(ctx, "EXTENDED CHARACTER - Plotting Symbols From Any Symbol Set: Wrong value byte 2");
  const auto code = b1 * 16 + b2;
  list(ctx, " - Plotting Symbols From Any Symbol Set: " + input::integer_field(code, 3));
  SYMVEC(ctx, code);
}

void mirror(state::RunContext& ctx, std::int32_t at) {
  title(ctx, at, " - Mirror");
  const auto m = input::next_value(ctx, "ECOMND");
  if (m > 3) refuse_here(ctx, "EXTENDED CHARACTER - Mirror: Wrong type");
  ctx.console.append(": " + input::integer_field(m, 3));
  auto& t = ctx.transform;
  // Bit 0 mirrors X and bit 1 mirrors Y, each relative to the default of the run: with
  // defaultMirrorX set, type 1 turns the X mirror off. The result depends only on the defaults, so
  // repeating the command does not toggle it.
  t.mirrorX = ((m & 1) != 0) != t.defaultMirrorX;
  t.mirrorY = ((m & 2) != 0) != t.defaultMirrorY;
}

void rotation(state::RunContext& ctx, std::int32_t at) {
  title(ctx, at, " - Rotation");
  const auto hi = input::next_value(ctx, "ECOMND");
  const auto lo = input::next_value(ctx, "ECOMND");
  // The angle is sent in base 16: 90 degrees arrives as 5 and 10, and the largest accepted value,
  // 359, as 22 and 7. It replaces the earlier rotation and is not added to it.
  const auto degrees = hi * 16 + lo;
  if (degrees >= 360) refuse_here(ctx, "EXTENDED CHARACTER - Rotation: Value equals or exceeds 360 degrees");
  ctx.console.append(": " + input::integer_field(degrees, 3));
  ctx.transform.plotRotation = degrees;
}

void raster_command(state::RunContext& ctx, std::int32_t at, std::int32_t code, bool electrostatic) {
  // Unless the run was told to ignore raster commands, the first one stops it. The report uses the
  // start of the command, not the place reached by reading.
  if (!ctx.options.ignoreRaster) {
    refuse(ctx, electrostatic ? "File contains 951 electrostatic code" : "File contains RVI code", at, " ");
  }
  // The line is left open here; IGNRAS completes it with the code, name and byte count.
  ctx.console.new_line(input::DEZHX8(at) + (electrostatic ? "  951 code:" : "  RVI code:"));
  IGNRAS(ctx, code);
}

}  // namespace

SkippedCommand skipped_command(std::int32_t code) {
  // A code outside the table gets an entry that cannot be skipped, so IGNRAS stops with its own
  // message and the index below stays in range.
  if (code < 16 || code > 44) return {"", 127};
  return kSkipTable.at(static_cast<std::size_t>(code - 16));
}

void ECOMND(state::RunContext& ctx) {
  // Taken before the code is read, so that titles and raster reports name the start of the
  // command.
  const auto at = ctx.message.position();
  if (ctx.options.listOnly) input::listing_line(ctx, "EXTENDED CHARACTER");
  const auto code = input::next_value(ctx, "ECOMND");
  if (code >= 0 && code <= 5) return selected_set_symbol(ctx, code);
  if (code == 6 || code == 7) return operator_message(ctx, at, code == 7);
  if (code >= 8 && code <= 12) return select_symbol_set(ctx, code);
  // The two raster ranges leave out 13 to 15 and 29 to 31, which the switch handles, and 28, which
  // ends in the default branch like any code above 44.
  if (code >= 16 && code <= 27) return raster_command(ctx, at, code, true);
  if (code >= 32 && code <= 44) return raster_command(ctx, at, code, false);
  switch (code) {
    case 13: return user_defined_symbol(ctx);
    case 14: return erase_user_symbol_set(ctx);
    case 15: return any_set_symbol(ctx);
    case 29: return mirror(ctx, at);
    case 30: return WINDOW(ctx);
    case 31: return rotation(ctx, at);
    default:
      ctx.console.begin_errors();
      ctx.console.new_line();
      ctx.console.new_line("EXTENDED CHARACTER command not recognized: " + hex(ctx, code));
      input::POSMSG(ctx, ctx.message.position(), "*");
      core::stop("ECOMND");
  }
}

// Reads a count, then two values for each stroke byte. In the record byte 0 holds the count and
// the strokes start at byte 1, as in the built-in font. A count of 0 leaves the symbol empty, just
// as UERASE does.
void DEFSYM(state::RunContext& ctx, std::int32_t code) {
  const auto n = input::next_value(ctx, "DEFSYM");
  // A record holds 510 stroke bytes, but its count is a signed byte.
  if (n > kMaxUserStrokes) {
    refuse(ctx, "EXTENDED CHARACTER - User-Defined Symbol: Number of strokes exceeds 127", ctx.message.position(),
           "*", "DEFSYM");
  }
  auto& record = ctx.userSymbols.records.at(static_cast<std::size_t>(code - state::UserSymbolStore::kFirstCode));
  record.at(0) = static_cast<std::uint8_t>(n);
  for (std::int32_t k = 1; k <= n; ++k) {
    std::int32_t unused = 0, high = 0, low = 0;
    NIBBLE(input::next_value(ctx, "DEFSYM"), unused, high);
    NIBBLE(input::next_value(ctx, "DEFSYM"), unused, low);
    // The high half comes first: halves 7 and 10 make 7 * 16 + 10 = 122, one stroke byte.
    record.at(static_cast<std::size_t>(k)) = static_cast<std::uint8_t>(high * 16 + low);
  }
  list(ctx, ": " + input::integer_field(code, 3));
}

// Clearing the count in byte 0 is enough to empty a symbol; the old stroke bytes stay behind it.
// For set 4 this covers codes 384 to 479. The selected set must be a user set.
void UERASE(state::RunContext& ctx) {
  const auto first = ctx.symbols.symbolSet * kSymbolsPerSet;
  for (std::int32_t code = first; code < first + kSymbolsPerSet; ++code) {
    ctx.userSymbols.records.at(static_cast<std::size_t>(code - state::UserSymbolStore::kFirstCode)).at(0) = 0;
  }
}

void IGNRAS(state::RunContext& ctx, std::int32_t code) {
  const auto entry = skipped_command(code);
  ctx.console.append(input::integer_field(code, 3) + ", " + std::string(entry.name) + ", skipping " +
                     input::integer_field(entry.skip, 3) + " byte(s)");
  // Tested after the report, so that the output already names the command that stops the run.
  if (entry.skip >= kUnskippable) {
    ctx.console.begin_errors();
    ctx.console.new_line();
    core::fail(ctx.console, "Unable to skip command", "IGNRAS");
  }
  // The parameters are read and dropped, which leaves the message at the next command. Code 22
  // drops 10 values; code 24 has none and drops nothing.
  for (std::int32_t k = 0; k < entry.skip; ++k) input::next_value(ctx, "IGNRAS");
}

}  // namespace symbols
