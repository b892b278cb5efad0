// The pieces of the PDF that are plain text: the layers of the pens, the invisible text and
// its font, stream objects and the file identifier.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "archive/file_id.h"
#include "archive/pen_layers.h"
#include "archive/text_font.h"

namespace {

TEST(PenLayers, GroupsAreListedByPenAllOnWithANamedConfiguration) {
  EXPECT_EQ(archive::layer_group(3), "<< /Type /OCG /Name (Pen 3) >>");
  EXPECT_EQ(archive::layer_property(3), "P3");
  EXPECT_EQ(archive::layer_properties({{.pen = 4, .object = 9}, {.pen = 1, .object = 12}}),
            "<< /OCGs [12 0 R 9 0 R] /D << /Name (Pens) /BaseState /ON /Order [12 0 R 9 0 R] /ON [12 0 R 9 0 R] "
            "/OFF [] >> >>");
}

TEST(TextFont, InvisibleTextKeepsPrintableCharactersEscaped) {
  const double m[6] = {100, 0, -0.0000001, 100, 2642, 3524.5};
  EXPECT_EQ(archive::invisible_text("A(1)\\ b\x01\x7F", m),
            "BT /T1 1 Tf 3 Tr 100 0 0 100 2642 3524.5 Tm (A\\(1\\)\\\\ b) Tj ET\n");
}

TEST(TextFont, EveryCodeHasANamedGlyphOfTheOneWidth) {
  const std::string font = archive::text_font_dictionary(7, 8);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(font, m, std::regex(R"(/Widths \[([0-9 ]+)\])")));
  const std::string widths = m[1];
  EXPECT_EQ(std::count(widths.begin(), widths.end(), ' ') + 1, 95);
  EXPECT_EQ(widths.find_first_not_of("600 "), std::string::npos);
  // 95 glyph names, each in the encoding and among the procedures.
  const std::regex procedure(R"(/(\w+) 7 0 R)");
  EXPECT_EQ(std::distance(std::sregex_iterator(font.begin(), font.end(), procedure), std::sregex_iterator()), 95);
  EXPECT_NE(font.find("/Differences [32 /space /exclam"), std::string::npos);
  EXPECT_NE(font.find("/asciitilde] >> /FirstChar 32 /LastChar 126"), std::string::npos);
  EXPECT_NE(font.find("/ToUnicode 8 0 R"), std::string::npos);
  // The glyph's advance in d1 is the width of the font dictionary.
  EXPECT_EQ(archive::glyph_procedure().rfind("600 0 ", 0), 0u);
  EXPECT_NE(archive::to_unicode_map().find("<20> <7E> <0020>"), std::string::npos);
}

TEST(TextFont, StreamObjectLengthCountsTheDataOnly) {
  EXPECT_EQ(archive::stream_object("abc", "/N 3"), "<< /Length 3 /N 3 >>\nstream\nabc\nendstream");
  EXPECT_EQ(archive::stream_object(""), "<< /Length 0 >>\nstream\n\nendstream");
}

TEST(FileId, SixteenBytesThatFollowTheContent) {
  const std::string a = archive::file_id(0x12345678u, 1000, "title");
  EXPECT_TRUE(std::regex_match(a, std::regex("<[0-9A-F]{32}>"))) << a;
  EXPECT_EQ(a, archive::file_id(0x12345678u, 1000, "title"));
  EXPECT_NE(a, archive::file_id(0x12345679u, 1000, "title"));
  EXPECT_NE(a, archive::file_id(0x12345678u, 1001, "title"));
  EXPECT_NE(a, archive::file_id(0x12345678u, 1000, "title2"));
  EXPECT_EQ(archive::crc32(0, "123456789", 9), 0xCBF43926u);
}

}  // namespace
