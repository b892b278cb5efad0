// The plan of a /BATCH run: its own switches, the switches every file's run gets, the inputs,
// and for each input its output and log name and whether it is converted, skipped (its output
// exists) or refused (its output would replace an input or the output of an earlier input).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class Console;
}

namespace app {

struct BatchSettings {
  std::vector<std::string> inputs;    // as typed, each argument whole
  std::vector<std::string> switches;  // given to every file's run as typed
  std::string outputFolder;           // "" for the current folder
  bool overwrite = false;             // /OPEN
  bool quiet = false;                 // /QUIET
  std::size_t jobs = 0;               // /JOBS=; 0: one per processor
  std::optional<double> timeoutSeconds;
  std::optional<std::string> manifest;
};

// Reads the command line of a /BATCH run (every argument is one token; none is left out).
// Errors print their message on the console and stop with STOP [TAVO].
BatchSettings parse_batch_arguments(core::Console& console, std::span<const std::string> args);

// Checks that the output folder exists and may be written; stops with its message otherwise.
void check_output_folder(core::Console& console, const BatchSettings& settings);

// Stops when the manifest would be written over an input or the configuration file.
void check_manifest_name(core::Console& console, const BatchSettings& settings);

enum class FilePlan { Convert, Skip, Refuse };

struct PlannedFile {
  std::string input;   // as typed
  std::string output;  // the path the output is written to
  std::string log;     // the output's path and ".log"
  FilePlan plan = FilePlan::Convert;
  std::string reason;  // why it is refused
  bool outputExists = false;
};

// The output name of an input: its name without the folder and the last ending, then the
// format's ending, in the output folder.
std::string output_name(std::string_view input, std::string_view folder, std::string_view extension);

std::vector<PlannedFile> plan_files(const BatchSettings& settings, std::string_view extension);

// The arguments of the run of one file.
std::vector<std::string> file_arguments(const BatchSettings& settings, const PlannedFile& file);

}  // namespace app
