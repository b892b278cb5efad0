// A build without a window system: the graphics screen is never available.
#include "platform/graphics.h"

namespace platform {

std::unique_ptr<Window> open_window(int) { return nullptr; }

}  // namespace platform
