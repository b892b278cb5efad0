// Strokes drawn on all cores: the picture's rows are cut into stripes, dealt out to the
// threads in turn, and every thread draws every stroke into its own stripes, in the order the
// strokes were given. The producer hands strokes over in chunks; only a few chunks are held at
// once (the producer waits for the slowest thread when they are all in use), so memory is the
// picture plus a bounded amount however long the plot. The pixels come out the same on any
// number of threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "paint/pixels.h"
#include "paint/stroke.h"

namespace paint {

constexpr int kStripeRows = 32;
constexpr std::size_t kChunkStrokes = 8192;
constexpr std::size_t kChunksHeld = 32;

// The threads for drawing when none are asked for: one a core.
int all_cores();

class BandPainter {
 public:
  // Draws on `pixels` (which must outlive the painter) with `threads` threads, all cores when
  // 0; one thread draws in the caller's thread at once.
  explicit BandPainter(const Pixels& pixels, int threads = 0);
  BandPainter(const BandPainter&) = delete;
  BandPainter& operator=(const BandPainter&) = delete;
  ~BandPainter();

  // The width (pixels) and colour of the strokes that follow.
  void pen(double lineWidth, Rgb rgb) {
    width_ = lineWidth;
    rgb_ = rgb;
  }
  // One segment in pixel coordinates, drawn with the pen.
  void line(double x0, double y0, double x1, double y1) {
    if (const auto s = make_stroke(x0, y0, x1, y1, width_, rgb_, pixels_.width, pixels_.height)) add(*s);
  }
  // A polyline: where the next line_to starts, and a line from there with the pen.
  void move_to(double x, double y) {
    atX_ = x;
    atY_ = y;
  }
  void line_to(double x, double y) {
    line(atX_, atY_, x, y);
    move_to(x, y);
  }
  void add(const Stroke& s);
  // Waits until every stroke given so far is in the picture. Drawing may go on afterwards.
  void finish();
  int threads() const { return threads_; }

 private:
  struct Chunk {
    std::vector<Stroke> strokes;
    int pending = 0;  // threads that have still to draw it
  };
  void hand_over();
  // Ends the threads (after the last chunk they were given).
  void close();
  void work(int thread);
  // The stroke into the stripes of `thread` of `threads`.
  void draw_own(const Stroke& s, int thread) const;

  Pixels pixels_;
  int threads_ = 1;
  double width_ = 1;
  Rgb rgb_ = 0;
  double atX_ = 0, atY_ = 0;
  std::vector<Stroke> filling_;
  std::mutex mutex_;
  std::condition_variable work_;   // a chunk was handed over, or the painter closes
  std::condition_variable space_;  // a chunk was drawn by every thread
  std::vector<Chunk> chunks_;      // a ring of kChunksHeld
  std::uint64_t handed_ = 0;       // chunks handed over so far
  bool closing_ = false;
  std::vector<std::jthread> workers_;
};

}  // namespace paint
