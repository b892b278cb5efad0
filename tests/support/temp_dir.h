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

struct RunResult {
  int status = -1;     // exit status, 128 + the signal for a run a signal ended
  int signal = 0;      // the signal that ended the run, 0 when it exited
  std::string out;     // standard output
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
  bool waited_ = false;
};

// Runs build/tavo with the arguments in `dir`. The environment holds PATH and HOME and only
// the variables given (TAVOCL, TAVOTMP, TAVOCFG, TAVO_DEV_* ...); standard input is `stdinText`.
RunResult run_tavo(const std::filesystem::path& dir, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env = {}, const std::string& stdinText = "");

}  // namespace support
