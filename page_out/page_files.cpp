#include "page_out/page_files.h"

#include <cerrno>
#include <cstring>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "core/run_options.h"
#include "platform/pending_name.h"
#include "vector_out/byte_sink.h"

namespace page_out {

namespace {

// "Open error output file NAME", the reason on its own line, then the stop.
[[noreturn]] void open_error(core::Console& console, const std::string& name, int error, bool mayExist,
                             std::string_view routine) {
  console.begin_errors();
  console.new_line("Open error output file ");
  console.append_untrusted(name);
  console.new_line(mayExist && error == EEXIST ? "File may already exist, use /OPEN to overwrite" : std::strerror(error));
  core::stop(routine);
}

}  // namespace

std::string page_file_name(std::string_view name, std::int32_t number) {
  if (number <= 1) return std::string(name);
  const auto slash = name.find_last_of('/');
  const auto dot = name.find_last_of('.');
  const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  const auto stem = hasExtension ? name.substr(0, dot) : name;
  const auto extension = hasExtension ? name.substr(dot) : std::string_view{};
  return std::string(stem) + "-" + std::to_string(number) + std::string(extension);
}

PageFile::PageFile(const render::OutputContext& out, std::int32_t number, std::string_view routine)
    : out_(out), routine_(routine) {
  const auto& o = out.options;
  // Page 1 is the run's output; a device takes every page, one after the other.
  if (number <= 1 || platform::device_path(o.outputFileName)) return;
  own_ = true;
  name_ = page_file_name(o.outputFileName, number);
  const auto path = page_file_name(o.outputFilePath, number);
  out.console.new_line(std::string(out.format.label));
  out.console.append_untrusted(name_);
  // A regular file takes its name only when it is whole, as the run's output does.
  const bool opened = platform::is_device_path(path)
                          ? (o.overwriteOutput ? file_.open_truncate(path) : file_.create_new(path))
                          : file_.open_pending(path, o.overwriteOutput);
  if (!opened) open_error(out.console, name_, file_.open_error(), !o.overwriteOutput, routine);
}

void PageFile::complete() {
  vector_out::ByteSink sink(output(), out_.console, routine_);
  sink.flush();
  if (!own_) return;
  const int error = file_.commit();
  if (error == EIO) core::fail(out_.console, "Write error output file", routine_);
  if (error != 0) open_error(out_.console, name_, error, !out_.options.overwriteOutput, routine_);
}

}  // namespace page_out
