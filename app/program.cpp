#include "app/program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "app/batch_run.h"
#include "app/file_report.h"
#include "app/gnu_options.h"
#include "app/options.h"
#include "app/run_sequence.h"
#include "core/console.h"
#include "core/fatal_stop.h"
#include "platform/keyboard.h"
#include "state/run_context.h"

namespace app {
namespace {

struct SingleRun {
  Tokens tokens = Tokens::CommandLine;
  bool quiet = false;  // only the message and the STOP line of an error are shown
  bool pipe = false;   // the output is standard output: console text goes to standard error
  std::optional<std::string> reportPath;  // a /BATCH child: where its FileReport goes
};

// Standard output, or /dev/null for a quiet run; closed when the run ends.
class ConsoleStream {
 public:
  explicit ConsoleStream(const SingleRun& run) {
    if (run.quiet) {
      file_ = std::fopen("/dev/null", "w");
      stream_ = file_;
    }
    if (stream_ == nullptr) stream_ = run.pipe ? stderr : stdout;
  }
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;
  ~ConsoleStream() {
    if (file_ != nullptr) std::fclose(file_);
  }
  std::FILE* get() const { return stream_; }

 private:
  std::FILE* file_ = nullptr;
  std::FILE* stream_ = nullptr;
};

void write_report(const std::string& path, const FileReport& report) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << encode_report(report);
}

int run_one(std::span<const std::string> args, const SingleRun& run) {
  const ConsoleStream stream(run);
  const bool live = !run.quiet && (run.pipe ? platform::stderr_is_terminal() : platform::stdout_is_terminal());
  core::Console console(stream.get(), live, run.quiet || run.pipe ? nullptr : stderr);
  int status = 0;
  std::string stopRoutine;
  std::vector<std::string> block;
  std::string failMessage;  // the message fail() printed, which names the error best
  {
    state::RunContext ctx(console);
    try {
      TAVO(ctx, args, run.tokens);
    } catch (const core::FatalStop& stop) {
      block = console.last_block();
      failMessage = stop.message();
      stopRoutine = stop.routine();
      console.begin_errors();
      console.new_line(stop.stop_line());
      status = 1;
    } catch (const std::exception& e) {
      console.begin_errors();
      console.new_line(std::string("Internal error - ") + e.what());
      block = console.last_block();
      stopRoutine = "TAVO";
      console.new_line("STOP [TAVO]");
      status = 1;
    }
    if (run.reportPath) write_report(*run.reportPath, file_report(ctx, stopRoutine, block, failMessage));
  }  // every file is closed here; the scratch file has no name left on disk
  console.finish();
  if (run.quiet && status != 0) {
    std::FILE* errors = stderr;
    for (const auto& line : block) std::fprintf(errors, "%s\n", line.c_str());
    std::fprintf(errors, "STOP [%s]\n", stopRoutine.c_str());
    std::fflush(errors);
  }
  return status;
}

std::string upper(std::string_view text) { return UPCASE(std::string(text)); }

bool is_version_request(std::string_view arg) {
  const auto up = upper(arg);
  return up == "--VERSION" || up == "/VERSION";
}

// The switches that exist only beside the switches of the original program.
bool is_quiet(std::string_view token) { return upper(token) == "/QUIET"; }

std::optional<std::string_view> batch_only_switch(std::string_view token) {
  const auto up = upper(token);
  for (const std::string_view name : {"/JOBS", "/TIMEOUT", "/MANIFEST"}) {
    if (up.starts_with(name) && up.size() > name.size() && (up[name.size()] == '=' || up[name.size()] == ':')) {
      return name;
    }
  }
  return std::nullopt;
}

// Whether the /FILE= that the run takes (the first one, the command line before TAVOCL) is "-".
bool output_is_pipe(const std::vector<std::string>& tokens, std::string_view tavocl) {
  auto all = tokens;
  for (auto& w : tavocl_tokens(tavocl)) all.push_back(std::move(w));
  for (const auto& t : all) {
    const auto up = upper(t.substr(0, std::min(t.size(), kSwitchLength)));
    if (up.starts_with("/FILE=") || up.starts_with("/FILE:")) {
      auto value = t.substr(6);
      while (!value.empty() && value.back() == ' ') value.pop_back();
      return value == "-";
    }
  }
  return false;
}

// A switch of a /BATCH run given to a run of one file.
int refuse_batch_switch(std::string_view name) {
  core::Console console(stdout, platform::stdout_is_terminal(), stderr);
  console.append(kBanner);
  console.SCRL();
  console.begin_errors();
  console.new_line(std::string(name) + "= needs /BATCH");
  console.new_line("STOP [TAVO]");
  console.finish();
  return 1;
}

// An option the table does not know, or one without its value: the run stops before anything
// is opened, with exit status 2.
int usage_error(std::string_view message) {
  core::Console console(stdout, platform::stdout_is_terminal(), stderr);
  console.append(kBanner);
  console.SCRL();
  console.begin_errors();
  console.new_line(message);
  console.new_line(kUsageHint);
  console.new_line("STOP [TAVO]");
  console.finish();
  return 2;
}

int print_version() {
  std::printf("tavo %s\n%s\n", TAVO_VERSION, kBanner);
  return 0;
}

}  // namespace

int run_program(std::span<const std::string> typed) {
  if (const char* report = std::getenv(kBatchRecordVariable); report != nullptr && *report != '\0') {
    const std::string path(report);
    ::unsetenv(kBatchRecordVariable);
    // The log keeps every finished line even when the run is killed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A file of a /BATCH run: its parent passes switches and names only.
    return run_one(typed, {.tokens = Tokens::Whole, .quiet = false, .pipe = false, .reportPath = path});
  }
  const auto translation = translate_gnu_options(typed);
  if (translation.error) return usage_error(*translation.error);
  const std::span<const std::string> args(translation.args);
  if (std::any_of(args.begin(), args.end(), is_version_request)) return print_version();
  if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return upper(a) == "/BATCH"; })) {
    return run_batch(args);
  }

  const char* tavoclValue = std::getenv("TAVOCL");
  const std::string tavocl = tavoclValue != nullptr ? tavoclValue : "";
  auto tokens = command_line_tokens(args);
  for (const auto& t : tokens) {
    if (const auto name = batch_only_switch(t)) return refuse_batch_switch(*name);
  }
  SingleRun run;
  run.pipe = output_is_pipe(tokens, tavocl);
  if (std::any_of(tokens.begin(), tokens.end(), [](const std::string& t) { return is_quiet(t); })) {
    std::erase_if(tokens, [](const std::string& t) { return is_quiet(t); });
    run.quiet = true;
    run.tokens = Tokens::Whole;
    return run_one(tokens, run);
  }
  return run_one(args, run);
}

}  // namespace app
