// The output of one page of a format that writes one document a page (SVG, PNG): the run's
// output file for the first page, a file of its own for each further page ("name.2.svg"),
// named on the console with the format's label. A further page's file takes its name together
// with the run's output when the run ends well, so a run that stops leaves none behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "render/output_context.h"

namespace page_out {

// The file of page `number` of a format written one document a page: the name itself for
// page 1, "name.2.ext", "name.3.ext", ... after it. A name of DOS form has one dot at most, so
// no output named after such an input (or given in such a form) is ever a page of another.
std::string page_file_name(std::string_view name, std::int32_t number);

class PageFile {
 public:
  // Opens the file of page `number`, named on the console after the format's label; an open
  // error stops the run in the name of `routine`.
  PageFile(const render::OutputContext& out, std::int32_t number, std::string_view routine);
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  platform::OutputFile& output() { return own_ ? file_ : out_.output; }
  // Writes out what is buffered; a file of its own is closed. A failed write stops the run
  // with "Write error output file" in the name of the routine.
  void complete();

 private:
  const render::OutputContext& out_;
  std::string_view routine_;
  bool own_ = false;
  std::string name_;
  platform::OutputFile file_;
};

}  // namespace page_out
