/*
 * Hands text and bytes to the output and checks its state after each operation; whatever fails
 * ends in failed(), which reports only the first failure.
 */
#include "vector_out/byte_sink.h"

#include "core/fatal_stop.h"

namespace vector_out {

ByteSink& ByteSink::write(std::string_view text) {
  out_.write(text);
  if (!out_.ok()) failed();
  return *this;
}

ByteSink& ByteSink::write(std::span<const std::uint8_t> bytes) {
  out_.write(bytes);
  if (!out_.ok()) failed();
  return *this;
}

void ByteSink::flush() {
  if (!out_.flush()) failed();
}

void ByteSink::close() {
  if (!out_.close()) failed();
}

void ByteSink::failed() {
  if (reported_) return;
  // Set before the handler runs, so a write made from inside it cannot report again.
  reported_ = true;
  if (handler_) {
    handler_();
    return;
  }
  core::fail(console_, "Write error output file", routine_);
}

}  // namespace vector_out
