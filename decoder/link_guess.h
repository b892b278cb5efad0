// Guessing the link settings (sync characters, EOM, checksum, handshake) of a plot file from
// its first bytes, for a run without a configuration file.
//
// Every candidate setting that the byte statistics allow (its sync sequence occurs, and the
// first data message it finds is framed right: bias above the EOM, characters not below the
// bias, within the buffer, checksum correct when on) is tried on the head of the file with the
// real decoder, quietly: memory console, no scratch file, records only counted and digested.
// A candidate scores the bytes it explains: those of the data messages that were read and
// decoded whole (with the device control blocks and request strings among them), and whether
// its decode reached the end of the head without a decoding error. It counts at all only when
// it wrote records and explains a good part of the head from its first message on (a quarter,
// or at least 1 KiB): random bytes hold the odd message that decodes, but not many of them.
// Among equal scores the order of choice is: checksum on, two sync characters, a search
// address as the first record, XON/XOFF or direct mode, then the lower sync value and the
// lower EOM. Candidates with the best score whose records differ from the chosen one's are
// rivals: the guess is not certain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/run_options.h"
#include "state/controller_state.h"
#include "state/transform_settings.h"

namespace decoder {

// Bytes of the plot file the guess looks at.
constexpr std::size_t kGuessHead = 64 * 1024;
// Records one candidate may write before its decode is cut short, and all candidates together:
// once those are spent, each further candidate may write only kGuessRecordFloor.
constexpr std::int64_t kGuessRecordLimit = 1 << 18;
constexpr std::int64_t kGuessRecordBudget = 1 << 22;
constexpr std::int64_t kGuessRecordFloor = 4096;

struct LinkGuess {
  state::ProtocolSettings settings;             // the settings taken
  std::vector<state::ProtocolSettings> rivals;  // decode as well, but give other records
};

// How one candidate decoded the head of the file.
struct LinkTrial {
  state::ProtocolSettings settings;
  std::int64_t explained = 0;  // bytes of whole messages and of what goes with them
  std::int64_t span = 0;       // bytes of the head from the first message on
  bool clean = false;          // no decoding error before the end of the head
  std::int64_t messages = 0;   // data messages read and decoded whole
  std::int64_t records = 0;
  std::int16_t firstCode = 0;
  std::uint64_t digest = 0;    // of the records
};

// The candidates the byte statistics leave, in the order they are tried.
std::vector<state::ProtocolSettings> link_candidates(std::span<const std::uint8_t> head);

// Decodes the head under one setting, with the decoding switches of the run (listing and the
// FAILBUFFER tolerance off), writing at most `recordLimit` records.
LinkTrial try_link(std::span<const std::uint8_t> head, const state::ProtocolSettings& settings, const core::RunOptions& options,
                   const state::TransformSettings& transform, std::int64_t recordLimit = kGuessRecordLimit);

// The guess for a file whose first bytes are `head` (at most kGuessHead of them); nothing
// when no candidate decodes it.
std::optional<LinkGuess> guess_link(std::span<const std::uint8_t> head, const core::RunOptions& options,
                                    const state::TransformSettings& transform);

}  // namespace decoder
