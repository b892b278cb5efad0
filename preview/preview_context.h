// What the preview's devices are made with: the run's output context, the link settings and
// the controller state the plot set (a view saved as PCI repeats them), and the document the
// replay began with.
#pragma once

#include <functional>

#include "record/extents.h"
#include "render/format_row.h"
#include "render/output_context.h"
#include "render/plot_device.h"

namespace state {
struct ProtocolSettings;
struct ControllerState;
}  // namespace state

namespace preview {

struct PreviewContext : render::OutputContext {
  explicit PreviewContext(const render::DeviceRequest& request)
      : render::OutputContext(request.out), protocol(request.protocol), controller(request.controller) {}
  render::DeviceRequest request() const { return {.out = *this, .protocol = protocol, .controller = controller}; }

  const state::ProtocolSettings& protocol;
  const state::ControllerState& controller;
  render::Document document;
};

// The page's records as a PCI file in the output, clipped to the window: the F1 save of the
// screen preview and of the viewer. When the file cannot be written, `onWriteError` shows
// the message and false comes back.
bool save_view_pci(const PreviewContext& ctx, const record::Extents& window, const render::Page& page,
                   const std::function<void()>& onWriteError);

}  // namespace preview
