// The page window under its old name, for the screen formats that still take their pages
// as page writers (preview/); the window itself is render::PageWindow.
#pragma once

#include "render/page_window.h"

namespace page_out {

using PageWindow = render::PageWindow;

}  // namespace page_out
