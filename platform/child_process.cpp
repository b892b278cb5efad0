/*
 * Runs copies of the current program as child processes and lets the parent follow them.
 * start_self() prepares arguments and environment, forks and executes; reap_child() collects one
 * ended child per call; SignalWatch turns the signals a parent cares about into events. Create the
 * watch before the first child, so that an early SIGCHLD is held for wait(). Pending SIGCHLDs
 * merge into one, so after childEnded call reap_child() until it returns nothing.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <sched.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

extern char** environ;

namespace platform {
namespace {

// Blocking, the signalfd and the unblocking in SignalWatch share this set; a signal missing from
// one of them would be lost or stay blocked.
sigset_t watched_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGCHLD);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

// An entry without '=' counts as a name as a whole, since substr() accepts npos as length.
std::string_view name_of(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// The program's environment with the launch's entries put over it.
std::vector<std::string> child_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    // Names are compared without their values: TMPDIR=/a in the launch drops TMPDIR=/b of the
    // parent, so the child does not get two entries of one name.
    for (const auto& x : extra) replaced = replaced || name_of(x) == name_of(entry);
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The pointers lead into `strings`, which must stay alive and unchanged until execve(); the
// closing null is the end mark execve() needs.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

std::optional<int> start_self(const ChildLaunch& launch) {
  // Everything the child needs is built before the fork: after it only system calls run.
  std::vector<std::string> argText{"tavo"};
  argText.insert(argText.end(), launch.args.begin(), launch.args.end());
  auto envText = child_environment(launch.environment);
  auto argv = pointers(argText);
  auto envp = pointers(envText);
  const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (devNull < 0) return std::nullopt;
  const pid_t parent = ::getpid();

  const pid_t pid = ::fork();
  if (pid < 0) {
    // close() may overwrite errno, which the caller reads for the reason of the failure.
    const int error = errno;
    ::close(devNull);
    errno = error;
    return std::nullopt;
  }
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died between fork() and prctl(), no death signal will come any more; the
    // changed parent id shows it.
    if (::getppid() != parent) ::_exit(127);
    if (::dup2(devNull, STDIN_FILENO) < 0 || ::dup2(launch.outputFd, STDOUT_FILENO) < 0 ||
        ::dup2(launch.outputFd, STDERR_FILENO) < 0) {
      ::_exit(127);
    }
    // A crashing file leaves no core dump behind in the archive.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // execve() resets caught signals by itself but keeps ignored ones ignored, and it keeps the
    // signal mask, so both are reset by hand.
    for (const int s : {SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve("/proc/self/exe", argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(devNull);
  return pid;
}

// The test matters: kill() takes 0 or a negative number as a process group or as every process it
// may signal.
void stop_child(int pid) {
  if (pid > 0) ::kill(pid, SIGTERM);
}

void kill_child(int pid) {
  if (pid > 0) ::kill(pid, SIGKILL);
}

std::size_t processor_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<std::size_t>(n);
  }
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<std::size_t>(online) : 1;
}

std::optional<ChildEnd> reap_child() {
  int status = 0;
  pid_t pid = 0;
  do {
    pid = ::waitpid(-1, &status, WNOHANG);
  } while (pid < 0 && errno == EINTR);
  // 0 means children are still running, -1 that there are none; both give nothing.
  if (pid <= 0) return std::nullopt;
  ChildEnd end{.pid = pid};
  if (WIFEXITED(status)) {
    end.exited = true;
    end.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}

SignalWatch::SignalWatch() {
  const sigset_t set = watched_signals();
  // Blocking comes first: an unblocked signal would take its normal action instead of waiting for
  // the descriptor.
  blocked_ = ::sigprocmask(SIG_BLOCK, &set, nullptr) == 0;
  fd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

SignalWatch::~SignalWatch() {
  if (fd_ >= 0) ::close(fd_);
  if (blocked_) {
    const sigset_t set = watched_signals();
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  }
}

SignalWatch::Events SignalWatch::wait(int milliseconds) {
  Events events;
  if (fd_ < 0) {
    // Without the descriptor the children are polled.
    ::usleep(static_cast<useconds_t>(milliseconds < 0 || milliseconds > 20 ? 20000 : milliseconds * 1000));
    events.childEnded = true;
    return events;
  }
  pollfd p{.fd = fd_, .events = POLLIN, .revents = 0};
  const int ready = ::poll(&p, 1, milliseconds);
  // A timeout and an interrupted poll() both return empty events, so callers must be ready to wait
  // again.
  if (ready <= 0) return events;
  signalfd_siginfo info{};
  // The descriptor does not block, so the loop drains what is pending and then stops. SIGCHLD and
  // SIGINT pending together set both fields; of two stop signals the one read last stays.
  while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    if (info.ssi_signo == SIGCHLD) {
      events.childEnded = true;
    } else {
      events.stopSignal = static_cast<int>(info.ssi_signo);
    }
  }
  return events;
}

}  // namespace platform
