// The devices of the page and raster formats, one factory a format file; each device takes
// its variant from the output format of the run.
#pragma once

#include <memory>

#include "render/format_row.h"
#include "render/plot_device.h"

namespace page_out {

std::unique_ptr<render::PlotDevice> postscript_device(const render::DeviceRequest& request);  // PS and EPS
std::unique_ptr<render::PlotDevice> pdf_device(const render::DeviceRequest& request);
std::unique_ptr<render::PlotDevice> svg_device(const render::DeviceRequest& request);
std::unique_ptr<render::PlotDevice> png_device(const render::DeviceRequest& request);
// PCL, PCL4, PCL5, PCL5+.
std::unique_ptr<render::PlotDevice> pcl_device(const render::DeviceRequest& request);
// ESCP9-, ESCP9, ESCP9+.
std::unique_ptr<render::PlotDevice> escp9_device(const render::DeviceRequest& request);
// ESCP24, ESCP24+.
std::unique_ptr<render::PlotDevice> escp24_device(const render::DeviceRequest& request);
// BJ300, BJ300+.
std::unique_ptr<render::PlotDevice> bj_device(const render::DeviceRequest& request);
// Bitonal Group 4 pages: one multi-page TIFF, or a CALS Type 1 file a page.
std::unique_ptr<render::PlotDevice> tiff_device(const render::DeviceRequest& request);
std::unique_ptr<render::PlotDevice> cals_device(const render::DeviceRequest& request);
// CalComp raster format, true to size.
std::unique_ptr<render::PlotDevice> ccrf_device(const render::DeviceRequest& request);

}  // namespace page_out
