
/*
 * Runs the program under test in a forked child and gathers its exit status and text, on top of
 * small folder and file helpers. The TavoProcess constructor prepares the streams, forks and
 * returns while the child runs; wait() drains the pipe if there is one, reaps the child and then
 * reads the files it left in io_. The destructor kills and reaps a child that wait() has not
 * reaped, which waited_ records. The two run functions do start and wait in one expression.
 */
#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace support {

TempDir::TempDir() {
  // mkdtemp overwrites the six X in place, so it needs a writable string, and the path is taken
  // only after the call.
  std::string templ = (std::filesystem::temp_directory_path() / "tavo-test-XXXXXX").string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  write_file(path, std::string(bytes.begin(), bytes.end()));
}

std::string read_file(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, because the iterator is then at its end
  // from the start.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ShellResult shell_in(const std::filesystem::path& dir, const std::string& command) {
  // The shell creates this log before the command starts, so a command that lists the folder sees
  // shell.log too.
  const auto log = (dir / "shell.log").string();
  ShellResult r;
  r.status = std::system(("cd '" + dir.string() + "' && " + command + " > '" + log + "' 2>&1").c_str());
  r.out = read_file(log);
  return r;
}

bool RunResult::contains_line(const std::string& line) const {
  for (const auto& l : lines) {
    if (l == line) return true;
  }
  return false;
}

// The first line that starts with the given word decides, even if its numbers do not parse. A
// blank in the format matches any run of blanks, so "Max. X     98.99 mm  Y    128.11 mm" gives
// 98.99 and 128.11. When only X parses, x is already changed although the result is false.
bool RunResult::extent(const char* which, double& x, double& y) const {
  for (const auto& line : lines)
    if (line.rfind(which, 0) == 0) return std::sscanf(line.c_str() + std::strlen(which), " X %lf mm Y %lf", &x, &y) == 2;
  return false;
}

TavoProcess::TavoProcess(const std::filesystem::path& dir, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, const ChildSetup& setup) {
  const auto inPath = io_ / "stdin";
  const auto outPath = io_ / "stdout";
  const auto errPath = io_ / "stderr";
  // Written before the fork, so the child finds its whole input in place.
  write_file(inPath, setup.stdinText);
  int pipeEnds[2] = {-1, -1};
  // Close-on-exec keeps the raw pipe ends out of the started program, while the copies dup2 makes
  // stay open. It also keeps them out of other children running at once, whose open write end
  // would hold back the end of file that wait() reads for.
  if (setup.outputThroughPipe && ::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A failure in the child leaves by _exit, which skips the exit handlers and the stdio buffers
    // copied from the test process. The test sees it as status 127.
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const int in = ::open(inPath.c_str(), O_RDONLY);
    const int out = setup.outputThroughPipe ? pipeEnds[1] : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Sharing one descriptor means sharing one file offset, so errors and output land in the order
    // written; two separate opens of the same file would overwrite each other.
    const int err = setup.errorsApart ? ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : out;
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // An ignored signal stays ignored across execve, whereas a handler would be reset.
    if (setup.ignoreHangup) ::signal(SIGHUP, SIG_IGN);
    // Zero is a real limit; only a negative value means none.
    if (setup.fileSizeLimit >= 0) {
      // With the signal ignored, a write past the limit fails with EFBIG instead of ending the
      // process.
      if (!setup.keepFileSizeSignal) ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    if (setup.watchdogSeconds > 0) ::alarm(setup.watchdogSeconds);  // stays set across execve
    // The environment is built from nothing, so a variable set for the test run reaches the
    // program only if it is named here or given in env.
    std::vector<std::string> envText;
    for (const char* keep : {"PATH", "HOME", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
      if (const char* v = std::getenv(keep)) envText.push_back(std::string(keep) + "=" + v);
    }
    for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
    // These pointers refer into the strings of envText, which must not grow from here on: a
    // reallocation would leave them dangling. The same holds for argText and argv below.
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The program's own path is argv[0], so the caller's arguments start at argv[1].
    std::vector<std::string> argText{TAVO_BINARY};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execve(TAVO_BINARY, argv.data(), envp.data());
    ::_exit(127);
  }
  // The parent must give up its write end, or the read in wait() would never meet the end of file.
  if (setup.outputThroughPipe) {
    ::close(pipeEnds[1]);
    pipe_ = pipeEnds[0];
  }
}

// A reaped pid may already belong to another process, so the kill is skipped after wait(). Reaping
// here leaves no zombie, and io_ is removed only after this body, when the child is gone.
TavoProcess::~TavoProcess() {
  if (pipe_ >= 0) ::close(pipe_);
  if (waited_) return;
  ::kill(pid_, SIGKILL);
  int wstatus = 0;
  ::waitpid(pid_, &wstatus, 0);
}

// Call this before wait(), since afterwards the pid no longer stands for this child.
void TavoProcess::send(int sig) const { ::kill(pid_, sig); }

RunResult TavoProcess::wait() {
  RunResult r;
  // The pipe is emptied before waitpid: a child blocked on a full pipe would never exit, and the
  // wait would never end.
  if (pipe_ >= 0) {
    std::array<char, 4096> chunk{};
    for (;;) {
      const ssize_t n = ::read(pipe_, chunk.data(), chunk.size());
      if (n < 0 && errno == EINTR) continue;
      // Zero means that every write end is closed.
      if (n <= 0) break;
      r.out.append(chunk.data(), static_cast<std::size_t>(n));
    }
  }
  int wstatus = 0;
  ::waitpid(pid_, &wstatus, 0);
  waited_ = true;
  // An exit with 3 gives 3; a run ended by SIGALRM, signal 14, gives 142 here and 14 in signal.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  // The file is complete only now that the child has ended. If the child stopped before creating
  // it, the text is empty.
  if (pipe_ < 0) r.out = read_file(io_ / "stdout");
  if (std::filesystem::exists(io_ / "stderr")) r.err = read_file(io_ / "stderr");
  std::istringstream lines(r.out);
  // A newline at the very end adds no empty line, so "a\n\nb\n" gives the three lines a, empty and
  // b.
  for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
  return r;
}

RunResult run_tavo(const std::filesystem::path& dir, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env, const std::string& stdinText) {
  // The temporary lives to the end of the full expression, so its files are still there while
  // wait() reads them.
  return TavoProcess(dir, args, env, ChildSetup{.stdinText = stdinText}).wait();
}

RunResult run_tavo_limited(const std::filesystem::path& dir, const std::vector<std::string>& args,
                           const RunLimits& limits, const std::map<std::string, std::string>& env) {
  // The defaults of RunLimits pass straight through: -1 bytes sets no limit and 0 seconds no
  // alarm.
  return TavoProcess(dir, args, env,
                     ChildSetup{.stdinText = "",
                                .fileSizeLimit = limits.fileBytes,
                                .ignoreHangup = false,
                                .keepFileSizeSignal = true,
                                .outputThroughPipe = true,
                                .watchdogSeconds = limits.seconds})
      .wait();
}

}  // namespace support
