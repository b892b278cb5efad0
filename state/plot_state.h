// Pen position and pen state carried from message to message, and the run counters that the
// report prints.
#pragma once

#include <array>
#include <cstdint>

namespace state {

struct PlotState {
  std::int32_t currentX = 0;  // plotter steps before transformation
  std::int32_t currentY = 0;
  std::int32_t lastX = 0;     // end point of the last move handed to the vector pipeline
  std::int32_t lastY = 0;
  std::int32_t pen = 0;       // 0 to 16
  bool penDown = false;
  bool dots = false;          // /DOTS: a pen down command draws a dot
};

struct RunCounters {
  std::int32_t bytesRead = 0;
  std::int32_t plots = 0;
  std::int32_t vectors = 0;   // calls of the line output ("resulting vectors")
  std::int32_t records = 0;   // vector records written
  std::array<bool, 17> pensUsed{};  // indexed by pen 1 to 16
  std::int16_t lastAddress = 0;
  bool plotOpen = false;      // a search address began a plot that no END OF PLOT has closed
};

}  // namespace state
