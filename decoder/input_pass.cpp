// The scanner loop of the input pass: finds the data messages in the plot file, shows
// CalComp device control blocks on the console, and skips the host's response request
// strings between messages.

#include "decoder/input_pass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/fatal_stop.h"
#include "decoder/dispatcher.h"
#include "input/numbers.h"
#include "input/plot_byte.h"
#include "input/text_fields.h"
#include "state/run_context.h"

namespace decoder {
namespace {

constexpr std::string_view kDeviceControlStart = "&&&&CALCOMP DEVICE CONTROL";
constexpr std::string_view kDeviceControlEnd = "^^^^END OF FILE";

// The last bytes of the file outside data messages, oldest first.
template <std::size_t N>
class ByteWindow {
 public:
  ByteWindow() { bytes_.fill(' '); }
  void push(std::uint8_t byte) {
    std::copy(bytes_.begin() + 1, bytes_.end(), bytes_.begin());
    bytes_.back() = byte;
  }
  // True when the newest bytes spell `text`.
  bool ends_with(std::string_view text) const {
    if (text.size() > N) return false;
    return std::equal(text.begin(), text.end(), bytes_.end() - static_cast<std::ptrdiff_t>(text.size()),
                      [](char t, std::uint8_t b) { return static_cast<std::uint8_t>(t) == b; });
  }

 private:
  std::array<std::uint8_t, N> bytes_{};
};

using DeviceControlWindow = ByteWindow<kDeviceControlStart.size()>;

// Width of the text console: a block line wraps here, as on the screen, so that a block
// without line feeds cannot grow one console line without bound.
constexpr std::size_t kConsoleColumns = 80;

// Copies a device control block to the console up to and including its end marker. Line
// feeds from the file start new console lines (a carriage return right before one is part
// of that line end); every other byte is shown in a form that cannot drive the terminal.
void copy_device_control(state::RunContext& ctx, DeviceControlWindow& window) {
  auto& console = ctx.console;
  const auto start = static_cast<std::int32_t>(static_cast<std::uint32_t>(ctx.counters.bytesRead) -
                                               static_cast<std::uint32_t>(kDeviceControlStart.size()));
  console.new_line(input::DEZHX8(start) + "  (Start of CDCL)");
  console.new_line(kDeviceControlStart);
  bool pendingReturn = false;
  for (;;) {
    const int byte = input::read_plot_byte(ctx);
    if (byte < 0) {
      core::fail(console, "Not encountered: '^^^^END OF FILE\\n' in CDCL command", "TAVO");
    }
    const auto b = static_cast<std::uint8_t>(byte);
    if (b != '\n' && b != '\r' && console.current_line().size() >= kConsoleColumns) console.SCRL();
    if (pendingReturn && b != '\n') console.append_untrusted('\r');
    pendingReturn = b == '\r';
    if (b == '\n') {
      console.SCRL();
    } else if (!pendingReturn) {
      console.append_untrusted(b);
    }
    window.push(b);
    if (window.ends_with(kDeviceControlEnd)) return;
  }
}

// Skips the bytes up to and including the response request string that the host sends
// after every data message on a handshaking link.
void skip_response_request(state::RunContext& ctx) {
  auto& console = ctx.console;
  const auto& controller = ctx.controller;
  if (!controller.responseRequestDefined) {
    console.begin_errors();
    console.new_line("Response request string not defined");
    core::fail(console, "Protocol not XON/XOFF or controller not in direct mode", "TAVO");
  }
  std::string_view request = std::string_view(controller.responseRequest).substr(0, 15);
  const auto end = request.find_last_not_of(' ');
  request = end == std::string_view::npos ? std::string_view{} : request.substr(0, end + 1);
  // An empty string is found where the search begins.
  if (request.empty()) return;

  ByteWindow<15> window;
  for (std::int64_t count = 1;; ++count) {
    const int byte = input::read_plot_byte(ctx);
    if (byte < 0) core::fail(console, "EOF reached before response request string", "TAVO");
    window.push(static_cast<std::uint8_t>(byte));
    if (window.ends_with(request)) return;
    if (count == 50) {
      console.new_line("Search mode: Response request string ");
    } else if (count > 50 && count % 200 == 0) {
      console.append(".");
    }
  }
}

}  // namespace

void scan_plot_file(state::RunContext& ctx, ScanTally* tally) {
  const auto& protocol = ctx.protocol;
  const bool twoSyncs = protocol.syncCount == 2;
  DeviceControlWindow window;
  bool messageFound = false;

  for (;;) {
    int byte = input::read_plot_byte(ctx);
    if (byte < 0) break;
    if (byte == protocol.syncValue) {
      if (twoSyncs) {
        byte = input::read_plot_byte(ctx);
        if (byte < 0) break;
        // A lone sync byte and the byte after it belong to nothing.
        if (byte != protocol.syncValue) {
          if (tally) tally->strayBytes += 2;
          continue;
        }
      }
      if (tally && !messageFound) tally->strayBeforeFirst = tally->strayBytes;
      messageFound = true;
      DATMSG(ctx);
      if (!protocol.xonXoffOrDirect) skip_response_request(ctx);
      if (tally) {
        ++tally->messages;
        tally->endOfLastMessage = static_cast<std::uint32_t>(ctx.counters.bytesRead);
        tally->strayBeforeLastEnd = tally->strayBytes;
      }
      continue;
    }
    if (tally) ++tally->strayBytes;
    window.push(static_cast<std::uint8_t>(byte));
    if (byte == 'L' && window.ends_with(kDeviceControlStart)) copy_device_control(ctx, window);
  }

  ctx.plotFile.close();
  if (!messageFound) {
    core::fail(ctx.console, input::count_text(ctx.counters.bytesRead) + " bytes read, no sync sequence found", "TAVO");
  }
}

}  // namespace decoder
