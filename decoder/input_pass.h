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
  std::int64_t endOfLastPlot = 0;      // bytes read up to the message that ended the last plot
  std::int64_t strayBeforeLastPlot = 0;
  std::int64_t padding = 0;            // padding after the last plot, not scanned
};

// Bytes that fill a plot file after its last plot to a block (tape, FTP and card-image
// transfers): NUL, SUB (the DOS end of file), blanks and line ends.
bool is_padding(std::uint8_t byte);

// Reads the plot file from its first byte to its end and decodes every data message. Padding
// that follows the last END OF PLOT up to the end of the file is counted, not decoded. A
// tally, when given, is kept up to date as the scan goes.
void scan_plot_file(state::RunContext& ctx, ScanTally* tally = nullptr);

}  // namespace decoder
