// The run's limit on vector records from the environment variable TAVO_MAX_RECORDS.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "state/run_context.h"

namespace app {

// The limit a setting names: a decimal number of records above 0 (larger values count as the
// largest record number); nothing for any other text.
std::optional<std::int64_t> parse_record_limit(std::string_view text);

// Applies TAVO_MAX_RECORDS when it is set; a value that is not a number is ignored with a
// warning and the default stays.
void apply_record_limit(state::RunContext& ctx);

}  // namespace app
