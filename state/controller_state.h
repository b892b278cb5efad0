// What the configuration file says about the host link (ProtocolSettings) and what the plot
// data sets about the controller (ControllerState).
#pragma once

#include <cstdint>
#include <string>

namespace state {

struct ProtocolSettings {
  std::int32_t syncCount = 1;       // 2 means two sync characters; any other value acts as 1
  std::uint8_t syncValue = 0;
  std::uint8_t eomValue = 0;
  bool checksumOn = false;
  bool xonXoffOrDirect = false;     // false: a response request string follows every message
};

// A 15-character controller string, blank padded.
using ControllerString = std::string;
inline ControllerString blank_string() { return std::string(15, ' '); }

struct ControllerState {
  std::int32_t bias = 0;
  std::int32_t bufferSize = 128;
  std::int32_t radix = 64;
  std::int32_t radixSquared = 4096;
  std::int32_t stepMultiplier = 1;

  bool doubleBuffering = false;
  ControllerString responseRequest = blank_string();
  bool responseRequestDefined = false;
  ControllerString goodResponse = blank_string();
  ControllerString badResponse = blank_string();
  ControllerString waitingResponse = blank_string();
  float turnaroundDelay = 0.0f;       // seconds
  std::int32_t maximumWaitingTime = 0;  // seconds
  std::int32_t responseSuffixLength = 0;
  bool delDefinitionDisabled = false;
};

}  // namespace state
