// File names become titles in UTF-8 whatever bytes they hold, and titles become PDF text
// strings, XML text and PNG text.
#include "archive/title.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using archive::file_title;
using archive::latin1;
using archive::pdf_text_string;
using archive::valid_utf8;
using archive::xml_escaped;

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Title, ValidUtf8KeepsCharactersAndReplacesEveryBadByte) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"house.pci", "house.pci"},
      {"Zeichnung_Stra\xC3\x9F" "e_\xC3\xBC.pci", "Zeichnung_Stra\xC3\x9F" "e_\xC3\xBC.pci"},
      {"\xE2\x82\xAC\xF0\x9D\x84\x9E", "\xE2\x82\xAC\xF0\x9D\x84\x9E"},  // euro sign, G clef
      {"Stra\xDF" "e.pci", "Stra" + kFffd + "e.pci"},                    // Latin-1 byte
      {"a\xC3", "a" + kFffd},                                             // cut at the end
      {"\xC3(", kFffd + "("},                                             // no continuation
      {"\x80\xBF", kFffd + kFffd},                                        // stray continuations
      {"\xC0\xAF", kFffd + kFffd},                                        // overlong slash
      {"\xE0\x80\xAF", kFffd + kFffd + kFffd},                            // overlong, 3 bytes
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},                            // a surrogate
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},                // above U+10FFFF
      {"\xFF\xFE", kFffd + kFffd},
      {"tab\there\x7F", "tab" + kFffd + "here" + kFffd},                  // controls
      {std::string("nul\0x", 5), "nul" + kFffd + "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(valid_utf8(c.in), c.out) << c.in;
}

TEST(Title, TheLastPathComponentAsTyped) {
  EXPECT_EQ(file_title("archive/Zeichnung_Stra\xC3\x9F" "e_\xC3\xBC.pci"), "Zeichnung_Stra\xC3\x9F" "e_\xC3\xBC.pci");
  EXPECT_EQ(file_title("/data/plots/House.PCI"), "House.PCI");
  EXPECT_EQ(file_title("plain.pci"), "plain.pci");
  EXPECT_EQ(file_title("dir/"), "dir/");
  EXPECT_EQ(file_title("a/\xFF.pci"), kFffd + ".pci");
}

TEST(Title, PdfTextStringsAreLiteralForAsciiElseUtf16WithByteOrderMark) {
  EXPECT_EQ(pdf_text_string("HOUSE.PCI"), "(HOUSE.PCI)");
  EXPECT_EQ(pdf_text_string("a(b)\\c"), "(a\\(b\\)\\\\c)");
  EXPECT_EQ(pdf_text_string(""), "()");
  EXPECT_EQ(pdf_text_string("\xC3\xBC"), "<FEFF00FC>");
  EXPECT_EQ(pdf_text_string("Stra\xC3\x9F" "e"), "<FEFF005300740072006100DF0065>");
  EXPECT_EQ(pdf_text_string("\xF0\x9D\x84\x9E"), "<FEFFD834DD1E>");  // a surrogate pair
}

TEST(Title, XmlAndLatin1) {
  EXPECT_EQ(xml_escaped("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
  bool fits = false;
  EXPECT_EQ(latin1("Stra\xC3\x9F" "e_\xC3\xBC", fits), "Stra\xDF" "e_\xFC");
  EXPECT_TRUE(fits);
  EXPECT_EQ(latin1("\xE2\x82\xAC", fits), "");
  EXPECT_FALSE(fits);
}

}  // namespace
