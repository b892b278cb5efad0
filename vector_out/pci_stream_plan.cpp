#include "vector_out/pci_stream_plan.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/rounding.h"
#include "vector_out/pci_encoding.h"

namespace vector_out {
namespace {

std::string hex(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02Xh", static_cast<unsigned>(value) & 0xFFFu);
  return text;
}

// A bias the stream can use: above the EOM (the framing rule), not the sync character (the
// filler after the header would start messages), room for every command character, and with
// a checksum, one whose checksum characters NOP characters can move into the range the reader
// takes (at least the bias, not the EOM).
bool usable_bias(std::int32_t bias, const state::ProtocolSettings& p) {
  if (bias <= p.eomValue || bias == p.syncValue || bias + kLargestCommandValue > 255) return false;
  if (!p.checksumOn) return true;
  if (bias > 96) return false;
  return !(checksum_needs_care(bias, p) && bias % 32 == 0);
}

}  // namespace

bool checksum_needs_care(std::int32_t bias, const state::ProtocolSettings& p) {
  return p.checksumOn && (bias > 65 || (p.eomValue >= 65 && p.eomValue <= 96));
}

bool address_digits(std::int32_t address, std::int32_t radix, std::int32_t largest, std::int32_t (&digits)[3]) {
  const std::int64_t r = std::max(radix, 1);
  std::int64_t rest = address;
  digits[0] = static_cast<std::int32_t>(std::min<std::int64_t>(rest / (r * r), largest));
  rest -= digits[0] * r * r;
  digits[1] = static_cast<std::int32_t>(std::min<std::int64_t>(rest / r, largest));
  rest -= digits[1] * r;
  digits[2] = static_cast<std::int32_t>(rest);
  return rest >= 0 && rest <= largest;
}

PciStreamPlan plan_pci_stream(const state::ProtocolSettings& p, const state::ControllerState& c) {
  PciStreamPlan plan;
  plan.bias = c.bias;
  if (!usable_bias(c.bias, p)) {
    std::int32_t choice = std::max<std::int32_t>(32, p.eomValue + 1);
    while (choice <= 255 && !usable_bias(choice, p)) ++choice;
    if (choice <= 255) {
      plan.bias = choice;
      plan.warnings.push_back("Bias " + hex(choice) + " used for the PCI output: the plot's bias " + hex(c.bias) +
                              " cannot carry its commands");
    }
  }
  const std::int32_t largest = plan.largest_value();

  plan.radix = std::max(c.radix, 1);
  if (plan.radix - 1 > largest) {
    plan.warnings.push_back("Radix definition left out of the PCI output: radix " + hex(plan.radix) +
                            " does not fit one character");
    plan.radix = kDefaultRadix;
    plan.radixDefinition = false;
  }

  if (c.responseRequestDefined) {
    // Without handshake the bytes between messages are scanned for sync characters; with it
    // the reader skips up to the string, which it then needs.
    const auto request = trim_blanks(c.responseRequest);
    if (p.xonXoffOrDirect && (request.find(static_cast<char>(p.syncValue)) != std::string_view::npos ||
                              request.find(static_cast<char>(p.eomValue)) != std::string_view::npos)) {
      plan.responseRequest = false;
      plan.warnings.push_back("Response request string left out of the PCI output: it holds the sync or EOM character");
    }
    const std::int32_t delay = core::nearest_steps(c.turnaroundDelay * 50.0f);
    if (delay < 0 || delay > largest) {
      plan.turnaroundDelay = false;
      plan.warnings.push_back("Turnaround delay left out of the PCI output: it does not fit one character");
    }
    if (c.responseSuffixLength > largest) {
      plan.suffixLength = false;
      plan.warnings.push_back("Response suffix length left out of the PCI output: it does not fit one character");
    }
  }
  return plan;
}

}  // namespace vector_out
