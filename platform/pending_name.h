// The name an output file takes only once it is whole. The bytes go to a hidden file
// ".tavo-XXXXXXXXXX" in the folder of the final name, and commit() moves it there in one step;
// until then the hidden file is removed by discard(), by the destructor and by a fatal signal,
// so a run that ends early leaves no empty, partial or mixed file behind.
#pragma once

#include <string>

namespace platform {

class PendingName {
 public:
  PendingName() = default;
  PendingName(const PendingName&) = delete;
  PendingName& operator=(const PendingName&) = delete;
  PendingName(PendingName&& other) noexcept;
  PendingName& operator=(PendingName&& other) noexcept;
  ~PendingName();

  // Creates the hidden file for `path` and returns its descriptor for writing, or -1 with
  // errno set. Without `replace` an existing `path` of any kind (a dangling symbolic link too)
  // fails with EEXIST; with it a folder fails with EISDIR.
  int create(const std::string& path, bool replace);
  bool active() const { return !hidden_.empty(); }
  const std::string& final_path() const { return final_; }
  bool replaces() const { return replace_; }
  // 0 when the file could take its name now, else the errno why not (see create()).
  int check() const;
  // Gives the hidden file (already closed by its writer) its name and returns 0, or the errno
  // of the failure: EEXIST when a file of that name appeared meanwhile and may not be
  // replaced. With `replace` a symbolic link of that name is itself replaced, never followed.
  // The hidden file is gone either way.
  int commit();
  void discard();

 private:
  std::string hidden_;
  std::string final_;
  bool replace_ = false;
  int slot_ = -1;
};

// True for an output path that is written directly as a device, not through a hidden file: an
// existing file that is neither a regular file nor a folder, and anything under /dev/ but a
// regular file there.
bool is_device_path(const std::string& path);

// True when both paths name one file (the same device and inode, symbolic links followed).
bool same_file(const std::string& a, const std::string& b);

}  // namespace platform
