// The result of one file of a /BATCH run, and how it is told: its line on the console, its
// object in the manifest, and the manifest file that only ever holds whole lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/batch_plan.h"
#include "app/file_report.h"

namespace app {

enum class Outcome { Converted, Skipped, Failed, Refused, Interrupted, Partial };

struct FileResult {
  Outcome outcome = Outcome::Failed;
  std::string reason;  // why it failed or was refused
  std::optional<FileReport> report;
  std::optional<int> exitStatus;
  std::optional<int> signal;
  double seconds = 0;
  bool logWritten = false;
};

FileResult outcome_of(Outcome outcome, std::string reason = {});

// A name as the console shows it: upper case, control bytes in their visible form.
std::string shown(std::string_view name);
// Text from outside (a path) with control bytes in their visible form.
std::string visible(std::string_view text);
// "1 plot", "2 plots".
std::string counted(std::uint32_t n, const char* word);

// "HOUSE.PCI -> out/house.ps  1 plot, 103 vectors", "BAD.PCI  FAILED  STOP [RDBUFF] Buffer full" ...
std::string file_line(const PlannedFile& file, const FileResult& result);
// The file's JSON object on one line, with its line end.
std::string manifest_line(const PlannedFile& file, const FileResult& result);

// Each line is written whole by one write; a line cut short (a full disk) is taken back.
class ManifestFile {
 public:
  ManifestFile() = default;
  ManifestFile(const ManifestFile&) = delete;
  ManifestFile& operator=(const ManifestFile&) = delete;
  ~ManifestFile();
  // Appends to the file (never through a symbolic link), which other runs may share: it is
  // never emptied.
  bool open(const std::string& path);
  // True also when no manifest was asked for.
  bool append(const std::string& line);

 private:
  int fd_ = -1;
};

}  // namespace app
