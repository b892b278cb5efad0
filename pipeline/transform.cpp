#include "pipeline/transform.h"

namespace pipeline {

void VECTOR(app::RunContext&, std::int32_t, std::int32_t, std::int32_t) {}
void ROTATE(const app::RunContext&, std::int32_t&, std::int32_t&) {}
ClipResult CLIP(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t, std::int32_t,
                std::int32_t, std::int32_t) {
  return ClipResult{.visible = false, .outside = false, .inside = true, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2};
}

}  // namespace pipeline
