// One JSON object on one line, built field by field (the lines of a /MANIFEST= file). Text
// that is not UTF-8 (file names may hold any bytes) keeps its valid sequences; every other
// byte becomes U+FFFD, so each line is valid JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class JsonLine {
 public:
  JsonLine& text(std::string_view key, std::string_view value);
  JsonLine& text_or_null(std::string_view key, const std::optional<std::string>& value);
  JsonLine& number(std::string_view key, std::int64_t value);
  // Fixed-point with `decimals` places.
  JsonLine& real(std::string_view key, double value, int decimals);
  JsonLine& flag(std::string_view key, bool value);
  JsonLine& null(std::string_view key);
  JsonLine& texts(std::string_view key, const std::vector<std::string>& values);
  JsonLine& numbers(std::string_view key, const std::vector<int>& values);
  // A nested object.
  JsonLine& object(std::string_view key, const JsonLine& value);

  // The object with its closing brace and a line end.
  std::string line() const { return body() + "\n"; }
  std::string body() const { return "{" + fields_ + "}"; }

 private:
  JsonLine& raw(std::string_view key, std::string_view json);
  std::string fields_;
};

// A JSON string literal for the text.
std::string json_string(std::string_view text);

}  // namespace app
