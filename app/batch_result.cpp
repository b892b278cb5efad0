/*
 * Puts the result of one file of a batch run into words, once as a console line and once as a JSON
 * line for the manifest, and appends the latter to a file. file_line() and manifest_line() take
 * the same plan and result; parts of the result may be absent, and both cope with a missing
 * report. ManifestFile must be opened before lines reach the disk, and it may share its file with
 * other runs, which shapes how it writes and how it takes back a line cut short.
 */
#include "app/batch_result.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <vector>

#include "app/json_line.h"
#include "app/options.h"
#include "core/console.h"

namespace app {
namespace {

const char* status_word(Outcome o) {
  switch (o) {
    case Outcome::Converted: return "converted";
    case Outcome::Skipped: return "skipped";
    case Outcome::Failed: return "failed";
    case Outcome::Refused: return "refused";
    case Outcome::Interrupted: return "interrupted";
    case Outcome::Partial: return "partial";
  }
  // Reached only by a value outside the enumeration; the switch has no default.
  return "failed";
}

JsonLine extents_object(const ExtentsMm& e) {
  JsonLine x;
  x.real("xmin", e.xmin, 2).real("ymin", e.ymin, 2).real("xmax", e.xmax, 2).real("ymax", e.ymax, 2);
  return x;
}

}  // namespace

// Passes the text through a console of its own, so names and reasons are shown under the console's
// rules for untrusted text and not as raw bytes.
std::string visible(std::string_view text) {
  core::Console memory;
  memory.append_untrusted(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  return memory.current_line();
}

std::string shown(std::string_view name) { return visible(UPCASE(std::string(name))); }

// Adds the plural ending except for one: "1 plot", "0 plots", "3 vectors".
std::string counted(std::uint32_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

FileResult outcome_of(Outcome outcome, std::string reason) {
  FileResult r;
  r.outcome = outcome;
  r.reason = std::move(reason);
  return r;
}

// Counts missing for want of a report are shown as 0, so the line keeps its form.
std::string file_line(const PlannedFile& f, const FileResult& r) {
  const auto name = shown(f.input);
  switch (r.outcome) {
    case Outcome::Converted: {
      const auto plots = r.report ? r.report->plots : 0;
      const auto vectors = r.report ? r.report->vectors : 0;
      return name + " -> " + visible(f.output) + "  " + counted(plots, "plot") + ", " + counted(vectors, "vector");
    }
    case Outcome::Skipped: return name + " -> " + visible(f.output) + "  skipped, output exists";
    case Outcome::Failed: return name + "  FAILED  " + r.reason;
    // The reason from the plan contains paths as typed, so it goes through visible() like the
    // names.
    case Outcome::Refused: return name + "  REFUSED  " + visible(r.reason);
    case Outcome::Interrupted: return name + "  INTERRUPTED";
    case Outcome::Partial: {
      const auto plots = r.report ? r.report->plots : 0;
      const auto byte = r.report && r.report->damageByte ? *r.report->damageByte : 0;
      return name + " -> " + visible(f.output) + "  PARTIAL  " + counted(plots, "plot") + ", damaged at byte " +
             std::to_string(byte) + " (" + (r.report ? r.report->damageStop : std::string()) + ")";
    }
  }
  return name;
}

// The line has the same keys for each outcome, with null or an empty list where nothing is known,
// so a reader need not test for them; "damage" is the exception.
std::string manifest_line(const PlannedFile& f, const FileResult& r) {
  JsonLine j;
  j.text("input", f.input);
  std::vector<std::string> outputs;
  const bool written = r.outcome == Outcome::Converted || r.outcome == Outcome::Partial;
  // The report's list comes first because a run can write several files. Without it the planned
  // name stands in, and a skipped file names the output that was already there. Failed, refused
  // and interrupted files list none.
  if (written && r.report && !r.report->outputs.empty()) {
    outputs = r.report->outputs;
  } else if (written || r.outcome == Outcome::Skipped) {
    outputs = {f.output};
  }
  j.texts("outputs", outputs);
  if (r.logWritten) {
    j.text("log", f.log);
  } else {
    j.null("log");
  }
  j.text("status", status_word(r.outcome));
  const auto& rep = r.report;
  j.text_or_null("stop", rep && !rep->stop.empty() ? std::optional(rep->stop) : std::nullopt);
  std::optional<std::string> message;
  if (rep && !rep->stop.empty()) message = rep->message;
  // The report's message goes with a stop and wins over the reason; with neither, the key is null.
  if (!r.reason.empty() && !(rep && !rep->stop.empty())) message = r.reason;
  j.text_or_null("message", message);
  j.texts("error_lines", rep ? rep->errorLines : std::vector<std::string>{});
  if (r.exitStatus) j.number("exit_status", *r.exitStatus); else j.null("exit_status");
  if (r.signal) j.number("signal", *r.signal); else j.null("signal");
  if (rep) {
    j.number("bytes_read", rep->bytesRead).number("messages", rep->messages).number("plots", rep->plots);
    j.number("vectors", rep->vectors);
    j.object("extents_mm", extents_object(rep->extents)).object("code_extents_mm", extents_object(rep->codeExtents));
    j.numbers("pens_used", rep->pensUsed);
    if (rep->linkKnown) {
      JsonLine link;
      link.number("sync_count", rep->syncCount).number("sync", rep->syncValue).number("eom", rep->eomValue);
      link.flag("checksum", rep->checksum).flag("xon_xoff", rep->xonXoff).text("source", rep->linkSource);
      j.object("link", link);
    } else {
      j.null("link");
    }
    // Only a partial output has the key: the lines of every other run stay as they were.
    if (rep->damageByte) {
      JsonLine damage;
      damage.number("byte", *rep->damageByte).text("stop", rep->damageStop);
      j.object("damage", damage);
    }
  } else {
    // The keys of the branch above, in the same order, must be kept in step with it when one is
    // added.
    for (const char* key : {"bytes_read", "messages", "plots", "vectors", "extents_mm", "code_extents_mm", "pens_used",
                            "link"}) {
      j.null(key);
    }
  }
  j.real("seconds", r.seconds, 3);
  return j.line();
}

ManifestFile::~ManifestFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool ManifestFile::open(const std::string& path) {
  // O_APPEND moves each write to the end at that moment, wherever other runs have brought it.
  // O_NOFOLLOW fails on a link as the last part of the path, and O_CLOEXEC keeps the descriptor
  // out of programs started later.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

bool ManifestFile::append(const std::string& line) {
  // With no manifest open this is a success, so callers can append without asking.
  if (fd_ < 0) return true;
  // One write, which the file system appends whole beside the lines of other runs.
  ssize_t n = -1;
  // Repeated only when a signal came before a byte was written; a partial write ends the loop and
  // is handled below.
  do {
    n = ::write(fd_, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(line.size())) return true;
  // A line cut short (a full disk) is taken back, but only while it is still the file's end:
  // a line another run appended after it is never cut.
  struct stat info {};
  if (n > 0 && ::fstat(fd_, &info) == 0 && info.st_size >= n) {
    // If 50 bytes of a line reach a file of 500, the size is 550 and the start 500; the last 50
    // bytes match the line and are cut off. Had another run added 30 more, the start would be 530,
    // the bytes would differ and the file would stay as it is.
    const off_t start = info.st_size - n;
    std::string tail(static_cast<std::size_t>(n), '\0');
    if (::pread(fd_, tail.data(), tail.size(), start) == n && tail == line.substr(0, static_cast<std::size_t>(n)) &&
        ::ftruncate(fd_, start) != 0) {
      // Nothing more can be done: the write error is reported either way.
    }
  }
  return false;
}

}  // namespace app
