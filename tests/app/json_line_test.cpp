// Manifest lines: valid JSON whatever bytes a file name holds.
#include <gtest/gtest.h>

#include <cmath>

#include "app/json_line.h"

namespace app {
namespace {

// Valid multi-byte sequences pass through unchanged, while control characters and 7Fh are escaped.
// In the invalid cases each byte becomes its own replacement character, EF BF BD, so the two bytes
// of a cut sequence give two of them. The text with a NUL is built with an explicit length, since
// a plain literal would end at the NUL.
TEST(JsonLineTest, StringsAreEscapedAndKeptValidUtf8) {
  struct Case {
    std::string text;
    std::string json;
  } cases[] = {
      {"plain.pci", "\"plain.pci\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\tnl\ncr\r", "\"tab\\tnl\\ncr\\r\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x96\x8A", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x96\x8A\""},
      // Bytes that are no UTF-8: a Latin-1 e acute, a cut sequence, an overlong slash, a surrogate.
      {"caf\xE9", "\"caf\xEF\xBF\xBD\""},
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
  };
  for (const auto& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.json;
}

TEST(JsonLineTest, FieldsInTheirOrderOnOneLine) {
  JsonLine inner;
  // The double nearest to 1.005 lies slightly below it, so two decimals give 1.00 and not 1.01.
  // JSON has no NaN, so that value is written as null.
  inner.real("x", 1.005, 2).real("nan", std::nan(""), 2);
  JsonLine j;
  j.text("input", "a.pci").texts("outputs", {"a.ps", "b\"c"}).texts("none", {}).number("n", -3);
  j.flag("ok", true).null("stop").numbers("pens", {1, 16}).object("e", inner);
  j.text_or_null("m", std::nullopt).text_or_null("k", std::string("v"));
  EXPECT_EQ(j.line(),
            "{\"input\": \"a.pci\", \"outputs\": [\"a.ps\", \"b\\\"c\"], \"none\": [], \"n\": -3, \"ok\": true, "
            "\"stop\": null, \"pens\": [1, 16], \"e\": {\"x\": 1.00, \"nan\": null}, \"m\": null, \"k\": \"v\"}\n");
}

}  // namespace
}  // namespace app
