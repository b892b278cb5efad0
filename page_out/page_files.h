// The output of one page of a format that writes one document a page (SVG, PNG): the run's
// output file for the first page, a file of its own for each further page ("name-2.svg"),
// named on the console with the format's label. A page file that is not complete when the
// run stops is removed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "vector_out/output_context.h"

namespace page_out {

class PageFile {
 public:
  // Opens the file of page `number`; an open error stops the run in the name of `routine`.
  PageFile(vector_out::OutputContext& ctx, std::string_view label, std::int32_t number, std::string_view routine);
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  platform::OutputFile& output() { return own_ ? file_ : ctx_.output; }
  // Writes out what is buffered and closes a file of its own; a failed write stops the run
  // with "Write error output file" in the name of the routine.
  void complete();

 private:
  vector_out::OutputContext& ctx_;
  std::string_view routine_;
  bool own_ = false;
  bool complete_ = false;
  std::string path_;
  platform::OutputFile file_;
};

}  // namespace page_out
