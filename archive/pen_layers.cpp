/*
 * Builds the PDF text for layers by pen: group dictionaries, resource names and the catalogue
 * entry that refers to the groups by object number.
 */
#include "archive/pen_layers.h"

#include <algorithm>

namespace archive {

std::string layer_group(std::int32_t pen) { return "<< /Type /OCG /Name (Pen " + std::to_string(pen) + ") >>"; }

std::string layer_property(std::int32_t pen) { return "P" + std::to_string(pen); }

std::string layer_properties(std::vector<PenLayer> layers) {
  std::sort(layers.begin(), layers.end(), [](const PenLayer& a, const PenLayer& b) { return a.pen < b.pen; });
  std::string refs;
  // Objects 7 and 9 give "7 0 R 9 0 R", the list reused for /OCGs, /Order and /ON.
  for (const auto& l : layers) refs += (refs.empty() ? "" : " ") + std::to_string(l.object) + " 0 R";
  return "<< /OCGs [" + refs + "] /D << /Name (Pens) /BaseState /ON /Order [" + refs + "] /ON [" + refs +
         "] /OFF [] >> >>";
}

}  // namespace archive
