/*
 * Converts the files of a batch in child processes and tells the result of each. run_batch reads
 * the arguments, probes the switches on the first input, plans the files and hands them to Batch.
 * Its run loop starts children up to the job limit, waits for a signal or the next deadline, reaps
 * what has ended and enforces the limits. A child is given the path of its own report file; finish
 * joins that report with the way the child ended, and record stores, counts and shows the result.
 * Once stopping_ is set nothing more is started, but the loop goes on until running_ is empty.
 */
#include "app/batch_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "app/batch_plan.h"
#include "app/batch_result.h"
#include "app/file_report.h"
#include "app/options.h"
#include "app/output_formats.h"
#include "app/run_sequence.h"
#include "core/console.h"
#include "core/fatal_stop.h"
#include "platform/child_process.h"
#include "platform/temp_folder.h"
#include "platform/keyboard.h"
#include "state/run_context.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The folder of the children's reports, removed with them at the end of the batch.
class ReportFolder {
 public:
  bool ok() const { return folder_.ok(); }
  // Named after the position in files_, so index 3 gives "3.report" and two inputs of the same
  // name cannot collide.
  std::string report_of(std::size_t index) const { return folder_.path() + "/" + std::to_string(index) + ".report"; }

 private:
  platform::TempFolder folder_{"tavo-batch-"};
};

// Time between the request to stop and SIGKILL. wait_milliseconds computes the wake-up from it and
// enforce_limits acts on it, so both must use the same value.
constexpr auto kStopGrace = std::chrono::seconds(2);

// The hidden files of outputs that are not whole yet (see platform::PendingName).
std::set<std::string> hidden_outputs(const std::string& folder) {
  std::set<std::string> names;
  // With an error code a folder that cannot be listed ends the loop instead of throwing out of the
  // batch.
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto name = it->path().filename().string();
    if (name.starts_with(".tavo-")) names.insert(name);
  }
  return names;
}

// One child from its successful start until finish takes it out of running_. The flags only ever
// go from false to true.
struct Running {
  std::size_t index = 0;
  int pid = 0;
  Clock::time_point started;
  // Kept apart from stopSent, which an interrupted run has as well: only this flag makes finish
  // give the time limit as the reason.
  bool timedOut = false;
  // SIGTERM lets the run remove its unfinished output; SIGKILL follows when it is not gone soon.
  std::optional<Clock::time_point> stopSent = std::nullopt;
  // Keeps SIGKILL from being sent twice and takes the run out of the deadlines in
  // wait_milliseconds.
  bool killed = false;
  // Set by interrupt_all, so that finish tells a run that did not convert as Interrupted and not
  // as Failed.
  bool interrupted = false;
};

// A file that does not exist gives an empty text, which decode_report refuses; a child that died
// before it wrote its report needs no case of its own.
std::string read_small_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  // Tested before each block of 4096 bytes, so at most 1048576 bytes are held. A longer report
  // loses its "end" line and is refused by decode_report.
  constexpr std::size_t kLimit = 1 << 20;
  char buf[4096];
  while (in && text.size() < kLimit) {
    in.read(buf, sizeof buf);
    // The last block is usually short and puts the stream in a failed state, but gcount still
    // tells how much arrived, so it is appended before the loop tests the stream.
    text.append(buf, static_cast<std::size_t>(in.gcount()));
  }
  return text;
}

// There is no O_CREAT because start has already made the log; O_APPEND puts the line after
// whatever the child wrote.
void append_to_log(const std::string& log, const std::string& line) {
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return;
  const std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) < 0) {
    // The reason is in the manifest and on the console too.
  }
  ::close(fd);
}

// On Linux signal 9 gives "killed by signal 9 (Killed)"; without a name from the system the number
// stands alone.
std::string signal_text(int signal) {
  const char* name = ::strsignal(signal);
  return "killed by signal " + std::to_string(signal) + (name != nullptr ? std::string(" (") + name + ")" : "");
}

// %g leaves out needless zeros: 30 gives "30" and 2.5 gives "2.5", where std::to_string would give
// "30.000000".
std::string seconds_text(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

// Runs the planned files and holds all state of the batch. files_, results_ and finished_ share
// one index, which Running and the report names use too, so files_ must not be reordered or
// resized after construction.
class Batch {
 public:
  Batch(core::Console& console, BatchSettings settings, std::vector<PlannedFile> files, bool terminal)
      : console_(console), settings_(std::move(settings)), files_(std::move(files)), terminal_(terminal) {
    // Sized in advance because results come in the order in which the children end, not in the
    // order of the plan.
    results_.resize(files_.size());
    finished_.resize(files_.size());
    if (settings_.timeoutSeconds) {
      // The limit may have a fraction: 0.5 becomes half a second in clock ticks.
      limit_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*settings_.timeoutSeconds));
    }
  }

  int run();

 private:
  bool open_manifest();
  void start(std::size_t index);
  void finish(const platform::ChildEnd& end);
  void record(std::size_t index, FileResult result);
  void interrupt_all();
  void show_progress(bool force);
  std::string summary() const;
  int wait_milliseconds() const;
  void stop(Running& r);
  void enforce_limits();
  void remove_orphans();

  core::Console& console_;
  BatchSettings settings_;
  std::vector<PlannedFile> files_;
  bool terminal_;
  std::vector<FileResult> results_;
  std::vector<bool> finished_;
  ReportFolder reports_;
  ManifestFile manifest_;
  std::vector<Running> running_;
  // Files with a recorded result of whatever kind, skipped and refused ones included.
  std::size_t done_ = 0;
  // Counts refused and interrupted files too, so it can be higher than the "failed" of the
  // summary.
  std::size_t failed_ = 0;
  bool stopping_ = false;
  // Assigned only while stopping_ is still false, so the first cause is the one reported at the
  // end.
  std::string stopReason_;
  std::optional<Clock::duration> limit_;
  std::set<std::string> hiddenBefore_;  // hidden output files in the folder before the batch
  bool orphansPossible_ = false;        // a run ended by a signal may have left its hidden file
  Clock::time_point begin_ = Clock::now();
  Clock::time_point lastDraw_{};
  // The file started last; with several jobs it may have ended while others still run.
  std::string current_;
};

std::string Batch::summary() const {
  std::size_t count[5] = {};
  for (std::size_t i = 0; i < files_.size(); ++i) {
    // An entry without a result still has the default outcome Failed, so without this test files
    // never started would count as failed.
    if (finished_[i]) ++count[static_cast<int>(results_[i].outcome)];
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - begin_).count();
  char time[32];
  std::snprintf(time, sizeof time, "%.2f s", seconds);
  std::string line = counted(static_cast<std::uint32_t>(files_.size()), "file") + ": " +
                     std::to_string(count[static_cast<int>(Outcome::Converted)]) + " converted, " +
                     std::to_string(count[static_cast<int>(Outcome::Skipped)]) + " skipped, " +
                     std::to_string(count[static_cast<int>(Outcome::Failed)]) + " failed, " +
                     std::to_string(count[static_cast<int>(Outcome::Refused)]) + " refused";
  if (stopping_) {
    // With 10 files, 6 of them recorded and 2 of those interrupted, 4 were never started and the
    // line says "6 not done".
    const auto notStarted = files_.size() - done_;
    line += ", " + std::to_string(count[static_cast<int>(Outcome::Interrupted)] + notStarted) + " not done";
  }
  return line + " in " + time;
}

bool Batch::open_manifest() {
  if (!settings_.manifest) return true;
  return manifest_.open(*settings_.manifest, settings_.overwrite);
}

void Batch::show_progress(bool force) {
  if (!terminal_ || settings_.quiet) return;
  const auto now = Clock::now();
  // At most five redraws a second, however often the loop wakes up; record forces one so that the
  // counts are right after each result.
  if (!force && now - lastDraw_ < std::chrono::milliseconds(200)) return;
  lastDraw_ = now;
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - begin_).count();
  char head[96];
  // 125 seconds show as "2:05".
  std::snprintf(head, sizeof head, "%zu/%zu done, %zu failed, %lld:%02lld  ", done_, files_.size(), failed_,
                static_cast<long long>(elapsed / 60), static_cast<long long>(elapsed % 60));
  console_.overprint(std::string(head) + current_);
}

// Must be called once per file, as done_ and failed_ count the calls. It is reached from run for
// skipped and refused files, from start when a child could not be started, and from finish.
void Batch::record(std::size_t index, FileResult result) {
  results_[index] = std::move(result);
  finished_[index] = true;
  ++done_;
  const auto& r = results_[index];
  const auto& f = files_[index];
  const bool bad = r.outcome == Outcome::Failed || r.outcome == Outcome::Refused || r.outcome == Outcome::Interrupted;
  if (bad) ++failed_;

  if (!settings_.quiet || bad) {
    if (terminal_ && !settings_.quiet) {
      // On a terminal only the failures stay on the screen, above the progress line.
      if (bad) {
        // The progress line has no line end, so it is cleared before the failure is written in its
        // place.
        console_.clear_line();
        console_.warning(file_line(files_[index], results_[index]));
        console_.new_line();
      }
      show_progress(true);
    } else {
      // Out at once, whole, for whoever reads the log as it grows.
      if (bad) {
        console_.warning(file_line(files_[index], results_[index]));
      } else {
        console_.new_line(file_line(files_[index], results_[index]));
      }
      console_.end_line();
    }
  }

  // The line is tried even while the batch is stopping, but only a failure before that stops it.
  // append is true when no manifest was asked for, so settings_.manifest has a value inside this
  // block.
  if (!manifest_.append(manifest_line(f, r)) && !stopping_) {
    stopReason_ = "Write error manifest file " + *settings_.manifest;
    interrupt_all();
  }
}

// Starts one file or, when its log or its child cannot be had, records it as failed at once; in
// that case running_ does not grow.
void Batch::start(std::size_t index) {
  const auto& f = files_[index];
  current_ = shown(f.input);
  // Opened here and not by the child, so that everything the child prints lands in it from the
  // start. O_TRUNC drops the log of an earlier run.
  const int log = ::open(f.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (log < 0) {
    record(index, outcome_of(Outcome::Failed, "Open error log file " + visible(f.log) + ": " + std::strerror(errno)));
    return;
  }
  // Anything left at this path is removed first, so that finish cannot take it for the report of
  // this run.
  const auto reportPath = reports_.report_of(index);
  ::unlink(reportPath.c_str());
  std::vector<std::string> environment{std::string(kBatchRecordVariable) + "=" + reportPath};
  // The batch spreads the files over the processors: each run draws with one thread unless
  // the user chose otherwise.
  if (std::getenv("TAVO_THREADS") == nullptr) environment.emplace_back("TAVO_THREADS=1");
  const auto pid = platform::start_self({.args = file_arguments(settings_, f), .environment = environment, .outputFd = log});
  // Saved before the close that follows, which may change errno.
  const int error = errno;
  ::close(log);
  if (!pid) {
    record(index, outcome_of(Outcome::Failed, std::string("Could not start the run: ") + std::strerror(error)));
    return;
  }
  running_.push_back({.index = index, .pid = *pid, .started = Clock::now()});
}

void Batch::finish(const platform::ChildEnd& end) {
  const auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.pid == end.pid; });
  if (it == running_.end()) return;
  // Copied and erased before anything else: the child has been reaped, and interrupt_all below
  // walks running_ and must not signal its process number, which the system may have given away
  // again.
  const Running run = *it;
  running_.erase(it);
  const auto& f = files_[run.index];

  // Ctrl-C on the terminal reaches the children too: one ended by SIGINT was interrupted.
  if (!end.exited && end.signal == SIGINT && !stopping_) {
    stopReason_ = "Interrupted by signal " + std::to_string(SIGINT);
    interrupt_all();
  }
  // interrupt_all did not see this run, which has already left running_, so its own SIGINT has to
  // be tested as well.
  const bool interrupted = run.interrupted || (!end.exited && end.signal == SIGINT);

  FileResult r;
  r.seconds = std::chrono::duration<double>(Clock::now() - run.started).count();
  r.report = decode_report(read_small_file(reports_.report_of(run.index)));
  ::unlink(reports_.report_of(run.index).c_str());
  if (end.exited) {
    r.exitStatus = end.status;
  } else {
    r.signal = end.signal;
    // Any SIGKILL counts, also one that did not come from enforce_limits.
    orphansPossible_ = orphansPossible_ || end.signal == SIGKILL;
  }

  // Exit status and a complete report must agree. A run that finished its work just as the batch
  // was interrupted still counts as converted.
  if (end.exited && end.status == 0 && r.report && r.report->converted) {
    r.outcome = Outcome::Converted;
  } else {
    r.outcome = interrupted ? Outcome::Interrupted : Outcome::Failed;
    // The time limit is tested first, since a run stopped for it often ends by a signal and would
    // otherwise be told as killed. The exit status comes last, when nothing says more.
    if (run.timedOut) {
      r.reason = "time limit of " + seconds_text(*settings_.timeoutSeconds) + " s reached";
    } else if (!end.exited) {
      r.reason = signal_text(end.signal);
    } else if (r.report && !r.report->stop.empty()) {
      // A stop of "RDBUFF" with the message "Buffer full" gives "STOP [RDBUFF] Buffer full".
      r.reason = "STOP [" + r.report->stop + "] " + r.report->message;
    } else {
      r.reason = "ended with exit status " + std::to_string(end.status);
    }
    if (run.timedOut || !end.exited || interrupted) {
      append_to_log(f.log, "Batch: " + (interrupted ? std::string("interrupted") : r.reason));
    }
    // What a failed run wrote is never kept: the output was new, or /OPEN gave it up.
    std::error_code ec;
    // An output that was there before and was not to be overwritten is left alone. With the error
    // code a failed removal does not end the batch.
    if (!f.outputExists || settings_.overwrite) fs::remove(f.output, ec);
  }
  record(run.index, std::move(r));
}

// Only asks the children to stop and does not wait for them: the run loop goes on reaping, and
// enforce_limits kills those that outstay the grace time.
void Batch::interrupt_all() {
  stopping_ = true;
  for (auto& r : running_) {
    r.interrupted = true;
    stop(r);
  }
}

// The next moment something is due: a time limit, a kill after a stop, a redraw.
int Batch::wait_milliseconds() const {
  std::optional<Clock::time_point> next;
  const auto due = [&next](Clock::time_point t) { next = next ? std::min(*next, t) : t; };
  for (const auto& r : running_) {
    if (r.stopSent && !r.killed) due(*r.stopSent + kStopGrace);
    // A limit already acted on must not count again: it lies in the past, would make every wait 0
    // and keep the loop spinning until the child is gone.
    if (!r.timedOut && limit_) due(r.started + *limit_);
  }
  // -1 stands for no deadline at all; a terminal needs the wake-ups for its clock.
  long long wait = terminal_ ? 200 : -1;
  if (next) {
    // Rounded up, so the loop does not wake just before the deadline and find nothing due: 1.2 ms
    // left gives a wait of 2.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
    // A deadline 5 s away gives 200 on a terminal and 5000 elsewhere; one already past gives 0.
    wait = std::max(0LL, wait < 0 ? static_cast<long long>(left) : std::min(wait, static_cast<long long>(left)));
  }
  // The cap keeps the value within an int. Waking too early does no harm, as the loop computes the
  // wait anew.
  return static_cast<int>(std::min(wait, 60'000LL));
}

void Batch::stop(Running& r) {
  // A second request must not move stopSent, or the grace time would begin again and SIGKILL would
  // come later.
  if (r.stopSent) return;
  platform::stop_child(r.pid);
  r.stopSent = Clock::now();
}

// With a limit of 10 s a child is asked to stop at 10 s and killed at about 12 s. Both tests run
// in each pass, so a run stopped by interrupt_all gets the same grace time.
void Batch::enforce_limits() {
  const auto now = Clock::now();
  for (auto& r : running_) {
    if (limit_ && !r.timedOut && now - r.started >= *limit_) {
      r.timedOut = true;
      stop(r);
    }
    if (r.stopSent && !r.killed && now - *r.stopSent >= kStopGrace) {
      platform::kill_child(r.pid);
      r.killed = true;
    }
  }
}

// A run killed by SIGKILL could not remove the hidden file of its output: once no run is left,
// the hidden files that appeared during the batch are removed.
void Batch::remove_orphans() {
  // While a child runs, a new hidden file may be the output it is still writing.
  if (!orphansPossible_ || !running_.empty()) return;
  const std::string folder = settings_.outputFolder.empty() ? "." : settings_.outputFolder;
  for (const auto& name : hidden_outputs(settings_.outputFolder)) {
    std::error_code ec;
    if (!hiddenBefore_.contains(name)) fs::remove(fs::path(folder) / name, ec);
  }
}

int Batch::run() {
  if (!reports_.ok()) core::fail(console_, "Open error temporary data file", "TAVO");
  if (!open_manifest()) core::fail(console_, "Open error manifest file " + visible(*settings_.manifest), "TAVO");
  platform::SignalWatch signals;
  // Taken before the first child starts; later the hidden files of this batch would pass for old
  // ones and be kept.
  hiddenBefore_ = hidden_outputs(settings_.outputFolder);

  // Holds indexes into files_. Skipped and refused files are recorded before any child starts; if
  // the manifest fails here, stopping_ is set and the loop below starts nothing.
  std::vector<std::size_t> queue;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const auto& f = files_[i];
    if (f.plan == FilePlan::Skip) {
      record(i, outcome_of(Outcome::Skipped));
    } else if (f.plan == FilePlan::Refuse) {
      record(i, outcome_of(Outcome::Refused, f.reason));
    } else {
      queue.push_back(i);
    }
  }
  const std::size_t jobs = settings_.jobs > 0 ? settings_.jobs : platform::processor_count();
  std::size_t next = 0;
  while ((next < queue.size() && !stopping_) || !running_.empty()) {
    while (!stopping_ && next < queue.size() && running_.size() < jobs) start(queue[next++]);
    show_progress(false);
    // Every start of this round failed and is already recorded. There is no child to wait for, so
    // the loop goes on to the next files.
    if (running_.empty()) continue;

    // One wake-up can stand for several ended children, so they are reaped until none is left.
    const auto events = signals.wait(wait_milliseconds());
    if (events.stopSignal != 0 && !stopping_) {
      stopReason_ = "Interrupted by signal " + std::to_string(events.stopSignal);
      interrupt_all();
    }
    while (const auto end = platform::reap_child()) finish(*end);
    // Comes after the reaping, so that a child that has already ended is neither signalled nor
    // marked as timed out.
    enforce_limits();
  }

  remove_orphans();
  // stopping_ counts by itself: after a manifest error every file may be converted and the batch
  // still has to return 1.
  bool allGood = !stopping_;
  for (const auto& r : results_) {
    allGood = allGood && (r.outcome == Outcome::Converted || r.outcome == Outcome::Skipped);
  }
  if (terminal_ && !settings_.quiet) {
    console_.overprint(summary());
  } else if (!settings_.quiet) {
    console_.new_line(summary());
  }
  if (!stopReason_.empty()) console_.warning(stopReason_);
  return allGood ? 0 : 1;
}

// The format and the checks of every switch, from the run of the first file: a switch that
// is wrong for one file is wrong for all.
std::optional<FormatInfo> probe_switches(core::Console& out, const BatchSettings& settings) {
  // Takes what parsing prints, so that a good set of switches leaves nothing on the real console.
  core::Console memory;
  state::RunContext probe(memory);
  const char* tavocl = std::getenv("TAVOCL");
  std::string tavoclText = tavocl != nullptr ? tavocl : "";
  if (tavoclText.size() > kTavoclLength) tavoclText.resize(kTavoclLength);
  PlannedFile first;
  first.input = settings.inputs.front();
  // The extension stays empty because it follows from the format, which this probe is there to
  // find.
  first.output = output_name(first.input, settings.outputFolder, "");
  try {
    if (!parse_options(probe, file_arguments(settings, first), tavoclText, Tokens::Whole)) {
      print_usage(out);
      print_help_lines(out);
      return std::nullopt;
    }
  } catch (const core::FatalStop& stop) {
    // What parsing had printed is passed on to the real console, and the stop is thrown on for
    // run_batch to print its stop line.
    std::istringstream lines(memory.text());
    std::string line;
    std::getline(lines, line);  // the empty line every console starts with
    out.begin_errors();
    while (std::getline(lines, line)) out.new_line(line);
    if (!memory.current_line().empty()) out.new_line(memory.current_line());
    throw;
  }
  if (probe.options.listOnly) core::fail(out, "/LIST cannot be used with /BATCH", "TAVO");
  const auto& format = format_info(probe.options.outputFormat);
  // Only vector and page formats get through; the extension of the format returned names the
  // outputs in plan_files.
  if (format.kind != core::FormatClass::Vector && format.kind != core::FormatClass::Page) {
    core::fail(out, "/BATCH needs an output format that writes files, e.g. /FMT=PS", "TAVO");
  }
  return format;
}

}  // namespace

int run_batch(std::span<const std::string> args) {
  const bool terminal = platform::stdout_is_terminal();
  core::Console console(stdout, terminal, stderr);
  console.append(kBanner);
  console.SCRL();
  int status = 0;
  const auto help = [](const std::string& a) {
    const auto up = UPCASE(a);
    return up == "--HELP" || up == "-H" || up == "/?";
  };
  // Looked for before anything is parsed, so help is shown even beside arguments that are wrong.
  if (std::any_of(args.begin(), args.end(), help)) {
    print_usage(console);
    print_help_lines(console);
    console.finish();
    return 0;
  }
  try {
    auto settings = parse_batch_arguments(console, args);
    // The switches are tried before the files are planned, so a wrong one ends the batch once and
    // not once per file. No value means the usage was shown, which is not an error.
    const auto format = probe_switches(console, settings);
    if (!format) {
      console.finish();
      return 0;
    }
    check_output_folder(console, settings);
    auto files = plan_files(settings, format->extension);
    Batch batch(console, std::move(settings), std::move(files), terminal);
    status = batch.run();
  } catch (const core::FatalStop& stop) {
    // A stop thrown by any step above ends here as status 1, and the console is still finished
    // below.
    console.begin_errors();
    console.new_line(stop.stop_line());
    status = 1;
  }
  console.finish();
  return status;
}

}  // namespace app
