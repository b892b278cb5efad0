// A run context with one data message already in the buffer, as RDBUFF leaves it, for
// decoding commands without a plot file; the console is kept in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "decoder/dispatcher.h"
#include "decoder/input_pass.h"
#include "state/run_context.h"
#include "record/vector_record.h"
#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace support {

class CommandRun {
 public:
  static constexpr std::int32_t kMessageStart = 0x100;  // file offset of the bias character

  explicit CommandRun(bool listing = false) {
    ctx.options.listOnly = listing;
    if (!listing) ctx.vectors.create("");
  }

  // The characters of `m` become the current message (message number 1) with `bias`.
  void load(const Message& m, int bias = 32) { load(m.values(), bias); }
  void load(const std::vector<int>& values, int bias = 32) {
    auto& msg = ctx.message;
    ctx.controller.bias = bias;
    msg.length = static_cast<std::int32_t>(values.size());
    msg.readIndex = 0;
    msg.messageStart = kMessageStart;
    msg.messageCount = 1;
    for (std::size_t i = 0; i < values.size(); ++i) msg.characters.at(i) = static_cast<std::uint8_t>(values[i] + bias);
  }

  // Decodes the loaded message; the routine named in the stop line when the run stopped.
  std::optional<std::string> decode() {
    try {
      decoder::decode_message(ctx);
    } catch (const core::FatalStop& stop) {
      return stop.routine();
    }
    return std::nullopt;
  }

  // Runs the input pass over a plot file of the messages (sync 02h, EOM 03h, bias 32, no
  // handshake); the routine named in the stop line when the run stopped.
  std::optional<std::string> scan(const std::vector<Message>& messages) {
    TempDir dir;
    PciFile file;
    for (const auto& m : messages) file.message(m);
    write_file(dir / "plot.pci", file.bytes());
    auto& p = ctx.protocol;
    p.syncCount = 1;
    p.syncValue = file.framing().sync;
    p.eomValue = file.framing().eom;
    p.xonXoffOrDirect = true;
    if (!ctx.plotFile.open((dir / "plot.pci").string())) return "open";
    try {
      decoder::scan_plot_file(ctx);
    } catch (const core::FatalStop& stop) {
      return stop.routine();
    }
    return std::nullopt;
  }

  // Every console line written, the unfinished one included, without the empty line the
  // fresh console starts with.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(console.text());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    if (!out.empty() && out.front().empty()) out.erase(out.begin());
    if (!console.current_line().empty()) out.push_back(console.current_line());
    return out;
  }

  // The last `n` console lines (all of them when there are fewer).
  std::vector<std::string> last_lines(std::size_t n) const {
    auto all = lines();
    if (all.size() > n) all.erase(all.begin(), all.end() - static_cast<std::ptrdiff_t>(n));
    return all;
  }

  std::vector<record::VectorRecord> records() {
    std::vector<record::VectorRecord> out;
    for (std::int32_t n = 1; n <= ctx.counters.records; ++n) {
      record::VectorRecord r;
      if (!ctx.vectors.read(n, r)) break;
      out.push_back(r);
    }
    return out;
  }

  core::Console console;
  state::RunContext ctx{console};
};

// The lines a decoding failure prints after the listing: an empty line, the message lines,
// the position of the character and the message number.
inline std::vector<std::string> failure_lines(std::vector<std::string> message, std::int32_t position,
                                              const std::string& marker = "*") {
  std::vector<std::string> out{""};
  out.insert(out.end(), message.begin(), message.end());
  char pos[16];
  std::snprintf(pos, sizeof pos, "%08X", static_cast<unsigned>(position));
  out.push_back("Position " + std::string(pos) + marker);
  out.push_back("Data message 1");
  return out;
}

}  // namespace support
