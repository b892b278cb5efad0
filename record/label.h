// The text of a symbol string, kept beside the vector records so that the writers of
// searchable formats can add it to the strokes that draw it. Labels are in drawing order and
// each names the number of records written before its first stroke.
#pragma once

#include <cstdint>
#include <string>

namespace record {

struct Label {
  std::int32_t afterRecord = 0;  // records written before the string's strokes
  std::int32_t x = 0;            // start of the string, transformed plotter steps
  std::int32_t y = 0;
  double height = 0.0;           // character height in transformed plotter steps
  double angle = 0.0;            // direction of the string after the transform, radians counter-clockwise from +X
  std::string text;              // the printable characters (32 to 126) in the order drawn
};

// Labels kept for one run at most; a file with more draws them all, but only these are text.
inline constexpr std::size_t kMaxLabels = 1'000'000;

}  // namespace record
