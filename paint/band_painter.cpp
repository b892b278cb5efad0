#include "paint/band_painter.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace paint {

int all_cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

BandPainter::BandPainter(const Pixels& pixels, int threads) : pixels_(pixels) {
  const int stripes = std::max(1, (pixels.height + kStripeRows - 1) / kStripeRows);
  threads_ = std::clamp(threads <= 0 ? all_cores() : threads, 1, stripes);
  if (threads_ == 1) return;
  chunks_.resize(kChunksHeld);
  filling_.reserve(kChunkStrokes);
  workers_.reserve(static_cast<std::size_t>(threads_));
  try {
    for (int t = 0; t < threads_; ++t) workers_.emplace_back([this, t] { work(t); });
  } catch (const std::system_error&) {
    // No more threads to be had: those started end, and the caller's thread draws alone.
    close();
    threads_ = 1;
  }
}

void BandPainter::close() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  work_.notify_all();
  workers_.clear();  // joins
}

BandPainter::~BandPainter() {
  if (workers_.empty()) return;
  finish();
  close();
}

void BandPainter::add(const Stroke& s) {
  if (threads_ == 1) {
    draw_stroke(pixels_, s, 0, pixels_.height);
    return;
  }
  filling_.push_back(s);
  if (filling_.size() >= kChunkStrokes) hand_over();
}

void BandPainter::hand_over() {
  if (filling_.empty()) return;
  {
    std::unique_lock lock(mutex_);
    Chunk& c = chunks_[handed_ % kChunksHeld];
    space_.wait(lock, [&] { return c.pending == 0; });
    c.strokes.swap(filling_);
    c.pending = threads_;
    ++handed_;
  }
  work_.notify_all();
  filling_.clear();
}

void BandPainter::finish() {
  if (workers_.empty()) return;
  hand_over();
  std::unique_lock lock(mutex_);
  space_.wait(lock, [&] { return std::all_of(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.pending == 0; }); });
}

void BandPainter::work(int thread) {
  std::uint64_t next = 0;
  for (;;) {
    Chunk* c = nullptr;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return next < handed_ || closing_; });
      if (next >= handed_) return;
      c = &chunks_[next % kChunksHeld];
    }
    // The chunk is not touched by the producer until every thread has drawn it.
    for (const Stroke& s : c->strokes) draw_own(s, thread);
    ++next;
    bool last = false;
    {
      std::lock_guard lock(mutex_);
      last = --c->pending == 0;
    }
    if (last) space_.notify_all();
  }
}

void BandPainter::draw_own(const Stroke& s, int thread) const {
  const int stripes = (pixels_.height + kStripeRows - 1) / kStripeRows;
  // The stripe of a row given as a float, held to the picture (NaN gives the first).
  const auto stripe_of = [&](float y) {
    if (!(y > 0)) return 0;
    return y >= static_cast<float>(pixels_.height) ? stripes - 1 : static_cast<int>(y) / kStripeRows;
  };
  const int first = stripe_of(std::min(s.y0, s.y1) - s.reach);
  const int last = stripe_of(std::max(s.y0, s.y1) + s.reach);
  // The first of this thread's stripes at or after `first`.
  int stripe = first + ((thread - first % threads_) + threads_) % threads_;
  for (; stripe <= last; stripe += threads_)
    draw_stroke(pixels_, s, stripe * kStripeRows, (stripe + 1) * kStripeRows);
}

}  // namespace paint
