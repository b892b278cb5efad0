/*
 * Sorts a page's lines into per-band queues and lets several threads draw different bands at the
 * same time. The producer collects lines in a band's filling list without the lock and hands full
 * batches over under the mutex; workers take one batch at a time and draw it unlocked. A band is
 * owned from its first waiting batch until its queue is empty, so one worker at a time touches its
 * buffer and its lines are drawn in the order added. Calls to add must come from one thread, with
 * finish after the last of them, and workers must be running once the queue limit is reached, or
 * add waits forever.
 */
#include "page_out/band_queues.h"

#include <algorithm>

#include "core/rounding.h"
#include "page_out/page_replay.h"

namespace page_out {

namespace {

// Lines handed to a band at once, and lines handed out but not yet drawn at most.
constexpr std::size_t kBatch = 2048;
constexpr std::size_t kMaxQueued = 1u << 17;

}  // namespace

void draw_band(Band& band, std::int32_t bandStart, const RasterGeometry& g, std::span<const Segment> lines) {
  for (const auto& s : lines) {
    // For a band at row 100 with 50 rows and a margin of 4, lines touching rows 96 to 154 are
    // kept, so wide dots centred outside still spill in.
    const std::int32_t top = core::saturate_steps(static_cast<std::int64_t>(bandStart) - s.margin);
    const std::int32_t bottom = core::saturate_steps(static_cast<std::int64_t>(bandStart) + g.bandHeight + s.margin);
    if ((s.row0 < top && s.row1 < top) || (s.row0 > bottom && s.row1 > bottom)) continue;
    std::int32_t r0 = s.row0, c0 = s.column0, r1 = s.row1, c1 = s.column1;
    // Most lines lie inside the band and the page's columns: the clipper leaves those alone.
    const bool inside = s.row0 >= top && s.row1 >= top && s.row0 <= bottom && s.row1 <= bottom && c0 >= 0 && c1 >= 0 &&
                        c0 <= g.columnLimit && c1 <= g.columnLimit;
    if (inside) {
      band.RLINE(s.w, c1, r1, c0, r0, bandStart, g.rowBytes);
    } else if (clip_segment(top, 0, bottom, g.columnLimit, r0, c0, r1, c1)) band.RLINE(s.w, c1, r1, c0, r0, bandStart, g.rowBytes);
  }
}

BandQueues::BandQueues(std::span<Band> bands, std::int32_t firstBandStart, const RasterGeometry& g)
    : bands_(bands), firstBandStart_(firstBandStart), g_(g), height_(std::max(g.bandHeight, 1)),
      inverseHeight_(1.0 / static_cast<double>(height_)), queues_(bands.size()) {}

std::int64_t BandQueues::band_of(std::int64_t row) const {
  const std::int64_t d = row - firstBandStart_;
  // The product with the inverse is only an estimate; the loops correct rounding and turn
  // truncation into floor. With height 100, d = -1 estimates 0 and ends as -1.
  auto b = static_cast<std::int64_t>(static_cast<double>(d) * inverseHeight_);
  while (b * height_ > d) --b;
  while ((b + 1) * height_ <= d) ++b;
  return b;
}

void BandQueues::add(std::span<const Segment> lines) {
  const auto last = static_cast<std::int64_t>(bands_.size()) - 1;
  std::unique_lock lock(mutex_, std::defer_lock);
  for (const auto& s : lines) {
    // The bands whose widened rows the line may reach; draw_band decides exactly.
    const std::int64_t low = std::min(s.row0, s.row1), high = std::max(s.row0, s.row1);
    // One band earlier, because draw_band counts its bottom row in: with height 100, margin 4 and
    // a first start of 0, a line at row 204 gives band 2, yet band 1 still accepts row 204.
    const std::int64_t from = std::max<std::int64_t>(band_of(low - s.margin) - 1, 0);
    const std::int64_t to = std::min<std::int64_t>(band_of(high + s.margin), last);
    for (std::int64_t b = from; b <= to; ++b) {
      auto& q = queues_[static_cast<std::size_t>(b)];
      q.filling.push_back(s);
      if (q.filling.size() >= kBatch) {
        lock.lock();
        // Tested before the batch is added, so the count can pass the limit by less than one
        // batch.
        room_.wait(lock, [&] { return queued_ < kMaxQueued; });
        hand_out(static_cast<std::size_t>(b), lock);
        lock.unlock();
      }
    }
  }
}

// The caller must hold the mutex; the unused parameter stands for that.
void BandQueues::hand_out(std::size_t band, std::unique_lock<std::mutex>& /*lock*/) {
  auto& q = queues_[band];
  if (q.filling.empty()) return;
  queued_ += q.filling.size();
  q.waiting.push_back(std::move(q.filling));
  q.filling = {};
  q.filling.reserve(kBatch);
  // An owned band is already in ready_ or being drawn; listing it again would let two workers draw
  // into one buffer.
  if (!q.owned) {
    q.owned = true;
    ready_.push_back(band);
    work_.notify_one();
  }
}

void BandQueues::finish() {
  std::unique_lock lock(mutex_);
  if (finished_) return;
  // Hands out the partly filled batches too, without waiting for room.
  for (std::size_t b = 0; b < queues_.size(); ++b) hand_out(b, lock);
  finished_ = true;
  work_.notify_all();
}

void BandQueues::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return !ready_.empty() || (finished_ && drawing_ == 0); });
    if (ready_.empty()) {
      // Finished, nothing waiting and nobody drawing who could queue more: done.
      work_.notify_all();
      return;
    }
    const std::size_t band = ready_.front();
    ready_.pop_front();
    auto& q = queues_[band];
    auto lines = std::move(q.waiting.front());
    q.waiting.pop_front();
    // Counted before unlocking, so that no other worker takes an empty ready_ for the end while
    // this band may still be queued again.
    ++drawing_;
    lock.unlock();
    const std::int64_t start = firstBandStart_ + static_cast<std::int64_t>(band) * g_.bandHeight;
    draw_band(bands_[band], static_cast<std::int32_t>(start), g_, lines);
    lock.lock();
    --drawing_;
    queued_ -= lines.size();
    if (q.waiting.empty()) {
      q.owned = false;
    } else {
      // Still owned, the band goes to the back so that other bands get their turn.
      ready_.push_back(band);
    }
    room_.notify_one();
    if (finished_ && ready_.empty() && drawing_ == 0) work_.notify_all();
  }
}

}  // namespace page_out
