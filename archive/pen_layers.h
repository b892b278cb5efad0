// The layers of a PDF: one optional content group a pen ("Pen 1", "Pen 2", ...), all on, in
// pen order in the default configuration, which has a name and no automatic states as PDF/A
// asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive {

struct PenLayer {
  std::int32_t pen = 0;     // the output pen
  std::int32_t object = 0;  // the object number of its group
};

// The group's dictionary "<< /Type /OCG /Name (Pen 3) >>".
std::string layer_group(std::int32_t pen);
// The property name of a pen's group in a page's resources, "P3".
std::string layer_property(std::int32_t pen);
// The catalogue's /OCProperties value for the layers, in any order (listed by pen).
std::string layer_properties(std::vector<PenLayer> layers);

}  // namespace archive
