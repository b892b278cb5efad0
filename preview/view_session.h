// The viewer at work on its pages: one event at a time from the screen, the page in the
// window redrawn in slices between events, the status line, the legend and the saved views.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/view_window.h"
#include "preview/preview_context.h"
#include "preview/view_draw.h"
#include "render/plot_device.h"

namespace preview {

class ViewSession {
 public:
  ViewSession(const PreviewContext& ctx, platform::ViewScreen& screen, std::vector<render::Page> pages);
  // Until Esc, q, or the window is closed.
  void run();

  // What tests look at.
  const ViewTransform& view() const { return view_; }
  const ViewLook& look() const { return look_; }
  std::size_t page_index() const { return current_; }
  const Canvas& shown() const { return shown_; }
  bool legend_shown() const { return legendShown_; }
  bool keys_shown() const { return keysShown_; }
  std::string title() const;

 private:
  enum class Drag { None, Pan, Band };

  // One event; false when the viewer ends.
  bool handle(const platform::ViewEvent& e);
  bool handle_event(const platform::ViewEvent& e);
  bool handle_key(int key);
  void run_pages();
  void open_page(std::size_t index);
  // With a capture folder, the page goes there as it is left.
  void leave_page();
  void fit_view();
  void redraw() { drawPending_ = true; }
  void present();
  // A message on the status line, for kMessageMs.
  void tell(std::string message);
  int text_scale() const;
  void save_png();
  void save_pci();
  PlotBox page_box() const;
  ViewArea area() const;

  const PreviewContext& ctx_;
  platform::ViewScreen& screen_;
  std::vector<render::Page> pages_;
  std::size_t current_ = 0;
  ViewPage page_;
  ViewTransform view_;
  ViewLook look_;
  void finish_drawing();
  void completed();

  Canvas drawn_;  // the last complete picture of the page alone
  ViewTransform drawnView_;
  ViewLook drawnLook_;
  bool haveDrawn_ = false;
  Canvas back_;  // the picture being drawn
  ViewTransform backView_;
  Canvas shown_;  // the page with the status line, the legend and the band over it
  PageDrawing drawing_;
  bool drawPending_ = true;
  bool fitted_ = true;  // the whole page is shown as fit() shows it
  int mouseX_ = -1, mouseY_ = -1;
  Drag drag_ = Drag::None;
  int dragX_ = 0, dragY_ = 0, dragButton_ = 0;
  std::string message_;
  std::int64_t messageUntilMs_ = 0;
  std::int64_t nowMs_ = 0;  // the time of the event last handled (scripted time in a script)
  bool legendShown_ = true;
  bool keysShown_ = false;
  int pciShots_ = 0;
};

}  // namespace preview
