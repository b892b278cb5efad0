/*
 * Compresses spans of bytes with zlib and passes the result to a callback in pieces of at most 64
 * KiB, one stream after another from the same object.
 */
#include "page_out/deflate_stream.h"

#include <stdexcept>

namespace page_out {

DeflateStream::DeflateStream(Output output, int level) : output_(std::move(output)) {
  if (deflateInit(&z_, level) != Z_OK) throw std::bad_alloc();
}

DeflateStream::~DeflateStream() { deflateEnd(&z_); }

void DeflateStream::write(std::span<const std::uint8_t> bytes) {
  // zlib takes a non-const pointer but does not write through it.
  z_.next_in = const_cast<Bytef*>(bytes.data());
  z_.avail_in = static_cast<uInt>(bytes.size());
  run(Z_NO_FLUSH);
}

std::uint64_t DeflateStream::finish() {
  z_.next_in = nullptr;
  z_.avail_in = 0;
  run(Z_FINISH);
  // Keeps the level and zlib's memory, so the next write needs no new deflateInit.
  deflateReset(&z_);
  const auto total = compressed_;
  compressed_ = 0;
  return total;
}

void DeflateStream::run(int flush) {
  for (;;) {
    z_.next_out = out_;
    z_.avail_out = sizeof out_;
    const int status = deflate(&z_, flush);
    if (status == Z_STREAM_ERROR) throw std::logic_error("deflate stream state");
    const auto n = sizeof out_ - z_.avail_out;
    compressed_ += n;
    if (n > 0) output_(std::span<const std::uint8_t>(out_, n));
    // A full buffer may mean more output is pending, so the loop goes round again; spare room
    // means the input is used up. Finishing waits for the end of the stream instead.
    if (flush == Z_FINISH ? status == Z_STREAM_END : z_.avail_out != 0) return;
  }
}

}  // namespace page_out
