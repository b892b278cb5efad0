#include "page_out/page_files.h"

#include <filesystem>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "core/run_options.h"
#include "page_out/drawing_page.h"
#include "vector_out/byte_sink.h"

namespace page_out {

PageFile::PageFile(vector_out::OutputContext& ctx, std::string_view label, std::int32_t number,
                   std::string_view routine)
    : ctx_(ctx), routine_(routine) {
  const auto& o = ctx.options;
  // Page 1 is the run's output; a device takes every page, one after the other.
  if (number <= 1 || platform::device_path(o.outputFileName)) return;
  own_ = true;
  const auto name = page_file_name(o.outputFileName, number);
  path_ = page_file_name(o.outputFilePath, number);
  ctx.console.new_line(std::string(label) + name);
  const bool opened = o.overwriteOutput ? file_.open_truncate(path_) : file_.create_new(path_);
  if (!opened) {
    own_ = false;
    ctx.console.new_line("Open error output file " + name);
    if (!o.overwriteOutput) ctx.console.new_line("File may already exist, use /OPEN to overwrite");
    core::stop(routine);
  }
}

PageFile::~PageFile() {
  if (!own_ || complete_) return;
  file_.close();
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

void PageFile::complete() {
  vector_out::ByteSink sink(output(), ctx_.console, routine_);
  if (own_) {
    sink.close();
  } else {
    sink.flush();
  }
  complete_ = true;
}

}  // namespace page_out
