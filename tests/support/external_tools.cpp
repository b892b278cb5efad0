// Finding the external programs of the tests on PATH, and the verdict when one is missing.
#include "tests/support/external_tools.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace support {
namespace {

bool ci_run(const char* ci) { return ci != nullptr && std::string_view(ci) == "true"; }

ToolCheck missing(std::string message, const char* ci) {
  if (!ci_run(ci)) return {ToolVerdict::Skip, std::move(message)};
  return {ToolVerdict::Fail, std::move(message) + "; under CI=true the test fails"};
}

}  // namespace

bool on_path(std::string_view program, std::string_view path) {
  if (program.empty() || program.find('/') != std::string_view::npos) return false;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(':', start);
    if (end == std::string_view::npos) end = path.size();
    // An empty entry is the current folder, as the shell reads PATH.
    const std::filesystem::path folder(end == start ? std::string_view(".") : path.substr(start, end - start));
    const std::filesystem::path file = folder / program;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

ToolCheck check_tool(std::string_view program, const char* ci, const char* path) {
  const auto* tool = std::find_if(kExternalTools.begin(), kExternalTools.end(),
                                  [&](const ExternalTool& t) { return t.program == program; });
  if (tool == kExternalTools.end())
    return {ToolVerdict::Fail, std::string(program) + " is not in kExternalTools (tests/support/external_tools.h)"};
  // Without PATH, the folders the C library searches then.
  if (on_path(program, path == nullptr ? "/bin:/usr/bin" : path)) return {};
  return missing(std::string(program) + " is not installed (Debian package " + std::string(tool->package) + ")", ci);
}

ToolCheck unavailable(std::string message, const char* ci) { return missing(std::move(message), ci); }

}  // namespace support
