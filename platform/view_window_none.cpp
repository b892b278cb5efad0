// A build without a window system: the viewer's window is never available.
#include "platform/view_window.h"

namespace platform {

std::unique_ptr<ViewWindow> open_view_window(int, int, const std::string&) { return nullptr; }

}  // namespace platform
