// The configuration file: how the host talked to the plot controller when the plot file was
// recorded (sync characters, EOM, checksum, handshake).
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>


namespace state {
struct RunContext;
}

namespace app {

// A line longer than this (its line end not counted), or more bytes than kMaxConfiguration
// read before the last value, is a read error: no file can make the reader hold or scan more.
constexpr std::size_t kMaxConfigurationLine = 256;
constexpr std::size_t kMaxConfigurationBytes = 64 * 1024;

// Reads the six lines into ctx.protocol, checking each value as soon as it is read.
void read_configuration(state::RunContext& ctx, std::istream& in);
// The four echo lines.
void echo_configuration(state::RunContext& ctx);

// The first item of a line in free form: leading blanks skipped, ended by a blank, a comma or
// the end of the line.
std::string_view first_item(std::string_view line);
std::optional<long> parse_integer_item(std::string_view item);
std::optional<bool> parse_logical_item(std::string_view item);

}  // namespace app
