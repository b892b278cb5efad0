// zlib's deflate as a stream: bytes in, compressed bytes out through a callback, as a PDF
// content stream needs them (/FlateDecode). Level 4 is the benchmark's choice: a quarter
// of the time of level 6 for 5% more bytes.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <span>

namespace page_out {

class DeflateStream {
 public:
  using Output = std::function<void(std::span<const std::uint8_t>)>;
  explicit DeflateStream(Output output, int level = 4);
  ~DeflateStream();
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;

  void write(std::span<const std::uint8_t> bytes);
  // Ends the stream and returns its compressed length; the next write begins a new stream.
  std::uint64_t finish();

 private:
  void run(int flush);
  Output output_;
  z_stream z_{};
  std::uint64_t compressed_ = 0;
  std::uint8_t out_[64 * 1024];
};

}  // namespace page_out
