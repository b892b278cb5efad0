// What a fatal signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE) undoes before the program
// dies of it: the terminal mode of a key wait is put back and the hidden files of outputs that
// are not whole yet are removed. A handler can reach no object, so this is the one
// process-wide table; each entry belongs to one object (a raw-mode guard, a pending output)
// for that object's life.
#pragma once

#include <signal.h>
#include <termios.h>

namespace platform {

// Installs the handler once. A signal that the parent set to be ignored stays ignored, and one
// that the process handles itself keeps its handler.
void install_fatal_signal_cleanup();

// What hold_removal returns when every slot is taken: the file is not removed on a signal.
constexpr int kNoSlot = -2;

// The path is removed if a fatal signal arrives while the slot is held. Returns the slot, -1
// when the path is too long, or kNoSlot.
int hold_removal(const char* path);
void release_removal(int slot);

// Holds the fatal signals back for its lifetime, so that creating a file and holding its
// removal happen as one step; a signal that arrived meanwhile is delivered at the end.
class FatalSignalsBlocked {
 public:
  FatalSignalsBlocked();
  ~FatalSignalsBlocked();
  FatalSignalsBlocked(const FatalSignalsBlocked&) = delete;
  FatalSignalsBlocked& operator=(const FatalSignalsBlocked&) = delete;

 private:
  sigset_t saved_{};
};

// The terminal mode put back on a fatal signal while raw mode is on; nullptr when it is off.
void set_terminal_restore(const termios* mode);

}  // namespace platform
