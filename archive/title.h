// The title of a document made from a plot file: the file's own name as typed, in UTF-8, and
// the forms that PDF, XML and PNG text take of it.
#pragma once

#include <string>
#include <string_view>

namespace archive {

// Valid UTF-8 of `bytes`: every byte that does not belong to a well-formed character (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate, a code point above
// U+10FFFF) becomes U+FFFD, and so does every control character (U+0000 to U+001F, U+007F),
// which XML cannot carry.
std::string valid_utf8(std::string_view bytes);

// The last component of a path as typed ("archive/Zeichnung.pci" gives "Zeichnung.pci"), as
// valid UTF-8; the whole path when it ends with a slash.
std::string file_title(std::string_view path);

// The code points of valid UTF-8 text (as made by valid_utf8).
std::u32string code_points(std::string_view utf8);

// A PDF text string: a literal "(...)" when the text is printable ASCII (parentheses and
// backslashes escaped), else UTF-16BE with the byte order mark as a hexadecimal string
// "<FEFF...>".
std::string pdf_text_string(std::string_view utf8);

// Text as XML character data or attribute value: &, <, >, " and ' escaped.
std::string xml_escaped(std::string_view utf8);

// The text in ISO 8859-1 when every character has a place in it; empty otherwise (`fits`
// tells an empty title from one that does not fit).
std::string latin1(std::string_view utf8, bool& fits);

}  // namespace archive
