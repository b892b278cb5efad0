// One plot file and its switches as the library holds them, and the runs made of it: a
// conversion to a format, or a read of its vectors. Each run is the program's own run sequence
// with a console that writes into memory, from the banner on, so the library sees exactly what
// the command line does; its stop becomes a status and the lines the console would show.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tavo/tavo.h"

namespace state {
struct RunContext;
}

namespace api {

struct Output {
  std::string path;  // empty when the output is kept in memory
  std::vector<std::uint8_t> bytes;
};

class Conversion {
 public:
  Conversion(std::string path, std::vector<std::string> switches);
  Conversion(std::vector<std::uint8_t> bytes, std::vector<std::string> switches);

  // `outputPath` empty: the outputs are kept in memory.
  tavo_status convert(std::string_view format, const std::string& outputPath);
  tavo_status read_vectors();

  tavo_status status() const { return status_; }
  const std::string& message() const { return message_; }
  const std::string& stop_line() const { return stopLine_; }
  const std::string& report() const { return report_; }
  const tavo_summary& summary() const { return summary_; }
  const tavo_link& link() const { return link_; }
  const std::vector<Output>& outputs() const { return outputs_; }
  const std::vector<tavo_vector>& vectors() const { return vectors_; }

 private:
  // Runs `step` in a run context of its own and keeps what the run said.
  tavo_status run(const std::function<void(state::RunContext&)>& step);
  tavo_status refuse(std::string message);
  // The plot file token and the switches after the ones the library puts first.
  std::vector<std::string> arguments(std::vector<std::string> first) const;

  std::string path_;
  std::optional<std::vector<std::uint8_t>> bytes_;
  std::vector<std::string> switches_;

  tavo_status status_ = TAVO_OK;
  std::string message_;
  std::string stopLine_;
  std::string report_;
  tavo_summary summary_{};
  tavo_link link_{};
  std::vector<Output> outputs_;
  std::vector<tavo_vector> vectors_;
};

}  // namespace api
