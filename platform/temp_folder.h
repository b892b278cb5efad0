// A new folder under TMPDIR (else /tmp) for files that live only as long as the object, removed
// with everything in it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class TempFolder {
 public:
  // The folder's name begins with `prefix` ("tavo-batch-").
  explicit TempFolder(std::string_view prefix);
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  bool ok() const { return !path_.empty(); }
  // Empty when the folder could not be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace platform
