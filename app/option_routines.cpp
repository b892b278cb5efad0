// The small routines of the option parser: upper-casing, reading numbers, device names, the
// pen tables, the CCRF model name, and the three echo lines of scale, pen map and dot widths.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "app/options.h"
#include "core/fatal_stop.h"
#include "core/real_text.h"
#include "state/run_context.h"

namespace app {
namespace {

std::string_view trim_right(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A value of VAL as a 32-bit real; what does not fit counts as unreadable.
float to_real(double value) {
  // The negated test also sends a NaN to 0, since a NaN fails every comparison. 1E39 fits a double
  // but not a float, so it gives 0 too.
  if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) return 0.0f;
  return static_cast<float>(value);
}

// Whether `field` is a number in list-directed form: [sign] digits [. digits] [exponent].
bool is_number(std::string_view field) {
  std::size_t p = 0;
  const auto digits = [&] {
    const auto from = p;
    while (p < field.size() && is_digit(field[p])) ++p;
    return p - from;
  };
  if (p < field.size() && (field[p] == '+' || field[p] == '-')) ++p;
  auto mantissa = digits();
  if (p < field.size() && field[p] == '.') {
    ++p;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" do not.
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (p < field.size() && std::string_view("EeDd").find(field[p]) != std::string_view::npos) {
    ++p;
    if (p < field.size() && (field[p] == '+' || field[p] == '-')) ++p;
    if (digits() == 0) return false;
  }
  // Left-over characters spoil the whole field: "12X" is unreadable, not 12.
  return p == field.size();
}

struct Model {
  int resolutionX;
  int resolutionY;
  std::string_view name;
};

// Both resolutions have to match a row. The pairs are all different, so the order of the rows does
// not matter.
constexpr std::array kModels{
    Model{200, 100, "52200 series, quick mode"},   Model{200, 200, "52200 series, normal mode"},
    Model{200, 400, "52200 series, quality mode"}, Model{406, 203, "52400 series, quick mode"},
    Model{406, 406, "52400 series, normal mode"},  Model{400, 400, "67400/68400 series"},
    Model{300, 150, "53300 series, quick mode"},   Model{300, 300, "53300 series, normal mode"},
    Model{300, 600, "53300 series, quality mode"}, Model{400, 200, "53400 series, quick mode"},
    Model{400, 800, "53400 series, quality mode"}, Model{360, 360, "5400 series"},
    Model{720, 720, "5300/5400R series"},
};

// Keeps each table entry one character wide in the echo lines: 12 shows as 9, -1 as 0.
char digit(std::int32_t value) { return static_cast<char>('0' + std::clamp(value, 0, 9)); }

}  // namespace

// Changes ASCII letters only, byte for byte, so UTF-8 text stays intact and offsets in the result
// also hold in the typed token.
std::string UPCASE(std::string text) {
  for (auto& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Reads the first field only, up to a blank or comma: "  1.5D2,7" gives 150. Unreadable text gives
// 0.0 just as a real zero does, so callers that care have to check the range.
double VAL(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  auto end = text.find_first_of(" ,", start);
  if (end == std::string_view::npos) end = text.size();
  const auto field = text.substr(start, end - start);
  if (!is_number(field)) return 0.0;

  // std::from_chars takes neither a leading plus nor D as the exponent letter, so both are
  // rewritten on a copy.
  std::string number(field.starts_with('+') ? field.substr(1) : field);
  std::replace_if(number.begin(), number.end(), [](char c) { return c == 'D' || c == 'd'; }, 'e');
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || ptr != number.data() + number.size()) return 0.0;
  return value;
}

// Without the delimiter one number serves for both: "300" gives 300 and 300, "400X200" gives 400
// and 200. Only the first delimiter splits, so "1X2X3" gives 1 and 0.
void PARAM(std::string_view text, char delimiter, float& first, float& second) {
  const auto at = text.find(delimiter);
  if (at == std::string_view::npos) {
    first = second = to_real(VAL(text));
  } else {
    first = to_real(VAL(text.substr(0, at)));
    second = to_real(VAL(text.substr(at + 1)));
  }
}

// The match is exact apart from trailing blanks: lower case or a closing colon, as in "LPT1:", is
// not recognised.
bool DOS(std::string_view name) {
  static constexpr std::array<std::string_view, 10> kDevices{"LPT1", "LPT2", "PRN",  "COM1", "COM2",
                                                             "COM3", "COM4", "AUX", "CON",  "NUL"};
  const auto trimmed = trim_right(name);
  return std::find(kDevices.begin(), kDevices.end(), trimmed) != kDevices.end();
}

void PDEF(state::RunContext& ctx, std::string_view token) {
  // Positions 7 to 15 of the token, the digits after "/PENS=", map pens 0 to 8.
  const auto last = std::min<std::size_t>(trim_right(token).size(), 15);
  // Positions count from 1. "/PENS=113" sets pens 0, 1 and 2 to 1, 1 and 3; the pens after them
  // keep their values.
  for (std::size_t pos = 7; pos <= last; ++pos) {
    const char c = token[pos - 1];
    if (!is_digit(c)) core::fail(ctx.console, "None-digit character in pen table", "PDEF");
    ctx.options.penMap.at(pos - 7) = c - '0';
  }
}

void WDTHDF(state::RunContext& ctx, std::string_view token) {
  // Positions 8 to 16, the digits after "/WIDTH=", give the dot widths of output pens 0 to 8.
  const auto last = std::min<std::size_t>(trim_right(token).size(), 16);
  for (std::size_t pos = 8; pos <= last; ++pos) {
    const char c = token[pos - 1];
    // Unlike in the pen map, 0 is refused here, because a pen needs a width of at least one dot.
    if (c < '1' || c > '9') {
      core::fail(ctx.console, "None-digit character in pen width table or illegal dot width", "WDTHDF");
    }
    ctx.options.penDotWidth.at(pos - 8) = c - '0';
  }
}

void PMODEL(state::RunContext& ctx) {
  auto& o = ctx.options;
  for (const auto& m : kModels) {
    if (m.resolutionX == o.resolutionX && m.resolutionY == o.resolutionY) {
      o.plotterModelName = std::string(m.name);
      return;
    }
  }
  core::fail(ctx.console, "Illegal value in /DPI=<dpi>", "PMODEL");
}

// Y comes before X in the parameters but after it in the printed line; swapped arguments would
// still compile.
void SCLOUT(core::Console& console, float scaleY, float scaleX) {
  console.new_line("Output scaling factor: X " + core::real_text(scaleX) + " Y " + core::real_text(scaleY));
}

void PENMAP(state::RunContext& ctx, int maxPen) {
  std::string digits;
  // The limit applies to the echo alone: with maxPen 4 an entry of 7 is shown as 4, and the stored
  // map keeps 7.
  for (const auto pen : ctx.options.penMap) digits += digit(std::min(pen, maxPen));
  ctx.console.new_line("Pen mapping:   112345678 -> " + digits);
}

void WDTHMP(state::RunContext& ctx) {
  std::string digits;
  for (const auto width : ctx.options.penDotWidth) digits += digit(width);
  ctx.console.new_line("Pen dot width: " + digits);
}

}  // namespace app
