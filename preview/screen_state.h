// What the screen device sets up for the preview and the preview reads: geometry, the colour
// map, the mouse and the navigation state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/graphics.h"
#include "preview/preview_context.h"

namespace preview {

constexpr int kZoomLevels = 20;

// A part of the plot in plotter steps.
struct ViewWindow {
  std::int32_t xmin = 0;
  std::int32_t ymin = 0;
  std::int32_t xmax = 0;
  std::int32_t ymax = 0;
  bool operator==(const ViewWindow&) const = default;
};

struct ScreenState {
  std::int32_t lastColumn = 639;
  std::int32_t lastRow = 479;
  std::int32_t textRows = 30;
  bool mousePresent = false;
  std::array<std::int32_t, 11> colourMap{0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 15};

  // The graphics screen while the screen device has it.
  std::unique_ptr<platform::GraphicsScreen> device;

  // Navigation of the page shown: the view, the zoom stack (entry 0 is level 1, the page view)
  // and the level 1 to 20.
  ViewWindow view;
  std::array<ViewWindow, kZoomLevels> zoomStack{};
  std::int32_t zoomLevel = 1;
  float scale = 0.0f;    // pixels per plotter step
  bool closeUp = false;  // the view is narrower or lower than the screen in steps

  // Saved views of the run: SCREEN.001 onwards.
  std::int32_t shots = 0;

  // Pixels under the message line (rows 464 to 479) and under the rubber band.
  std::array<std::uint16_t, 640 * 16> messageLine{};
  std::array<std::uint16_t, 640> bandTop{};
  std::array<std::uint16_t, 640> bandBottom{};
  std::array<std::uint16_t, 480> bandLeft{};
  std::array<std::uint16_t, 480> bandRight{};
};

// What the preview routines read and write: the device's context and the screen.
struct ScreenContext : PreviewContext {
  explicit ScreenContext(const render::DeviceRequest& request) : PreviewContext(request) {}
  ScreenState screen;
};

}  // namespace preview
