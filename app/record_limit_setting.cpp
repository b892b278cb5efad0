#include "app/record_limit_setting.h"

#include <limits>

#include "core/limit_setting.h"

namespace app {

std::optional<std::int64_t> parse_record_limit(std::string_view text) {
  return core::parse_limit(text, std::numeric_limits<std::int32_t>::max());
}

void apply_record_limit(state::RunContext& ctx) {
  // 0 keeps the default that grows with the input.
  ctx.vectors.set_record_limit(core::limit_from_environment(ctx.console, "TAVO_MAX_RECORDS", "records", 0,
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace app
