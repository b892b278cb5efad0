// Limits from the environment: what counts as a number, and the warning for what does not.
#include "core/limit_setting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace core {
namespace {

// The second argument, 1000, is the largest value accepted: 999 passes unchanged, while 1001 and a
// digit string too long for 64 bits both come back as 1000 instead of being refused. Blanks after
// the digits are tolerated, a blank before them is not.
TEST(LimitSetting, DecimalNumbersAboveZeroClampedAtTheLargest) {
  const struct {
    const char* text;
    std::optional<std::int64_t> want;
  } cases[] = {
      {"1", 1},
      {"999", 999},
      {"42  ", 42},
      {"99999999999999999999999999", 1000},
      {"1001", 1000},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-5", std::nullopt},
      {"12k", std::nullopt},
      {" 12", std::nullopt},
      {"1e6", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_limit(c.text, 1000), c.want);
  }
}

TEST(LimitSetting, TheEnvironmentOrTheFallback) {
  Console console;
  ::unsetenv("TAVO_TEST_LIMIT");
  EXPECT_EQ(limit_from_environment(console, "TAVO_TEST_LIMIT", "bytes", 7, 100), 7);
  ::setenv("TAVO_TEST_LIMIT", "55", 1);
  EXPECT_EQ(limit_from_environment(console, "TAVO_TEST_LIMIT", "bytes", 7, 100), 55);
  // Checked before the bad value is set: neither an unset variable nor a valid one may print, so
  // the text found below can only come from "lots".
  EXPECT_TRUE(console.current_line().empty());
  ::setenv("TAVO_TEST_LIMIT", "lots", 1);
  EXPECT_EQ(limit_from_environment(console, "TAVO_TEST_LIMIT", "bytes", 7, 100), 7);
  EXPECT_EQ(console.current_line(), "TAVO_TEST_LIMIT is not a number of bytes, ignored");
  ::unsetenv("TAVO_TEST_LIMIT");
}

}  // namespace
}  // namespace core
