// A build without a window system: the graphics screen is never available.
#include "platform/graphics_window.h"

namespace platform {

std::unique_ptr<Window> open_window(int) { return nullptr; }

}  // namespace platform
