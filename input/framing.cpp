// Data message framing: one message from the plot file into the message buffer (bias, EOM,
// buffer size, checksum), its characters handed out one by one, and the position lines that
// every decoding diagnostic ends with.

#include "input/framing.h"

#include <cstddef>
#include <limits>
#include <string>

#include "core/fatal_stop.h"
#include "input/numbers.h"
#include "input/plot_byte.h"
#include "input/text_fields.h"
#include "state/run_context.h"

namespace input {
namespace {

// File offset of the byte read last.
std::int32_t last_offset(const state::RunContext& ctx) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ctx.counters.bytesRead) - 1u);
}

// An empty line, the message and the position lines of the byte at `position`, on the error
// stream.
void report(state::RunContext& ctx, std::string_view message, std::int32_t position) {
  ctx.console.begin_errors();
  ctx.console.new_line();
  ctx.console.new_line(message);
  POSMSG(ctx, position, " ");
  ctx.console.end_errors();
}

[[noreturn]] void fail_message(state::RunContext& ctx, std::string_view message, std::int32_t position) {
  report(ctx, message, position);
  core::stop("RDBUFF");
}

// The next byte of the message; the file must not end inside a message.
int message_byte(state::RunContext& ctx) {
  const int byte = read_plot_byte(ctx);
  if (byte < 0) fail_message(ctx, "EOF reached", ctx.counters.bytesRead);
  return byte;
}

std::string_view without_trailing_blanks(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace

void RDBUFF(state::RunContext& ctx) {
  auto& m = ctx.message;
  const bool tolerant = ctx.options.failBuffer;
  const bool checksumOn = ctx.protocol.checksumOn;
  const int eom = ctx.protocol.eomValue;

  m.length = 0;
  m.readIndex = 0;
  m.messageStart = ctx.counters.bytesRead;
  m.messageCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(m.messageCount) + 1u);

  int byte = message_byte(ctx);
  if (byte == eom) return;
  if (byte <= eom) fail_message(ctx, "BIAS value less or equal EOM value", m.messageStart);
  const int bias = byte;
  ctx.controller.bias = bias;

  // Only the sum modulo 32 matters; unsigned arithmetic keeps it exact however long the
  // message is.
  std::uint32_t sum = checksumOn ? static_cast<std::uint32_t>(bias) : 0u;
  // Characters received; with FAILBUFFER a message may exceed the buffer and even the
  // physical capacity. Characters beyond the capacity are not stored, but they still count
  // for the positions, the buffer-full check and the checksum.
  std::int64_t received = 0;
  int lastByte = 0;

  for (byte = message_byte(ctx); byte != eom; byte = message_byte(ctx)) {
    ++received;
    const std::int32_t position = last_offset(ctx);
    if (received > ctx.controller.bufferSize) {
      if (!tolerant) fail_message(ctx, "Buffer full", position);
      report(ctx, "Buffer full", position);
    }
    if (byte < bias) fail_message(ctx, "Character value less than BIAS", position);
    if (received <= state::MessageBuffer::kCapacity) {
      m.characters[static_cast<std::size_t>(received - 1)] = static_cast<std::uint8_t>(byte);
      m.length = static_cast<std::int32_t>(received);
    }
    sum += static_cast<std::uint32_t>(byte);
    lastByte = byte;
  }

  if (!checksumOn) return;

  const int c = received > 0 ? lastByte : 0;
  if (c < 64) {
    if (!tolerant) fail_message(ctx, "Checksum character not valid", last_offset(ctx));
    report(ctx, "Checksum character not valid", last_offset(ctx));
    ctx.console.warning("... stripped anyway");
  }
  // The checksum character is not a message character; when it lay beyond the capacity it
  // was never stored.
  if (received > 0 && received <= state::MessageBuffer::kCapacity) --m.length;
  sum -= static_cast<std::uint32_t>(c);

  const int expected = 96 - static_cast<int>(sum % 32u);
  if (c == expected) return;
  ctx.console.begin_errors();
  ctx.console.new_line();
  ctx.console.new_line();
  const auto& bad = ctx.controller.badResponse;
  const auto text = without_trailing_blanks(std::string_view(bad).substr(0, 15));
  for (const char ch : text) ctx.console.append_untrusted(static_cast<std::uint8_t>(ch));
  ctx.console.new_line("Checksum error - no retransmission requested");
  ctx.console.new_line("Buffer data starting at position " + DEZHX8(m.messageStart));
  ctx.console.new_line("Data message " + count_text(m.messageCount));
  if (!tolerant) core::stop("RDBUFF");
  ctx.console.end_errors();
}

bool NXTCHR(state::RunContext& ctx, std::int32_t& value) {
  auto& m = ctx.message;
  if (m.readIndex < std::numeric_limits<std::int32_t>::max()) ++m.readIndex;
  if (m.readIndex < 1 || m.readIndex > m.length || m.readIndex > state::MessageBuffer::kCapacity) return false;
  value = static_cast<std::int32_t>(m.characters[static_cast<std::size_t>(m.readIndex - 1)]) - ctx.controller.bias;
  return true;
}

void NOMORE(state::RunContext& ctx) {
  ctx.console.begin_errors();
  ctx.console.new_line();
  ctx.console.new_line("No more data in buffer");
  POSMSG(ctx, ctx.message.position(), "*");
  ctx.console.end_errors();
}

void POSMSG(state::RunContext& ctx, std::int32_t position, std::string_view marker) {
  ctx.console.new_line("Position " + DEZHX8(position));
  ctx.console.append(marker);
  ctx.console.new_line("Data message " + count_text(ctx.message.messageCount));
}

std::int32_t next_value(state::RunContext& ctx, std::string_view routine) {
  std::int32_t v = 0;
  if (!NXTCHR(ctx, v)) {
    NOMORE(ctx);
    core::stop(routine);
  }
  return v;
}

}  // namespace input
