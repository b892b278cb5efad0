// The output of one page of a format that writes one document a page (SVG, PNG): the run's
// output file for the first page, a file of its own for each further page ("name.2.svg"),
// named on the console with the format's label. A further page's file takes its name together
// with the run's output when the run ends well, so a run that stops leaves none behind.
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
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  platform::OutputFile& output() { return own_ ? file_ : ctx_.output; }
  // Writes out what is buffered; a file of its own is closed. A failed write stops the run
  // with "Write error output file" in the name of the routine.
  void complete();

 private:
  vector_out::OutputContext& ctx_;
  std::string_view routine_;
  bool own_ = false;
  std::string name_;
  platform::OutputFile file_;
};

}  // namespace page_out
