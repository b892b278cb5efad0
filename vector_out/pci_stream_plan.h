// What a PCI stream written from this run can carry so that every character reads back as
// the value meant: a bias that leaves room for every command character and that the framing
// cannot mistake, a radix whose definition and digits fit one character, and the controller
// settings that fit. A setting that cannot be written faithfully is left out; each such case
// gives one warning line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/controller_state.h"

namespace vector_out {

// The largest command character value the writer sends (the last delta character).
inline constexpr std::int32_t kLargestCommandValue = 63;
// The radix of a stream without a radix definition.
inline constexpr std::int32_t kDefaultRadix = 64;

struct PciStreamPlan {
  std::int32_t bias = 32;
  std::int32_t radix = kDefaultRadix;
  bool radixDefinition = true;  // false: the stream keeps the default radix
  bool responseRequest = true;  // the response request string and its raw copies
  bool turnaroundDelay = true;
  bool suffixLength = true;
  std::vector<std::string> warnings;

  // The largest value one character carries.
  std::int32_t largest_value() const { return 255 - bias; }
};

// The plan for the link settings and the controller state the input pass left.
PciStreamPlan plan_pci_stream(const state::ProtocolSettings& protocol, const state::ControllerState& controller);

// True when a checksum character may fall below the bias or on the EOM (65 to 96 are its
// values): the writer then keeps room in every message for NOP characters that move it.
bool checksum_needs_care(std::int32_t bias, const state::ProtocolSettings& protocol);

// The three digits of a search address in the radix, each at most `largest`, leading digits
// taking what the lower ones cannot; false when the address has no such digits.
bool address_digits(std::int32_t address, std::int32_t radix, std::int32_t largest, std::int32_t (&digits)[3]);

}  // namespace vector_out
