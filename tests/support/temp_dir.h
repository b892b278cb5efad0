// Test helpers: a fresh folder per test, small file helpers, and running build/tavo in a
// folder with a chosen environment.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace support {

// A new empty folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, const std::string& bytes);
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::string read_file(const std::filesystem::path& path);

// Runs a shell command in the folder, its output and errors into a log; the exit status and
// the log's text.
struct ShellResult {
  int status = -1;
  std::string out;
};
ShellResult shell_in(const std::filesystem::path& dir, const std::string& command);

struct RunResult {
  int status = -1;     // exit status, 128 + the signal for a run a signal ended
  int signal = 0;      // the signal that ended the run, 0 when it exited
  std::string out;     // standard output, with standard error unless errorsApart
  std::string err;     // standard error, when errorsApart
  std::vector<std::string> lines;  // standard output split at '\n'
  bool contains_line(const std::string& line) const;
  // The millimetres of a run report line "Min. X    0.00 mm  Y    0.00 mm" (which = "Min.")
  // or "Max. ..."; false when there is none.
  bool extent(const char* which, double& x, double& y) const;
};

// What the child process gets besides its arguments and environment.
struct ChildSetup {
  std::string stdinText;
  long long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored; -1: none
  bool ignoreHangup = false;     // SIGHUP ignored, as under nohup
  bool keepFileSizeSignal = false;  // SIGXFSZ keeps its default action: the program ignores it
  bool outputThroughPipe = false;   // standard output through a pipe that wait() drains, so a
                                    // file-size limit does not cut the console text
  unsigned watchdogSeconds = 0;     // SIGALRM after so many seconds, a hang guard; 0: none
  bool errorsApart = false;         // standard error to a file of its own (RunResult::err)
};

// build/tavo started in the background, for tests that signal it or run several at once. A
// run still going when the object goes is killed.
class TavoProcess {
 public:
  TavoProcess(const std::filesystem::path& dir, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env = {}, const ChildSetup& setup = {});
  ~TavoProcess();
  TavoProcess(const TavoProcess&) = delete;
  TavoProcess& operator=(const TavoProcess&) = delete;
  pid_t pid() const { return pid_; }
  void send(int sig) const;
  RunResult wait();

 private:
  TempDir io_;
  pid_t pid_ = -1;
  int pipe_ = -1;  // the read end of the output pipe, when there is one
  bool waited_ = false;
};

// Runs build/tavo with the arguments in `dir`. The environment holds PATH and HOME and only
// the variables given (TAVOCL, TAVOTMP, TAVOCFG, TAVO_DEV_* ...); standard input is `stdinText`.
RunResult run_tavo(const std::filesystem::path& dir, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env = {}, const std::string& stdinText = "");

// Limits of the process as a shell's ulimit -f and a watchdog set them: the largest file the
// run may write is fileBytes (the console goes through a pipe and is not cut by it), SIGXFSZ
// keeps its default action, and after `seconds` the run is killed (status 128 + SIGALRM).
struct RunLimits {
  long long fileBytes = -1;  // -1: no limit
  unsigned seconds = 0;      // 0: no watchdog
};
RunResult run_tavo_limited(const std::filesystem::path& dir, const std::vector<std::string>& args,
                           const RunLimits& limits, const std::map<std::string, std::string>& env = {});

}  // namespace support
