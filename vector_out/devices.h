// The vector formats as plot devices: each is made by its factory from the device request and
// draws the whole file as the replay hands it over, keeping the plots apart with its own break
// commands. The PCI device also writes a view that the preview saves (CCCC).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "record/extents.h"
#include "render/format_row.h"
#include "render/plot_device.h"

namespace render {
class PlotRecords;
struct OutputContext;
}  // namespace render
namespace state {
struct ProtocolSettings;
struct ControllerState;
}  // namespace state

namespace vector_out {

// PCI, repeating the link settings and the controller state of the plot.
std::unique_ptr<render::PlotDevice> pci_device(const render::DeviceRequest& request);
// CalComp 960 byte stream.
std::unique_ptr<render::PlotDevice> cc960_device(const render::DeviceRequest& request);
// MAP text.
std::unique_ptr<render::PlotDevice> map_device(const render::DeviceRequest& request);
// HP-GL on the smallest sheet that holds the drawing, or in frames of a roll.
std::unique_ptr<render::PlotDevice> hpgl_device(const render::DeviceRequest& request);
// HP-GL/2, sized by the drawing.
std::unique_ptr<render::PlotDevice> hpgl2_device(const render::DeviceRequest& request);
// DXF for CAD programs, a layer a pen.
std::unique_ptr<render::PlotDevice> dxf_device(const render::DeviceRequest& request);

// What the plot set about the link and the controller, which a PCI stream repeats.
struct PciLink {
  const state::ProtocolSettings& protocol;
  const state::ControllerState& controller;
};

// What the preview does when a saved view cannot be written: its own message on the graphics
// screen. CCCC then abandons the file and returns.
using ScreenWriteError = std::function<void()>;

// PCI output of a page's records, clipped to the window. fromScreen is true when the preview
// saves a view. Returns false only when a screen save was abandoned after a write error.
bool CCCC(const render::OutputContext& out, const PciLink& link, bool fromScreen, const record::Extents& window,
          const render::Document& document, const render::Page& page, const ScreenWriteError& onScreenWriteError = {});
// The same for the records firstRecord to lastRecord.
bool CCCC(const render::OutputContext& out, const PciLink& link, bool fromScreen, const record::Extents& window,
          const render::PlotRecords& records, std::int32_t firstRecord, std::int32_t lastRecord,
          const ScreenWriteError& onScreenWriteError = {});

}  // namespace vector_out
