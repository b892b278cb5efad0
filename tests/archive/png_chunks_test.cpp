// The title chunk of a PNG: the CRC and layout of a chunk, the title in ISO 8859-1 or, when it
// does not fit, in UTF-8.
#include "archive/png_chunks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(PngChunks, ChunkLayoutAndCrc) {
  // IEND of every PNG file.
  EXPECT_EQ(archive::png_chunk("IEND", ""), "\0\0\0\0IEND\xAE\x42\x60\x82"s);
  const std::string c = archive::png_chunk("tEXt", "a");
  EXPECT_EQ(c.substr(0, 9), "\0\0\0\1tEXta"s);
  EXPECT_EQ(c.size(), 13u);
}

TEST(PngChunks, TitleInLatin1OrUtf8) {
  const std::string latin = archive::png_title("Stra\xC3\x9F" "e.pci");
  EXPECT_EQ(latin.size(), 12u + 16u);
  EXPECT_EQ(latin.substr(4, 20), "tEXtTitle\0Stra\xDF" "e.pci"s);
  const std::string euro = archive::png_title("\xE2\x82\xAC.pci");
  EXPECT_EQ(euro.substr(4, 21), "iTXtTitle\0\0\0\0\0\xE2\x82\xAC.pci"s);
}

}  // namespace
