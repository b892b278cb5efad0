/*
 * Builds a JSON object by appending its members to one string in the order of the calls. The
 * public adders turn their value into JSON text and end in raw(), which puts in the separator and
 * the quoted key. json_string makes the literals, with utf8_length deciding which bytes can be
 * copied as they are. Keys are not compared, so the caller must not add the same one twice.
 */
#include "app/json_line.h"

#include <cmath>
#include <cstdio>

namespace app {
namespace {

// Length of the UTF-8 sequence at the start of `s`, or 0 when it is not a valid one.
std::size_t utf8_length(std::string_view s) {
  // The text must not be empty, as its first byte is read without a check.
  const auto b = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // The index is tested first, so a sequence cut off at the end of the text gives 0 and is not
  // read past the end.
  const auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    // Below 90 the character would fit in three bytes (overlong); after F4, from 90 on, it would
    // lie above U+10FFFF.
    if (c == 0xF0 && b(1) < 0x90) return 0;
    if (c == 0xF4 && b(1) >= 0x90) return 0;
    return 4;
  }
  return 0;
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    const auto n = utf8_length(text);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is dropped, so the text behind it is kept: the bytes E2 41 give U+FFFD and
      // then "A".
      text.remove_prefix(1);
      continue;
    }
    if (n > 1) {
      out.append(text.substr(0, n));
      text.remove_prefix(n);
      continue;
    }
    const char c = text.front();
    text.remove_prefix(1);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// The json text goes in unchecked, so it must already be a complete JSON value.
JsonLine& JsonLine::raw(std::string_view key, std::string_view json) {
  if (!fields_.empty()) fields_ += ", ";
  fields_ += json_string(key);
  fields_ += ": ";
  fields_ += json;
  return *this;
}

JsonLine& JsonLine::text(std::string_view key, std::string_view value) { return raw(key, json_string(value)); }

JsonLine& JsonLine::text_or_null(std::string_view key, const std::optional<std::string>& value) {
  return value ? text(key, *value) : null(key);
}

JsonLine& JsonLine::number(std::string_view key, std::int64_t value) { return raw(key, std::to_string(value)); }

JsonLine& JsonLine::real(std::string_view key, double value, int decimals) {
  // JSON has no way to write infinity or NaN, so they become null.
  if (!std::isfinite(value)) return null(key);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return raw(key, buf);
}

JsonLine& JsonLine::flag(std::string_view key, bool value) { return raw(key, value ? "true" : "false"); }

JsonLine& JsonLine::null(std::string_view key) { return raw(key, "null"); }

JsonLine& JsonLine::texts(std::string_view key, const std::vector<std::string>& values) {
  std::string list = "[";
  // A size above 1 means that something already follows the bracket, so a comma is due.
  for (const auto& v : values) list += (list.size() > 1 ? ", " : "") + json_string(v);
  return raw(key, list + "]");
}

JsonLine& JsonLine::numbers(std::string_view key, const std::vector<int>& values) {
  std::string list = "[";
  for (const int v : values) list += (list.size() > 1 ? ", " : "") + std::to_string(v);
  return raw(key, list + "]");
}

// Copies the members the nested object has now; fields added to it later do not appear here.
JsonLine& JsonLine::object(std::string_view key, const JsonLine& value) { return raw(key, value.body()); }

}  // namespace app
