/*
 * Runs an interactive window over a list of pages. run() opens the first page and hands over to
 * run_pages(), whose loop starts any requested drawing, draws a slice of it, presents the result
 * and then takes the waiting input. Event handlers change view_ or look_ and only ask for a
 * redraw, so the loop alone starts a drawing. A picture grows in back_, is swapped into drawn_
 * when complete, and present() composes shown_ from these with the overlays on top. When the page
 * changes, leave_page() has to come before open_page(), because it writes the picture of the page
 * still current.
 */
#include "preview/view_session.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/rounding.h"
#include "core/run_options.h"
#include "platform/keyboard.h"
#include "preview/view_text.h"

namespace preview {
namespace {

using platform::ViewEvent;

constexpr int kMargin = 16;
constexpr double kWheelStep = 1.25;
constexpr double kKeyStep = 1.5;
constexpr int kSliceMs = 40;    // drawing between two looks at the input
constexpr int kIdleWaitMs = 250;
constexpr std::int64_t kMessageMs = 4000;  // a message stays on the status line so long
constexpr int kHome = platform::kExtendedBase + 71, kUp = platform::kExtendedBase + 72,
              kPageUp = platform::kExtendedBase + 73, kLeft = platform::kExtendedBase + 75,
              kRight = platform::kExtendedBase + 77, kDown = platform::kExtendedBase + 80,
              kPageDown = platform::kExtendedBase + 81;

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The steady clock never jumps back, so slice deadlines and message times cannot be upset by a
// change of the system time.
std::int64_t clock_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Pen widths: a /WIDTH= digit is tenths of a millimetre.
std::array<double, kViewPens> width_steps(const core::RunOptions& o) {
  std::array<double, kViewPens> out{};
  // Without /WIDTH= every pen keeps the width 0.
  if (!o.widthGiven) return out;
  // A dot width of 5 at 1016 steps per inch gives 5 * 0.1 / 25.4 * 1016 = 20 steps.
  for (int pen = 0; pen < kViewPens; ++pen)
    out[static_cast<std::size_t>(pen)] = core::dot_width(o, pen) * 0.1 / 25.4 * o.stepsPerInch;
  return out;
}

}  // namespace

ViewSession::ViewSession(const PreviewContext& ctx, platform::ViewScreen& screen, std::vector<render::Page> pages)
    : ctx_(ctx), screen_(screen), pages_(std::move(pages)) {
  // The look is set up once for the session; open_page leaves it alone, so hidden pens and the
  // chosen ground carry over from page to page.
  look_.widthSteps = width_steps(ctx.options);
}

PlotBox ViewSession::page_box() const {
  const auto& w = page_.window;
  return {static_cast<double>(w.xmin), static_cast<double>(w.ymin), static_cast<double>(w.xmax),
          static_cast<double>(w.ymax)};
}

int ViewSession::text_scale() const {
  return preview::text_scale(screen_.width(), screen_.height(), screen_.dots_per_inch());
}

// Worked out afresh at each call, since the window can change its size and the rows of the status
// line follow the text scale.
ViewArea ViewSession::area() const {
  return {screen_.width(), screen_.height(), kMargin, status_rows(text_scale())};
}

void ViewSession::tell(std::string message) {
  message_ = std::move(message);
  // Counts from the time of the event being handled, so in a script a message expires in scripted
  // time.
  messageUntilMs_ = nowMs_ + kMessageMs;
}

void ViewSession::fit_view() {
  view_ = fit(page_box(), area());
  fitted_ = true;
  redraw();
}

void ViewSession::finish_drawing() {
  // The callback never asks for a stop, so the rest is drawn in one go.
  if (!drawing_.done() && drawing_.draw([] { return false; })) completed();
}

void ViewSession::completed() {
  // The swap avoids copying a whole picture. back_ then holds the older canvas, perhaps of an
  // earlier window size, which run_pages resizes before the next start.
  std::swap(drawn_, back_);
  drawnView_ = backView_;
  drawnLook_ = look_;
  haveDrawn_ = true;
  drawing_ = {};
}

void ViewSession::open_page(std::size_t index) {
  // Keeps the picture of the page before from standing in for the new one.
  haveDrawn_ = false;
  current_ = index;
  page_ = {};  // the page shown before goes first: only one page is kept in memory
  page_ = load_page(ctx_.options, pages_[index]);
  // Needs page_ loaded, as the fit reads its window; it also asks for the redraw that starts the
  // drawing on the new page.
  fit_view();
}

std::string ViewSession::title() const {
  const std::string name = std::filesystem::path(ctx_.options.inputFilePath).filename().string();
  return name + " - page " + std::to_string(current_ + 1) + " of " + std::to_string(pages_.size()) + " - zoom " +
         fixed(zoom_factor(view_, page_box(), area()), 2) + "x";
}

void ViewSession::present() {
  // After a change of pens or ground the last picture would show the old look, so the unfinished
  // one is shown instead, as it is for the first picture of a page.
  if (!drawing_.done() && haveDrawn_ && drawnLook_ == look_) {
    // Until the new picture is complete, the last one stands in, moved and scaled to the view.
    if (shown_.width() != back_.width() || shown_.height() != back_.height()) shown_.resize(back_.width(), back_.height());
    stand_in(shown_, drawn_, drawnView_, view_, ground_colour(look_.dark));
  } else {
    shown_ = drawing_.done() ? drawn_ : back_;
  }
  // Band, legend, key list and status line go onto shown_ only, which is made anew each time.
  // Nothing has to be erased, and drawn_ stays the bare page that save_png writes.
  if (drag_ == Drag::Band)
    shown_.frame(dragX_, dragY_, mouseX_, mouseY_, look_.dark ? 0xFFFFFF : 0x000000, true);
  const int scale = text_scale();
  if (legendShown_) draw_legend(shown_, page_, look_, scale);
  if (keysShown_) draw_key_help(shown_, look_.dark, scale);
  StatusText status;
  const ViewArea a = area();
  // The pointer starts at -1, so no position is given before the first mouse event, nor over the
  // status line.
  if (mouseX_ >= 0 && mouseY_ >= 0 && mouseX_ < a.width && mouseY_ < a.height - a.status) {
    // The half pixel takes the centre of the pixel: column 10 with left 100 and scale 2 gives 100
    // + 10.5 / 2 = 105.25, step 105.
    const std::int32_t x = core::nearest_steps(view_.x(mouseX_ + 0.5));
    const std::int32_t y = core::nearest_steps(view_.y(mouseY_ + 0.5));
    status.position = position_text(x, y, ctx_.options.stepsPerInch);
  }
  if (nowMs_ >= messageUntilMs_) message_.clear();
  status.message = message_;
  status.zoom = "page " + std::to_string(current_ + 1) + "/" + std::to_string(pages_.size()) + "  " +
                fixed(zoom_factor(view_, page_box(), a), 2) + "x";
  draw_status(shown_, status, look_.dark, scale);
  screen_.set_title(title());
  screen_.present(shown_.picture());
}

void ViewSession::run() {
  // With no pages there is no entry for current_ to name, so nothing is opened.
  if (pages_.empty()) return;
  open_page(0);
  run_pages();
  leave_page();
}

void ViewSession::run_pages() {
  for (;;) {
    if (drawPending_) {
      // Several requests between two rounds become one start, and a drawing under way begins again
      // with the newest view.
      drawPending_ = false;
      if (back_.width() != screen_.width() || back_.height() != screen_.height())
        back_.resize(screen_.width(), screen_.height());
      // view_ can move on while the slices are drawn; stand_in later needs the view this picture
      // was really drawn with.
      backView_ = view_;
      drawing_.start(page_, view_, look_, back_);
    }
    if (!drawing_.done()) {
      if (screen_.scripted()) {
        finish_drawing();
      } else {
        const std::int64_t until = clock_ms() + kSliceMs;
        if (drawing_.draw([&] { return clock_ms() >= until; })) completed();
      }
      present();
    }
    ViewEvent e;
    bool any = false;
    // While a drawing is unfinished the input is only looked at, so the next slice follows at
    // once.
    const int wait = drawing_.done() ? kIdleWaitMs : 0;
    // Only the first call may wait; the rest empty the queue.
    while (screen_.next_event(e, any ? 0 : wait)) {
      any = true;
      if (!handle(e)) return;
      if (screen_.scripted()) break;  // every scripted event sees the picture complete
    }
    // Lets messages expire without input; in a script time moves only with the events.
    if (!screen_.scripted()) nowMs_ = clock_ms();
    // An old message goes from the status line even when nothing happens.
    const bool expired = !message_.empty() && nowMs_ >= messageUntilMs_;
    // With a redraw pending the next round presents anyway, after its first slice.
    if ((any || expired) && !drawPending_) present();
  }
}

bool ViewSession::handle(const ViewEvent& e) {
  nowMs_ = e.timeMs >= 0 ? e.timeMs : clock_ms();
  const ViewTransform before = view_;
  const bool going = handle_event(e);
  // Zooming or panning back to exactly the fitted view makes the page fitted again. Resize is left
  // out because it acts on fitted_ itself. The box is read again, as the event may have opened
  // another page.
  if (e.kind != ViewEvent::Kind::Resize && !(view_ == before)) fitted_ = view_ == fit(page_box(), area());
  return going;
}

bool ViewSession::handle_event(const ViewEvent& e) {
  const PlotBox page = page_box();
  switch (e.kind) {
    case ViewEvent::Kind::Close: return false;
    case ViewEvent::Kind::Key: return handle_key(e.key);
    case ViewEvent::Kind::Resize: {
      if (fitted_) view_ = fit(page, area());  // a fitted page stays fitted
      else keep_on_page(view_, page, area());
      redraw();
      return true;
    }
    case ViewEvent::Kind::Motion: {
      if (drag_ == Drag::Pan) {
        // mouseX_ and mouseY_ still hold the previous position, so they are updated only after the
        // pan: from 100 to 110 moves the picture by 10.
        pan(view_, e.x - mouseX_, e.y - mouseY_, page, area());
        redraw();
      }
      mouseX_ = e.x;
      mouseY_ = e.y;
      return true;
    }
    case ViewEvent::Kind::Wheel:
      mouseX_ = e.x;
      mouseY_ = e.y;
      // As a power, a notch back undoes a notch forward: 1.25 for 1, 0.8 for -1, 1.5625 for 2.
      zoom_about(view_, std::pow(kWheelStep, e.wheel), e.x + 0.5, e.y + 0.5, page, area());
      redraw();
      return true;
    case ViewEvent::Kind::Press:
      mouseX_ = e.x;
      mouseY_ = e.y;
      // A second button during a drag must not move the anchor or change the kind of drag.
      if (drag_ != Drag::None) return true;
      dragX_ = e.x;
      dragY_ = e.y;
      dragButton_ = e.button;
      if (e.button == platform::kRightButton || (e.button == platform::kLeftButton && e.shift)) drag_ = Drag::Band;
      else if (e.button == platform::kLeftButton) drag_ = Drag::Pan;
      return true;
    case ViewEvent::Kind::Release:
      mouseX_ = e.x;
      mouseY_ = e.y;
      // Only the button that began the drag ends it.
      if (e.button != dragButton_) return true;
      // Both sides need 4 pixels, so a click or a slip of the hand does not zoom.
      if (drag_ == Drag::Band && std::abs(e.x - dragX_) >= 4 && std::abs(e.y - dragY_) >= 4) {
        zoom_to(view_, dragX_, dragY_, e.x, e.y, page, area());
        redraw();
      }
      drag_ = Drag::None;
      dragButton_ = 0;
      return true;
    case ViewEvent::Kind::Capture: {
      finish_drawing();
      present();
      // Unlike save_png, this writes the picture with its overlays. Another ending writes nothing,
      // but the drawing is still finished and presented.
      if (e.name.ends_with(".png") && !write_png(e.name, shown_))
        std::fprintf(stderr, "TAVO_EVENTS: cannot write %s\n", e.name.c_str());
      return true;
    }
  }
  return true;
}

// Returns false to end the viewer. Cases that break go on to the redraw at the end; those that
// return need none or have asked for it themselves.
bool ViewSession::handle_key(int key) {
  const PlotBox page = page_box();
  const ViewArea a = area();
  const double middleX = a.width / 2.0, middleY = (a.height - a.status) / 2.0;
  // In a window of 1280 x 960 an arrow key moves by 960 / 8 = 120 pixels.
  const double step = std::min(a.width, a.height) / 8.0;
  switch (key) {
    case platform::kEscape:
      if (!keysShown_) return false;
      keysShown_ = false;  // Esc first takes the key list away
      return true;
    case 'q':
    case 'Q': return false;
    case 'l':
    case 'L': legendShown_ = !legendShown_; return true;
    case '?':
    case 'h':
    case 'H': keysShown_ = !keysShown_; return true;
    case '+':
    case '=': zoom_about(view_, kKeyStep, middleX, middleY, page, a); break;
    case '-': zoom_about(view_, 1 / kKeyStep, middleX, middleY, page, a); break;
    // pan moves the picture, so the view goes left when the picture goes right.
    case kLeft: pan(view_, step, 0, page, a); break;
    case kRight: pan(view_, -step, 0, page, a); break;
    case kUp: pan(view_, 0, step, page, a); break;
    case kDown: pan(view_, 0, -step, page, a); break;
    case '0':
    case kHome: fit_view(); return true;
    case kPageUp:
    case 'p':
    case 'P':
      if (current_ == 0) return true;
      leave_page();
      open_page(current_ - 1);
      return true;
    case kPageDown:
    case 'n':
    case 'N':
      if (current_ + 1 >= pages_.size()) return true;
      leave_page();
      open_page(current_ + 1);
      return true;
    case 'b':
    case 'B': look_.dark = !look_.dark; break;
    case 's':
    case 'S': save_png(); return true;
    case platform::kF1: save_pci(); return true;
    default:
      // The digit is the index of the pen; pen 0 has no key.
      if (key >= '1' && key <= '8') {
        auto& shown = look_.shown[static_cast<std::size_t>(key - '0')];
        shown = !shown;
        break;
      }
      return true;
  }
  redraw();
  return true;
}

}  // namespace preview
