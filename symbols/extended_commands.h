// The sub-commands of EXTENDED CHARACTER that keep the user symbols and skip the commands of
// electrostatic and raster plotters.
#pragma once

#include <cstdint>
#include <string_view>


namespace state {
struct RunContext;
}

namespace symbols {

// Reads one user symbol definition into the store (codes 288 to 479).
void DEFSYM(state::RunContext& ctx, std::int32_t code);
// Empties the 96 user symbols of the current symbol set.
void UERASE(state::RunContext& ctx);
// Reports and skips one 951 or RVI command.
void IGNRAS(state::RunContext& ctx, std::int32_t code);

struct SkippedCommand {
  std::string_view name;
  std::int8_t skip;  // parameter characters; 126 or more cannot be skipped
};
// The skip table entry of 951 codes 16 to 27 and RVI codes 32 to 44.
SkippedCommand skipped_command(std::int32_t code);

}  // namespace symbols
