#include "platform/fatal_signals.h"

#include <climits>
#include <csignal>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

constexpr std::array kFatalSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// kFilling claims a slot while its path is being copied: other callers pass it over and the
// handler does not unlink a half-written path.
enum SlotState : int { kFree = 0, kFilling = 1, kHeld = 2 };

struct RemovalSlot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX] = {};
};

// A run holds at most the output and one saved view at a time; a process that converts on
// many threads (the library) holds one or two for each.
std::array<RemovalSlot, 64> g_slots;
termios g_terminalMode{};
std::atomic<bool> g_terminalRaw{false};
std::atomic<bool> g_installed{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handler may only touch lock-free atomics");

extern "C" void clean_up_and_reraise(int sig) {
  const int savedErrno = errno;
  if (g_terminalRaw.load()) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_terminalMode);
  for (auto& slot : g_slots) {
    if (slot.state.load() == kHeld) ::unlink(slot.path);
  }
  // The default action follows once the handler returns: the run ends as killed by `sig`.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  errno = savedErrno;
}

sigset_t fatal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kFatalSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

FatalSignalsBlocked::FatalSignalsBlocked() {
  const sigset_t set = fatal_set();
  ::sigprocmask(SIG_BLOCK, &set, &saved_);
}

// Restoring the saved mask, not unblocking the set, lets guards nest: the inner one leaves the
// signals blocked for the outer one.
FatalSignalsBlocked::~FatalSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }

void install_fatal_signal_cleanup() {
  if (g_installed.exchange(true)) return;
  for (const int sig : kFatalSignals) {
    struct sigaction old {};
    // A signal the process ignores, or handles itself (a program that uses the library),
    // keeps what it had.
    if (::sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction act {};
    act.sa_handler = clean_up_and_reraise;
    act.sa_mask = fatal_set();
    ::sigaction(sig, &act, nullptr);
  }
}

int hold_removal(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (std::size_t i = 0; i < g_slots.size(); ++i) {
    int expected = kFree;
    if (!g_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(g_slots[i].path, path, length + 1);
    g_slots[i].state.store(kHeld);
    install_fatal_signal_cleanup();
    return static_cast<int>(i);
  }
  return kNoSlot;
}

// Accepts the -1 of a failed hold_removal(), so callers need not test for it.
void release_removal(int slot) {
  if (slot >= 0 && static_cast<std::size_t>(slot) < g_slots.size()) g_slots[static_cast<std::size_t>(slot)].state.store(kFree);
}

void set_terminal_restore(const termios* mode) {
  if (mode == nullptr) {
    g_terminalRaw.store(false);
    return;
  }
  // Cleared before the copy, so a signal in between does not restore a half-written mode.
  g_terminalRaw.store(false);
  g_terminalMode = *mode;
  g_terminalRaw.store(true);
  install_fatal_signal_cleanup();
}

}  // namespace platform
