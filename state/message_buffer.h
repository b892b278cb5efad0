// The characters of the current data message, as read from the plot file (bias not yet
// subtracted).
#pragma once

#include <array>
#include <cstdint>

namespace state {

struct MessageBuffer {
  static constexpr std::int32_t kCapacity = 1024;
  std::array<std::uint8_t, kCapacity> characters{};
  std::int32_t length = 0;        // characters held
  std::int32_t readIndex = 0;     // 1-based index of the character handed out last
  std::int32_t messageStart = 0;  // 0-based file offset of the bias character
  std::int32_t messageCount = 0;  // data messages read so far

  // File offset of the character handed out last (offsets wrap at 2^32, never overflow).
  std::int32_t position() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(messageStart) + static_cast<std::uint32_t>(readIndex));
  }
};

}  // namespace state
