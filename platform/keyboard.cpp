
#include "platform/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fatal_signals.h"

namespace platform {
namespace {

bool stdin_is_terminal() { return ::isatty(STDIN_FILENO) == 1; }

// Raw mode for the lifetime of the guard; the saved mode is put back on every path out, a
// fatal signal included.
class RawMode {
 public:
  RawMode() {
    if (!stdin_is_terminal() || ::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    set_terminal_restore(&saved_);
    active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
  ~RawMode() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    set_terminal_restore(nullptr);
  }

 private:
  termios saved_{};
  bool active_ = false;
};

bool input_ready(int timeoutMs) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    const int r = ::poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    return r > 0 && (p.revents & (POLLIN | POLLHUP)) != 0;
  }
}

// One byte of standard input, or -1 at its end.
int read_byte() {
  unsigned char c = 0;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    return n == 1 ? c : -1;
  }
}

// Terminal escape sequences of the keys the preview uses, as scan code + 1000.
int read_terminal_key() {
  const int c = read_byte();
  if (c != kEscape || !input_ready(30)) return c < 0 ? 0 : c;
  const int second = read_byte();
  if (second != '[' && second != 'O') return kEscape;
  const int third = read_byte();
  switch (third) {
    case 'P': return kExtendedBase + 59;  // F1
    case 'Q': return kExtendedBase + 60;  // F2
    case 'A': return kExtendedBase + 72;  // up
    case 'B': return kExtendedBase + 80;  // down
    case 'C': return kExtendedBase + 77;  // right
    case 'D': return kExtendedBase + 75;  // left
    default: break;
  }
  while (third >= '0' && third <= '9' && input_ready(30)) {
    if (read_byte() == '~') break;
  }
  return kExtendedBase;
}

}  // namespace

void discard_pending_keys() {
  if (!stdin_is_terminal()) return;
  RawMode raw;
  while (input_ready(0)) {
    if (read_byte() < 0) break;
  }
}

int wait_key() {
  if (!stdin_is_terminal()) {
    const int c = read_byte();
    return c < 0 ? 0 : c;
  }
  RawMode raw;
  return read_terminal_key();
}

bool key_waiting() { return stdin_is_terminal() && input_ready(0); }

bool escape_pressed() {
  if (!key_waiting()) return false;
  RawMode raw;
  // Empties the keyboard buffer; a hung-up terminal (end of input) ends the loop too.
  bool escape = false;
  for (int n = 0; n < 1024 && input_ready(0); ++n) {
    const int key = read_terminal_key();
    if (key == 0) break;
    escape = escape || key == kEscape;
  }
  return escape;
}

bool stdout_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool stderr_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace platform
