// Children of the running program: the program started again with other arguments, its
// standard output and error going to a file, and the signals a parent of many children
// watches (a child ended; the user asked to stop).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ChildLaunch {
  std::vector<std::string> args;         // the arguments after the program name
  std::vector<std::string> environment;  // NAME=value entries put over the program's own
  int outputFd = -1;                     // standard output and standard error of the child
};

// Starts this program (/proc/self/exe) as a child: standard input is /dev/null, the signal
// mask and dispositions are the defaults, and the child is killed when the parent dies.
// Returns the process id, or nothing (errno tells why).
std::optional<int> start_self(const ChildLaunch& launch);

// SIGTERM: the child may clean up before it ends.
void stop_child(int pid);
// SIGKILL.
void kill_child(int pid);

// The processors this program may run on (its affinity mask, as a job scheduler sets it).
std::size_t processor_count();

struct ChildEnd {
  int pid = 0;
  bool exited = false;  // ended by exit(): `status` is its exit status
  int status = 0;
  int signal = 0;       // otherwise the signal that ended it
};

// A child that has ended, without waiting; nothing when none has.
std::optional<ChildEnd> reap_child();

// While it lives, SIGCHLD, SIGINT, SIGTERM and SIGHUP are held and read from a descriptor
// instead of acting at once, so that waiting for children and for the user never races.
class SignalWatch {
 public:
  SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  ~SignalWatch();

  struct Events {
    bool childEnded = false;
    int stopSignal = 0;  // SIGINT, SIGTERM or SIGHUP when one came
  };
  // Waits up to `milliseconds` (-1: without a limit) for a signal.
  Events wait(int milliseconds);

 private:
  int fd_ = -1;
  bool blocked_ = false;
};

}  // namespace platform
