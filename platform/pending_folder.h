// Files that take their names only when the run gives them, held meanwhile in one hidden
// folder ".tavo-XXXXXXXXXX" beside their final names, as files "0", "1", ...: the further
// pages of an output (named together with it, or none of them), the logs of a batch (each
// when its file ends). The folder and what it holds go with discard(), the destructor and a
// fatal signal, so a run that ends early leaves no page behind.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class PendingFolder {
 public:
  PendingFolder() = default;
  PendingFolder(const PendingFolder&) = delete;
  PendingFolder& operator=(const PendingFolder&) = delete;
  PendingFolder(PendingFolder&& other) noexcept;
  PendingFolder& operator=(PendingFolder&& other) noexcept;
  ~PendingFolder();

  // A new hidden file that is to take the name `path`, which must lie in the folder of the
  // files before it; returns its descriptor for writing, or -1 with errno set (the final name
  // is checked as check_final_name() does; another folder fails with EXDEV).
  int create(const std::string& path, bool replace);
  std::size_t size() const { return files_.size(); }
  const std::string& final_path(std::size_t index) const { return files_[index].final; }
  // Where file `index` is until it takes its name.
  std::string hidden_path(std::size_t index) const;
  // Gives file `index` its name; returns 0 or the errno (EEXIST: the name appeared meanwhile
  // and may not be replaced). The hidden file is gone either way.
  int commit(std::size_t index);
  // 0 when every file not yet named could take its name now, else the errno of the first
  // that could not.
  int check_all() const;
  // Gives every file not yet named its name. When one fails, those it gave without replacing
  // a file are taken back and the rest are removed; returns 0 or the errno.
  int commit_all();
  void discard();

 private:
  struct File {
    std::string final;
    bool replace = false;
    bool done = false;
  };
  void remove_folder_if_done();
  std::string folder_;   // the hidden folder, with its final slash
  std::string parent_;   // the folder of the final names, with its final slash ("" for ".")
  std::vector<File> files_;
  int slot_ = -1;
};

}  // namespace platform
