// Full circles and arcs through the current plotter position, approximated by chords.
#pragma once

#include <array>
#include <cstdint>


namespace state {
struct RunContext;
}

namespace symbols {

// Chords per full turn by the arc/circle chordal tolerance level 0 to 9.
inline constexpr std::array<std::int16_t, 10> kCircleChords{4, 8, 12, 16, 24, 36, 72, 180, 360, 720};
inline constexpr std::array<std::int16_t, 10> kArcChords{4, 8, 12, 16, 24, 36, 72, 180, 360, 720};

// A full counter-clockwise circle about the centre at the given offset from the pen.
void DRWCIR(state::RunContext& ctx, std::int32_t centreX, std::int32_t centreY);
// An arc from the pen about the centre offset to the end offset (from the centre).
void DRWARC(state::RunContext& ctx, std::int32_t centreX, std::int32_t centreY, std::int32_t endX, std::int32_t endY,
            bool counterClockwise);

}  // namespace symbols
