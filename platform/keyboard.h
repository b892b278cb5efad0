// The keyboard: one key without echo, pending keys, Esc. When standard input is not a
// terminal a key is one byte of it, and the end of input counts as a key, so a script never
// hangs.
#pragma once

namespace platform {

constexpr int kEscape = 27;
constexpr int kExtendedBase = 1000;  // extended keys: scan code + 1000 (F1 = 1059)
constexpr int kF1 = kExtendedBase + 59;

// Discards keys typed ahead.
void discard_pending_keys();
// Waits for one key without echo; the terminal mode is restored before it returns.
int wait_key();
// True when a key is waiting.
bool key_waiting();
// True when Esc is among the keys waiting; the waiting keys are consumed.
bool escape_pressed();
// True when standard output is a terminal.
bool stdout_is_terminal();
// True when standard error is a terminal.
bool stderr_is_terminal();

}  // namespace platform
