// What one conversion tells the /BATCH run that started it: the outcome, the stop and its
// message, the counters, extents, pens and link settings. The child writes it to the file
// that TAVO_BATCH_RECORD names as lines of `key=value` (backslash and line ends escaped), so
// the parent never reads the console text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace state {
struct RunContext;
}

namespace app {

// The environment variable that makes a run the child of a /BATCH run.
constexpr const char* kBatchRecordVariable = "TAVO_BATCH_RECORD";

struct ExtentsMm {
  double xmin = 0;
  double ymin = 0;
  double xmax = 0;
  double ymax = 0;
  bool operator==(const ExtentsMm&) const = default;
};

struct FileReport {
  bool converted = false;
  std::string stop;                     // routine of the STOP line ("" after a normal end)
  std::string message;                  // first line of the stop's message
  std::vector<std::string> errorLines;  // every line of the message
  std::uint32_t bytesRead = 0;
  std::uint32_t messages = 0;
  std::uint32_t plots = 0;
  std::uint32_t vectors = 0;
  ExtentsMm extents;      // as the run report prints them (the drawn plot when it differs)
  ExtentsMm codeExtents;  // of the pen-down points as the plot file gave them
  std::vector<int> pensUsed;
  int syncCount = 1;
  int syncValue = 0;
  int eomValue = 0;
  bool checksum = false;
  bool xonXoff = false;
  std::string linkSource = "file";    // "file" (TAVO.CFG or TAVOCFG), "auto" (/AUTO) or "cfg" (/CFG=)
  std::vector<std::string> outputs;  // the files the output took, pages in their order
  bool linkKnown = true;             // false when the run ended before it took its link settings
  // /SALVAGE kept the plots before damage: where it is and the STOP line it would have given.
  std::optional<std::uint32_t> damageByte;
  std::string damageStop;
  bool operator==(const FileReport&) const = default;
};

// The report of a run that has ended; `stop` is the routine when it stopped, with the lines
// of the console block its routine printed and the message of fail() when it came from there
// (the message is then that line, otherwise the block's first).
FileReport file_report(const state::RunContext& ctx, std::string_view stop, const std::vector<std::string>& block,
                       std::string_view failMessage = {});

std::string encode_report(const FileReport& report);
// Nothing when the text is not a whole report (a child killed while writing it).
std::optional<FileReport> decode_report(std::string_view text);

}  // namespace app
