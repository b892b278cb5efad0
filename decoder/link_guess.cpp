#include "decoder/link_guess.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

#include "core/fatal_stop.h"
#include "decoder/input_pass.h"
#include "state/run_context.h"

namespace decoder {
namespace {

constexpr int kSyncValues = 128;
constexpr int kEomValues = 32;
constexpr std::int32_t kFirstBufferSize = 128;  // the buffer size before any escape sequence
constexpr std::string_view kBlockStart = "&&&&CALCOMP DEVICE CONTROL";
constexpr std::string_view kBlockEnd = "^^^^END OF FILE";

// A candidate needs at least this many whole messages when its decode stops with an error.
constexpr std::int64_t kMessagesBeforeError = 16;
// What a candidate must explain at least: this many bytes, or this part of the head from its
// first message on.
constexpr std::int64_t kEnoughExplained = 1024;
constexpr std::int64_t kExplainedShare = 4;

bool window_ends_with(const std::array<std::uint8_t, kBlockStart.size()>& window, std::string_view text) {
  return std::equal(text.rbegin(), text.rend(), window.rbegin(),
                    [](char t, std::uint8_t b) { return static_cast<std::uint8_t>(t) == b; });
}

void push(std::array<std::uint8_t, kBlockStart.size()>& window, std::uint8_t byte) {
  std::copy(window.begin() + 1, window.end(), window.begin());
  window.back() = byte;
}

// Offset of the bias character of the first data message the scanner finds with this sync
// sequence, following its rules for lone sync bytes and device control blocks.
std::optional<std::size_t> first_message(std::span<const std::uint8_t> head, bool twoSyncs, std::uint8_t sync) {
  std::array<std::uint8_t, kBlockStart.size()> window;
  window.fill(' ');
  std::size_t i = 0;
  while (i < head.size()) {
    const std::uint8_t byte = head[i++];
    if (byte == sync) {
      if (!twoSyncs) return i;
      if (i == head.size()) return std::nullopt;
      if (head[i++] == sync) return i;
      continue;
    }
    push(window, byte);
    if (byte == 'L' && window_ends_with(window, kBlockStart)) {
      do {
        if (i == head.size()) return std::nullopt;
        push(window, head[i++]);
      } while (!window_ends_with(window, kBlockEnd));
    }
  }
  return std::nullopt;
}

// Whether the message whose bias is at `start` is framed right under the EOM and checksum
// setting, as the message reader checks it.
bool framed(std::span<const std::uint8_t> head, std::size_t start, std::uint8_t eom, bool checksum) {
  const int bias = head[start];
  if (bias == eom) return true;
  if (bias < eom) return false;
  std::uint32_t sum = static_cast<std::uint32_t>(bias);
  std::int32_t count = 0;
  int last = 0;
  std::size_t i = start + 1;
  for (; i < head.size() && head[i] != eom; ++i) {
    if (head[i] < bias || ++count > kFirstBufferSize) return false;
    sum += head[i];
    last = head[i];
  }
  if (i == head.size()) return false;  // the head does not hold the whole message
  if (!checksum) return true;
  const int c = count > 0 ? last : 0;
  if (c < 64) return false;
  return c == 96 - static_cast<int>((sum - static_cast<std::uint32_t>(c)) % 32u);
}

// The order of choice among trials that explain the plot equally well; true when `a` is
// taken before `b`.
bool chosen_before(const LinkTrial& a, const LinkTrial& b) {
  const auto key = [](const LinkTrial& t) {
    const auto& s = t.settings;
    const bool searchFirst = t.records > 0 && t.firstCode >= 1000 && t.firstCode < 1999;
    return std::make_tuple(!s.checksumOn, s.syncCount != 2, !searchFirst, !s.xonXoffOrDirect, s.syncValue, s.eomValue);
  };
  return key(a) < key(b);
}

bool decodes_equally(const LinkTrial& a, const LinkTrial& b) { return a.explained == b.explained && a.clean == b.clean; }

bool better(const LinkTrial& a, const LinkTrial& b) {
  if (a.explained != b.explained) return a.explained > b.explained;
  if (a.clean != b.clean) return a.clean;
  return chosen_before(a, b);
}

bool same_records(const LinkTrial& a, const LinkTrial& b) {
  return a.records == b.records && a.firstCode == b.firstCode && a.digest == b.digest;
}

bool decodes_at_all(const LinkTrial& t) {
  const bool enough = t.explained >= kEnoughExplained || t.explained * kExplainedShare >= t.span;
  return t.messages > 0 && t.records > 0 && enough && (t.clean || t.messages >= kMessagesBeforeError);
}

}  // namespace

std::vector<state::ProtocolSettings> link_candidates(std::span<const std::uint8_t> head) {
  std::array<bool, 256> present{};
  std::array<bool, 256> doubled{};
  for (std::size_t i = 0; i < head.size(); ++i) {
    present[head[i]] = true;
    if (i + 1 < head.size() && head[i] == head[i + 1]) doubled[head[i]] = true;
  }

  std::vector<state::ProtocolSettings> out;
  for (const std::int32_t syncs : {1, 2}) {
    for (int sync = 0; sync < kSyncValues; ++sync) {
      if (!(syncs == 2 ? doubled : present)[static_cast<std::size_t>(sync)]) continue;
      const auto start = first_message(head, syncs == 2, static_cast<std::uint8_t>(sync));
      if (!start || *start >= head.size()) continue;
      for (int eom = 0; eom < kEomValues; ++eom) {
        if (!present[static_cast<std::size_t>(eom)]) continue;
        for (const bool checksum : {false, true}) {
          if (!framed(head, *start, static_cast<std::uint8_t>(eom), checksum)) continue;
          for (const bool direct : {true, false}) {
            out.push_back(state::ProtocolSettings{.syncCount = syncs,
                                           .syncValue = static_cast<std::uint8_t>(sync),
                                           .eomValue = static_cast<std::uint8_t>(eom),
                                           .checksumOn = checksum,
                                           .xonXoffOrDirect = direct});
          }
        }
      }
    }
  }
  return out;
}

LinkTrial try_link(std::span<const std::uint8_t> head, const state::ProtocolSettings& settings, const core::RunOptions& options,
                   const state::TransformSettings& transform, std::int64_t recordLimit) {
  core::Console console;
  state::RunContext ctx(console);
  ctx.options = options;
  ctx.options.listOnly = false;
  ctx.options.failBuffer = false;
  ctx.transform = transform;
  ctx.protocol = settings;
  ctx.plotFile.open_bytes(std::vector<std::uint8_t>(head.begin(), head.end()));
  ctx.vectors.create_digest(recordLimit);

  LinkTrial t{.settings = settings};
  ScanTally tally;
  try {
    scan_plot_file(ctx, &tally);
    ctx.vectors.flush();
    t.clean = true;
  } catch (const core::FatalStop&) {
    // Running out of bytes is the end of the head, not a fault of the setting; so is the
    // record limit.
    ctx.vectors.flush();
    t.clean = ctx.plotFile.end_seen() || ctx.vectors.digest().limitReached;
  }
  t.messages = tally.messages;
  t.explained = tally.endOfLastMessage - tally.strayBeforeLastEnd;
  t.span = static_cast<std::int64_t>(head.size()) - std::max<std::int64_t>(tally.strayBeforeFirst, 0);
  const auto& d = ctx.vectors.digest();
  t.records = d.records;
  t.firstCode = d.firstCode;
  t.digest = d.hash;
  return t;
}

std::optional<LinkGuess> guess_link(std::span<const std::uint8_t> head, const core::RunOptions& options,
                                    const state::TransformSettings& transform) {
  if (head.size() > kGuessHead) head = head.first(kGuessHead);
  std::vector<LinkTrial> trials;
  std::int64_t budget = kGuessRecordBudget;
  for (const auto& settings : link_candidates(head)) {
    const auto limit = std::clamp(budget, kGuessRecordFloor, kGuessRecordLimit);
    auto t = try_link(head, settings, options, transform, limit);
    budget -= t.records;
    if (decodes_at_all(t)) trials.push_back(t);
  }
  if (trials.empty()) return std::nullopt;
  std::sort(trials.begin(), trials.end(), better);

  LinkGuess guess{.settings = trials.front().settings, .rivals = {}};
  std::vector<const LinkTrial*> seen{&trials.front()};
  for (const auto& t : trials) {
    if (!decodes_equally(t, trials.front())) break;
    if (std::none_of(seen.begin(), seen.end(), [&](const LinkTrial* s) { return same_records(*s, t); })) {
      seen.push_back(&t);
      guess.rivals.push_back(t.settings);
    }
  }
  return guess;
}

}  // namespace decoder
