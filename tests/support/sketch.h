// Drawing by absolute points on top of the plot file builder: pen moves become pen up/down
// commands and deltas, packed into data messages that fit the controller's buffer.
#pragma once

#include <vector>

#include "tests/support/pci_builder.h"

namespace support {

class Sketch {
 public:
  explicit Sketch(int maxCharacters = 120) : max_(maxCharacters) {}

  Sketch& command(const Message& m);  // any commands, kept in one message
  Sketch& pen(int p);
  Sketch& move_to(long long x, long long y);
  Sketch& line_to(long long x, long long y);
  Sketch& polyline(const std::vector<std::pair<long long, long long>>& points);

  // The plot as data messages of at most maxCharacters characters each.
  const std::vector<Message>& messages();

 private:
  void add(const Message& m);
  int max_;
  long long x_ = 0, y_ = 0;
  bool down_ = false;
  std::vector<Message> messages_;
};

}  // namespace support
