// Test helpers: a fresh folder per test, small file helpers, and running build/tavo in a
// folder with a chosen environment.
#pragma once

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
  int status = -1;     // exit status
  std::string out;     // standard output
  std::vector<std::string> lines;  // standard output split at '\n'
  bool contains_line(const std::string& line) const;
};

// Runs build/tavo with the arguments in `dir`. The environment holds PATH and HOME and only
// the variables given (TAVOCL, TAVOTMP, TAVOCFG, TAVO_DEV_* ...); standard input is `stdinText`.
RunResult run_tavo(const std::filesystem::path& dir, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env = {}, const std::string& stdinText = "");

}  // namespace support
