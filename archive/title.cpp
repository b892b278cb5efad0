/*
 * Turns the bytes of a file name into valid UTF-8 and that text into the forms its users need.
 * file_title cuts the path and cleans it through valid_utf8; the PDF, XML and Latin-1 functions
 * expect text cleaned that way. One decoder serves both the cleaning and the later split into code
 * points, so both judge a sequence alike.
 */
#include "archive/title.h"

#include <cstdint>
#include <cstdio>

namespace archive {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes one to four bytes: U+00E9 gives C3 A9. It checks nothing, so surrogates and too large
// values must be kept out by the caller.
void put_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The character that starts at bytes[i] and its length, or U+FFFD and 1 for a byte that
// starts no well-formed character.
struct Decoded {
  char32_t c = kReplacement;
  std::size_t length = 1;
};

// Needs i < bytes.size(). A failure has length 1, so the caller goes on at the very next byte: a
// cut E2 82 at the end gives two replacements, and a good character after a bad byte is not lost.
Decoded decode(std::string_view bytes, std::size_t i) {
  const auto b0 = static_cast<std::uint8_t>(bytes[i]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t n = 0;
  // The smallest value that needs this length; a lower result is an overlong form, such as C0 AF
  // for 2F.
  char32_t c = 0, least = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, c = b0 & 0x1F, least = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, c = b0 & 0x0F, least = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, c = b0 & 0x07, least = 0x10000;
  } else {
    return {};
  }
  // Must come before the loop, which reads up to bytes[i + n - 1].
  if (i + n > bytes.size()) return {};
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<std::uint8_t>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) return {};
    c = (c << 6) | (b & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  return {c, n};
}

}  // namespace

std::string valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Decoded d = decode(bytes, i);
    // A replaced control character grows from one byte to three, so the result can exceed the
    // reserved size.
    put_utf8(out, d.c < 0x20 || d.c == 0x7F ? kReplacement : d.c);
    i += d.length;
  }
  return out;
}

std::string file_title(std::string_view path) {
  const auto slash = path.find_last_of('/');
  // With nothing after the last slash the path stays whole, so "a/b/" does not become an empty
  // title.
  if (slash != std::string_view::npos && slash + 1 < path.size()) path.remove_prefix(slash + 1);
  return valid_utf8(path);
}

std::u32string code_points(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = decode(utf8, i);
    out += d.c;
    i += d.length;
  }
  return out;
}

std::string pdf_text_string(std::string_view utf8) {
  bool ascii = true;
  // Empty text counts as ASCII and gives "()".
  for (const char c : utf8) ascii = ascii && static_cast<std::uint8_t>(c) >= 0x20 && static_cast<std::uint8_t>(c) < 0x7F;
  if (ascii) {
    std::string out = "(";
    for (const char c : utf8) {
      if (c == '(' || c == ')' || c == '\\') out += '\\';
      out += c;
    }
    return out + ")";
  }
  std::string out = "<FEFF";
  char hex[8];
  auto unit = [&](unsigned u) {
    std::snprintf(hex, sizeof hex, "%04X", u & 0xFFFFu);
    out += hex;
  };
  for (const char32_t c : code_points(utf8)) {
    if (c < 0x10000) {
      unit(static_cast<unsigned>(c));
    } else {
      // Beyond U+FFFF a surrogate pair is written: U+1F600 leaves F600, whose upper bits give D83D
      // and lower ten DE00.
      const auto v = static_cast<unsigned>(c - 0x10000);
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    }
  }
  return out + ">";
}

std::string xml_escaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // Going byte by byte is enough, as UTF-8 uses no byte below 0x80 inside a longer character.
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string latin1(std::string_view utf8, bool& fits) {
  std::string out;
  fits = true;
  for (const char32_t c : code_points(utf8)) {
    // Code points up to FF equal their Latin-1 bytes. U+FFFD lies above, so a title with a
    // replaced byte never fits.
    if (c > 0xFF) {
      fits = false;
      return {};
    }
    out += static_cast<char>(c);
  }
  return out;
}

}  // namespace archive
