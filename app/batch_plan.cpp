/*
 * Works out what a batch run will do before a file is converted. parse_batch_arguments() sorts the
 * command line into settings, inputs and switches to pass on; the two checks stop the run on an
 * unusable folder or manifest name. plan_files() then decides for each input whether to convert,
 * skip or refuse it, and file_arguments() builds the command line of one file's run. Paths are
 * compared through key_of(), so two spellings of one file count as the same.
 */
#include "app/batch_plan.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "app/options.h"
#include "core/console.h"
#include "core/fatal_stop.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The value of a `/NAME=value` or `/NAME:value` argument, as typed.
std::optional<std::string> value_of(std::string_view name, const std::string& arg, const std::string& upper) {
  // The name must be followed directly by a separator: "/JOBS=4" gives "4", while "/JOBS" and
  // "/JOBSX=4" give nothing. The position found in `upper` cuts `arg`, so the two must have the
  // same length.
  if (!upper.starts_with(name) || upper.size() <= name.size()) return std::nullopt;
  const char sep = upper[name.size()];
  if (sep != '=' && sep != ':') return std::nullopt;
  return arg.substr(name.size() + 1);
}

std::size_t read_jobs(core::Console& console, const std::string& text) {
  std::size_t jobs = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  // The whole text must be the number: "4x", "+4" and an empty value stop, as does a number too
  // large for the type.
  if (ec != std::errc() || ptr != text.data() + text.size() || jobs < 1 || jobs > 1024) {
    core::fail(console, "Wrong value in /JOBS=<n>, 1 to 1024", "TAVO");
  }
  return jobs;
}

double read_seconds(core::Console& console, const std::string& text) {
  const double value = VAL(text);
  // Written as a negation so that a NaN fails too. The character test leaves digits and points
  // only, which refuses signs and exponents such as "1e3". The upper limit is 365 days in seconds.
  if (!(value > 0.0) || value > 86400.0 * 365 || text.find_first_not_of("0123456789.") != std::string::npos) {
    core::fail(console, "Wrong value in /TIMEOUT=<seconds>", "TAVO");
  }
  return value;
}

bool is_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Links and dots are resolved as far as the path exists and the rest is kept, so an output that is
// not there yet has a key as well. When that fails, the path as typed serves as the key.
std::string key_of(const std::string& path) {
  std::error_code ec;
  const auto canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? path : canonical.string();
}

// The configuration files a child may read (TAVO.CFG or tavo.cfg here, else TAVOCFG), as keys.
std::set<std::string> configuration_keys() {
  std::set<std::string> keys;
  std::vector<std::string> names{"TAVO.CFG", "tavo.cfg"};
  if (const char* env = std::getenv("TAVOCFG"); env != nullptr && *env != '\0') names.emplace_back(env);
  std::error_code ec;
  for (const auto& name : names) {
    // The status is that of the link itself, so a link whose target is missing still counts as a
    // configuration file.
    if (fs::exists(fs::symlink_status(name, ec))) keys.insert(key_of(name));
  }
  return keys;
}

}  // namespace

// Called with the parsed settings, as it needs the full list of inputs. Without a manifest there
// is nothing to check.
void check_manifest_name(core::Console& console, const BatchSettings& settings) {
  if (!settings.manifest) return;
  const auto key = key_of(*settings.manifest);
  const auto message = "Manifest file " + *settings.manifest;
  for (const auto& input : settings.inputs) {
    if (key_of(input) == key) core::fail(console, message + " is an input", "TAVO");
  }
  if (configuration_keys().contains(key)) core::fail(console, message + " is the configuration file", "TAVO");
}

// The order of the tests matters: the batch run's own switches are taken out first, and what is
// left with a slash in front goes to the runs of the files.
BatchSettings parse_batch_arguments(core::Console& console, std::span<const std::string> args) {
  BatchSettings s;
  bool folderGiven = false;
  for (const auto& arg : args) {
    if (is_blank(arg)) continue;
    const auto up = UPCASE(arg);
    if (up == "/BATCH") continue;
    if (up == "/QUIET") {
      s.quiet = true;
    } else if (up.starts_with("/OPEN") && up.find('/', 1) == std::string::npos) {
      // A second slash makes the argument a path: "/open/a.pci" is an input, not this switch.
      s.overwrite = true;
    } else if (const auto jobs = value_of("/JOBS", arg, up)) {
      s.jobs = read_jobs(console, *jobs);
    } else if (const auto seconds = value_of("/TIMEOUT", arg, up)) {
      s.timeoutSeconds = read_seconds(console, *seconds);
    } else if (const auto manifest = value_of("/MANIFEST", arg, up)) {
      if (manifest->empty()) core::fail(console, "No file name in /MANIFEST=<file>", "TAVO");
      s.manifest = *manifest;
    } else if (const auto folder = value_of("/FILE", arg, up)) {
      if (*folder == "-") core::fail(console, "/FILE=- cannot be used with /BATCH", "TAVO");
      // The first /FILE= counts. The flag is needed because an empty folder is a valid value and
      // could not show that one was given.
      if (!folderGiven) s.outputFolder = *folder;
      folderGiven = true;
    } else if (up == "/LIST") {
      core::fail(console, "/LIST cannot be used with /BATCH", "TAVO");
    } else if (up.starts_with('/') && up.find('/', 1) == std::string::npos) {
      // One slash, at the front, means a switch; an absolute path such as "/plots/a.pci" has a
      // second one and becomes an input below.
      s.switches.push_back(arg);
    } else if (arg == "-") {
      core::fail(console, "Standard input cannot be a plot file of /BATCH", "TAVO");
    } else {
      s.inputs.push_back(arg);
    }
  }
  if (s.inputs.empty()) core::fail(console, "No PCI file specified", "TAVO");
  return s;
}

void check_output_folder(core::Console& console, const BatchSettings& settings) {
  const std::string folder = settings.outputFolder.empty() ? "." : settings.outputFolder;
  std::error_code ec;
  const auto status = fs::status(folder, ec);
  if (!fs::exists(status)) core::fail(console, "Output folder " + folder + " does not exist", "TAVO");
  if (!fs::is_directory(status)) core::fail(console, "Output folder " + folder + " is not a folder", "TAVO");
  // Creating a file in a folder takes both the write and the search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    core::fail(console, "Output folder " + folder + " is not writable", "TAVO");
  }
}

// Only the last ending is replaced: "in/a.b.pci" with folder "out" and ".pdf" gives "out/a.b.pdf".
// Inputs of the same name in different folders therefore meet in one output, which plan_files()
// refuses.
std::string output_name(std::string_view input, std::string_view folder, std::string_view extension) {
  const auto stem = fs::path(input).stem().string();
  const auto name = stem + std::string(extension);
  if (folder.empty()) return name;
  return std::string(folder) + (folder.ends_with('/') ? "" : "/") + name;
}

// The plans come back in the order of the inputs, one for each. The refusals for a name conflict
// are tested before the skip, so an existing output does not hide a conflict.
std::vector<PlannedFile> plan_files(const BatchSettings& settings, std::string_view extension) {
  std::set<std::string> inputs;
  for (const auto& input : settings.inputs) inputs.insert(key_of(input));
  const auto configuration = configuration_keys();
  const auto manifest = settings.manifest ? key_of(*settings.manifest) : std::string();
  // Why the output or the log of a file may not take its name, or "".
  const auto forbidden = [&](const std::string& path, const std::string& what) -> std::string {
    const auto key = key_of(path);
    if (inputs.contains(key)) return what + " " + path + " would replace an input";
    if (configuration.contains(key)) return what + " " + path + " would replace the configuration file";
    if (key == manifest) return what + " " + path + " is the manifest";
    return {};
  };

  std::vector<PlannedFile> files;
  std::vector<std::pair<std::string, std::size_t>> outputs;  // key, file that takes it
  std::set<std::string> taken;
  for (const auto& input : settings.inputs) {
    PlannedFile f;
    f.input = input;
    f.output = output_name(input, settings.outputFolder, extension);
    f.log = f.output + ".log";
    const auto key = key_of(f.output);
    std::error_code ec;
    // Looks at the link, not its target: an output that is a link exists even if it leads nowhere,
    // and with /OPEN it is refused below as not being a file.
    const auto status = fs::symlink_status(f.output, ec);
    f.outputExists = fs::exists(status);
    if (fs::path(input).filename().empty()) {
      f.plan = FilePlan::Refuse;
      f.reason = "not a file name";
    } else if (taken.contains(key)) {
      f.plan = FilePlan::Refuse;
      // `taken` answers whether the name is used, and this list tells by which input, for the
      // message.
      for (const auto& [k, index] : outputs) {
        if (k == key) f.reason = "output " + f.output + " is already the output of " + UPCASE(files[index].input);
      }
    } else if (auto why = forbidden(f.output, "output"); !why.empty()) {
      f.plan = FilePlan::Refuse;
      f.reason = std::move(why);
    } else if (auto whyLog = forbidden(f.log, "log"); !whyLog.empty()) {
      f.plan = FilePlan::Refuse;
      f.reason = std::move(whyLog);
    } else if (f.outputExists && !settings.overwrite) {
      f.plan = FilePlan::Skip;
    } else if (f.outputExists && !fs::is_regular_file(status)) {
      f.plan = FilePlan::Refuse;
      f.reason = "output " + f.output + " is not a file";
    } else if (f.outputExists && ::access(f.output.c_str(), W_OK) != 0) {
      f.plan = FilePlan::Refuse;
      f.reason = "output " + f.output + " may not be written";
    }
    // A skipped file holds its name too. With "a/x.pci" and "b/x.pci" and an existing output, the
    // first is skipped and the second refused. A refused file leaves the name free for a later
    // input.
    if (f.plan != FilePlan::Refuse) {
      taken.insert(key);
      // The size before the push below is the index this file is about to get, so the two must
      // stay in this order.
      outputs.emplace_back(key, files.size());
    }
    files.push_back(std::move(f));
  }
  return files;
}

// parse_batch_arguments() kept /FILE= and /OPEN out of the common switches, so they are added
// here, with the file's own output in place of the folder.
std::vector<std::string> file_arguments(const BatchSettings& settings, const PlannedFile& file) {
  std::vector<std::string> args{file.input};
  args.insert(args.end(), settings.switches.begin(), settings.switches.end());
  args.push_back("/FILE=" + file.output);
  if (settings.overwrite) args.emplace_back("/OPEN");
  return args;
}

}  // namespace app
