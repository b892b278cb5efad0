// The screen formats as plot devices: the screen preview (SCRN, SCRNI, SCRNM) shows each page
// as the page-finding pass hands it over and replays it at every redraw; the viewer (VIEW)
// keeps the pages and shows them after the last one.
#pragma once

#include <memory>

#include "render/format_row.h"
#include "render/plot_device.h"

namespace preview {

std::unique_ptr<render::PlotDevice> screen_device(const render::DeviceRequest& request);
std::unique_ptr<render::PlotDevice> viewer_device(const render::DeviceRequest& request);

}  // namespace preview
