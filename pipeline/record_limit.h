// How many vector records one run may write. Real plots make at most a few thousand records
// per input byte; a few bytes of hostile input can ask for billions (a dashed circle the size
// of the coordinate range). The default therefore grows with the bytes read so far; the
// environment variable TAVO_MAX_RECORDS sets a fixed limit instead.
#pragma once

#include <cstdint>
#include <string_view>

namespace pipeline {

inline constexpr std::int64_t kRecordFloor = 1'000'000;

// The messages of the stops a record write ends the run with: limits of the run, not faults
// of the plot file.
inline constexpr std::string_view kRecordLimitMessage = "Vector records exceed the limit of ";
inline constexpr std::string_view kScratchWriteMessage = "Write error temporary data file";
inline constexpr std::int64_t kRecordsPerInputByte = 10'000;

// The limit in force: the fixed one when set (above 0), else the default for the bytes read.
constexpr std::int64_t record_limit(std::int64_t fixedLimit, std::int64_t bytesRead) {
  if (fixedLimit > 0) return fixedLimit;
  return kRecordFloor + kRecordsPerInputByte * (bytesRead > 0 ? bytesRead : 0);
}

}  // namespace pipeline
