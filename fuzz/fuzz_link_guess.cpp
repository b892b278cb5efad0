// libFuzzer target over the link guess: the input is the head of a plot file. Every input must
// give a guess or none, with settings in their ranges and rivals other than the choice.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "decoder/link_guess.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto head = std::span(data, size);
  if (head.size() > decoder::kGuessHead) head = head.first(decoder::kGuessHead);
  const auto guess = decoder::guess_link(head, core::RunOptions{}, state::TransformSettings{});
  if (!guess) return 0;
  const auto in_range = [](const state::ProtocolSettings& s) {
    return (s.syncCount == 1 || s.syncCount == 2) && s.syncValue <= 127 && s.eomValue <= 31;
  };
  if (!in_range(guess->settings)) std::abort();
  for (const auto& rival : guess->rivals) {
    if (!in_range(rival)) std::abort();
    const auto& s = guess->settings;
    if (rival.syncCount == s.syncCount && rival.syncValue == s.syncValue && rival.eomValue == s.eomValue &&
        rival.checksumOn == s.checksumOn && rival.xonXoffOrDirect == s.xonXoffOrDirect) {
      std::abort();
    }
  }
  return 0;
}
