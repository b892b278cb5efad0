// The lines of a page on their way to the bands they reach: the reader of the records hands
// them in, the threads of a worker pool draw them, each band drawn by one thread at a time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <vector>

#include "page_out/band.h"

namespace page_out {

// A pen-down line of the page in raster rows and columns, before any band clips it.
struct Segment {
  std::int32_t row0, column0, row1, column1;
  std::int32_t w;       // dot width
  std::int32_t margin;  // rows a band reaches beyond its own for this width
};

// Draws the lines that reach the band starting at raster row bandStart, each clipped to the
// band's rows widened by the line's margin and to the columns of the page.
void draw_band(Band& band, std::int32_t bandStart, const RasterGeometry& g, std::span<const Segment> lines);

class BandQueues {
 public:
  // Bands in order, the first starting at raster row firstBandStart.
  BandQueues(std::span<Band> bands, std::int32_t firstBandStart, const RasterGeometry& g);

  // Queues the lines for every band they may reach; waits while too many are queued.
  void add(std::span<const Segment> lines);
  // No more lines: what is queued is handed out, and work() returns once it is drawn.
  void finish();
  // A worker thread's loop: draws queued lines until finish() and nothing is left.
  void work();

 private:
  struct Queue {
    std::vector<Segment> filling;                // lines not yet handed out
    std::deque<std::vector<Segment>> waiting;    // handed out, not yet drawn
    bool owned = false;                          // a thread draws or is about to draw this band
  };
  void hand_out(std::size_t band, std::unique_lock<std::mutex>& lock);
  // The band (counted from the first of the group, maybe outside it) that holds a raster row.
  std::int64_t band_of(std::int64_t row) const;

  std::span<Band> bands_;
  std::int32_t firstBandStart_;
  RasterGeometry g_;
  std::int64_t height_;
  double inverseHeight_;
  std::vector<Queue> queues_;

  std::mutex mutex_;
  std::condition_variable work_;   // a band has lines, or the end has come
  std::condition_variable room_;   // lines were drawn
  std::deque<std::size_t> ready_;  // bands with waiting lines and no thread
  std::size_t queued_ = 0;         // lines handed out and not yet drawn
  std::int32_t drawing_ = 0;       // threads drawing now
  bool finished_ = false;
};

}  // namespace page_out
