// The DXF device: a drawing for CAD programs, one layer a pen.
#pragma once

#include <memory>

#include "render/format_row.h"
#include "render/plot_device.h"

namespace vector_out {

std::unique_ptr<render::PlotDevice> dxf_device(const render::DeviceRequest& request);

}  // namespace vector_out
