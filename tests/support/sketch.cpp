/*
 * Keeps the current position and pen state so that absolute points can be sent as relative deltas,
 * with pen commands only on a change.
 */
#include "tests/support/sketch.h"

namespace support {

void Sketch::add(const Message& m) {
  // A group is never split: with 118 characters held and a limit of 120, a group of 4 opens a new
  // message.
  if (messages_.empty() || messages_.back().values().size() + m.values().size() > static_cast<std::size_t>(max_)) {
    messages_.emplace_back(m.radix());
  }
  for (int v : m.values()) messages_.back().value(v);
}

Sketch& Sketch::command(const Message& m) {
  add(m);
  return *this;
}

Sketch& Sketch::pen(int p) {
  Message m;
  add(m.pen_select(p));
  // The next line_to() has to lower the pen again after a pen change.
  down_ = false;
  return *this;
}

Sketch& Sketch::move_to(long long x, long long y) {
  Message m;
  if (down_) m.pen_up();
  down_ = false;
  if (x != x_ || y != y_) m.delta(x - x_, y - y_);
  add(m);
  x_ = x;
  y_ = y;
  return *this;
}

Sketch& Sketch::line_to(long long x, long long y) {
  Message m;
  if (!down_) m.pen_down();
  down_ = true;
  m.delta(x - x_, y - y_);
  add(m);
  x_ = x;
  y_ = y;
  return *this;
}

Sketch& Sketch::polyline(const std::vector<std::pair<long long, long long>>& points) {
  // No points send nothing; a single point only moves the pen.
  if (points.empty()) return *this;
  move_to(points.front().first, points.front().second);
  for (std::size_t i = 1; i < points.size(); ++i) line_to(points[i].first, points[i].second);
  return *this;
}

const std::vector<Message>& Sketch::messages() { return messages_; }

}  // namespace support
