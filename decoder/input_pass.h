// The input pass: the scanner loop over the whole plot file.
#pragma once

#include <cstdint>

namespace state {
struct RunContext;
}

namespace decoder {

// What the scan has explained so far, for the link guess: bytes ignored between messages, and
// where the last data message that was read and decoded whole ended.
struct ScanTally {
  std::int64_t strayBytes = 0;         // bytes outside messages, blocks and request strings
  std::int64_t strayBeforeFirst = -1;  // stray bytes before the first message began
  std::int64_t messages = 0;           // data messages read and decoded whole
  std::int64_t endOfLastMessage = 0;   // bytes read up to it (its request string included)
  std::int64_t strayBeforeLastEnd = 0; // stray bytes before that point
};

// Reads the plot file from its first byte to its end and decodes every data message. A tally,
// when given, is kept up to date as the scan goes.
void scan_plot_file(state::RunContext& ctx, ScanTally* tally = nullptr);

}  // namespace decoder
