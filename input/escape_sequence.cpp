// ESCSEQ: the link settings a host sends to the controller. Most are only stored and listed;
// the buffer size, the response request string and the bad response message change how the
// following messages are read.

#include "input/escape_sequence.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string>

#include "core/fatal_stop.h"
#include "input/framing.h"
#include "input/listing.h"
#include "input/numbers.h"
#include "input/text_fields.h"
#include "state/run_context.h"

namespace input {
namespace {

constexpr std::int32_t kMaxStringLength = 15;
constexpr float kDelayUnit = 0.02f;  // seconds per turnaround delay step
constexpr std::int32_t kMinSuffixLength = 5;

// An empty line, the message lines, the position of the character read last, the stop line.
[[noreturn]] void fail_here(state::RunContext& ctx, std::initializer_list<std::string> lines,
                            std::string_view marker = "*") {
  ctx.console.begin_errors();
  ctx.console.new_line();
  for (const auto& line : lines) ctx.console.new_line(line);
  POSMSG(ctx, ctx.message.position(), marker);
  core::stop("ESCSEQ");
}

// A string parameter: a length of at most 15, then two values per byte, high nibble first.
// The target is blanked first; the bytes fill it from the left. `title` names the setting
// in the length failure.
void read_string(state::RunContext& ctx, state::ControllerString& target, std::string_view title) {
  const auto n = next_value(ctx, "ESCSEQ");
  if (n < 0 || n > kMaxStringLength) {
    fail_here(ctx, {"ESCAPE SEQUENCE - " + std::string(title) + ": Length exceeds 15"});
  }
  target = state::blank_string();
  std::array<std::uint8_t, kMaxStringLength> bytes{};
  for (std::int32_t k = 0; k < n; ++k) {
    const auto high = next_value(ctx, "ESCSEQ") & 15;
    const auto low = next_value(ctx, "ESCSEQ") & 15;
    bytes.at(static_cast<std::size_t>(k)) = static_cast<std::uint8_t>(high << 4 | low);
    target.at(static_cast<std::size_t>(k)) = static_cast<char>(bytes.at(static_cast<std::size_t>(k)));
  }
  auto& c = ctx.console;
  c.append(": '");
  c.append_untrusted(std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(n)));
  c.append("'");
}

void string_setting(state::RunContext& ctx, state::ControllerString& target, std::string_view title) {
  ctx.console.append(" - " + std::string(title));
  read_string(ctx, target, title);
}

}  // namespace

void ESCSEQ(state::RunContext& ctx) {
  listing_line(ctx, "ESCAPE SEQUENCE");
  auto& c = ctx.console;
  auto& k = ctx.controller;
  const auto code = next_value(ctx, "ESCSEQ");
  switch (code) {
    case 0:
      c.append(" - Disable Double Buffering");
      k.doubleBuffering = false;
      return;
    case 1:
      c.append(" - Enable Double Buffering");
      k.doubleBuffering = true;
      return;
    case 2: {
      c.append(" - Set Response Suffix Length");
      const auto v = next_value(ctx, "ESCSEQ");
      // A handshaking link needs room for the suffix: at least 5 characters, below the radix.
      if (!ctx.protocol.xonXoffOrDirect && (v < kMinSuffixLength || v > k.radix - 1)) {
        fail_here(ctx, {"ESCAPE SEQUENCE - Set Response Suffix Length: Length less than 5",
                        "Not XON/XOFF protocol or direct mode"});
      }
      k.responseSuffixLength = v;
      c.append(":" + std::to_string(v) + " characters");
      return;
    }
    case 3: {
      c.append(" - Set Turnaround Delay");
      const auto v = next_value(ctx, "ESCSEQ");
      k.turnaroundDelay = static_cast<float>(v) * kDelayUnit;
      c.append(":" + fixed_field(k.turnaroundDelay, 4, 2) + " s");
      return;
    }
    case 4: string_setting(ctx, k.goodResponse, "Set Good Response Message"); return;
    case 5: string_setting(ctx, k.badResponse, "Set Bad Response Message"); return;
    case 6:
      k.responseRequestDefined = true;
      string_setting(ctx, k.responseRequest, "Set Response Request String");
      return;
    case 7: {
      c.append(" - Set Maximum Waiting Time");
      const auto v = next_value(ctx, "ESCSEQ");
      k.maximumWaitingTime = v;
      c.append(":" + integer_field(v, 3) + " s");
      return;
    }
    case 8: string_setting(ctx, k.waitingResponse, "Set Waiting Response Message"); return;
    case 9:
      c.append(" - Disable <DEL> Character Definition");
      k.delDefinitionDisabled = true;
      return;
    case 10:
      c.append(" - Extended Buffer Control: 16 buffers = 128 bytes");
      k.bufferSize = 128;
      return;
    case 11:
      c.append(" - Extended Buffer Control: 8 buffers = 256 bytes");
      k.bufferSize = 256;
      return;
    case 12:
      c.append(" - Extended Buffer Control: 4 buffers = 512 bytes");
      k.bufferSize = 512;
      return;
    case 13:
      c.append(" - Extended Buffer Control: 2 buffers = 1024 bytes");
      k.bufferSize = 1024;
      return;
    default:
      fail_here(ctx, {"ESCAPE SEQUENCE: Wrong code: " + DEZHX2(c, std::clamp(code, 0, 255)) + "h"}, " ");
  }
}

}  // namespace input
