// Dates in PDF and XMP form, and the XMP packet as xmllint reads it: well-formed, PDF/A-2b,
// the same title, dates and programs as the document information.
#include "archive/xmp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/external_tools.h"
#include "tests/support/temp_dir.h"

namespace {

archive::Moment moment(long offsetSeconds, bool utc) {
  archive::Moment m;
  m.calendar.tm_year = 2027 - 1900;
  m.calendar.tm_mon = 0;
  m.calendar.tm_mday = 3;
  m.calendar.tm_hour = 1;
  m.calendar.tm_min = 50;
  m.calendar.tm_sec = 41;
  m.offsetSeconds = offsetSeconds;
  m.utc = utc;
  return m;
}

TEST(Xmp, DatesCarryTheirZone) {
  const struct {
    long offset;
    bool utc;
    const char* pdf;
    const char* xmp;
  } cases[] = {
      {0, true, "D:20270103015041Z", "2027-01-03T01:50:41Z"},
      {3600, false, "D:20270103015041+01'00'", "2027-01-03T01:50:41+01:00"},
      {-(5 * 3600 + 30 * 60), false, "D:20270103015041-05'30'", "2027-01-03T01:50:41-05:30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(archive::pdf_date(moment(c.offset, c.utc)), c.pdf);
    EXPECT_EQ(archive::xmp_date(moment(c.offset, c.utc)), c.xmp);
  }
}

const archive::DocumentFields kFields{.title = "Stra\xC3\x9F" "e <1> & \"2\".pci", .creator = "TAVO v1.00b 10 Dec 1995",
                                      .producer = "tavo", .made = moment(3600, false)};

TEST(Xmp, InformationDictionaryHasTheSameFields) {
  EXPECT_EQ(archive::info_dictionary(kFields),
            "<< /Title <FEFF005300740072006100DF00650020003C0031003E002000260020002200320022002E007000630069> "
            "/Creator (TAVO v1.00b 10 Dec 1995) /Producer (tavo) /CreationDate (D:20270103015041+01'00') "
            "/ModDate (D:20270103015041+01'00') >>");
}

std::string xpath(const support::TempDir& dir, const std::string& expression) {
  const std::string command = "xmllint --xpath '" + expression + "' '" + (dir / "x.xmp").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << expression << support::read_file(dir / "out.txt");
  std::string text = support::read_file(dir / "out.txt");
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

TEST(Xmp, PacketIsWellFormedPdfA2bWithTheFields) {
  REQUIRE_TOOL("xmllint");
  const std::string packet = archive::xmp_packet(kFields);
  // The wrapper: a byte order mark in UTF-8, no bytes or encoding attribute, read-only end.
  EXPECT_EQ(packet.rfind("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n", 0), 0u);
  EXPECT_EQ(packet.find("bytes="), std::string::npos);
  EXPECT_EQ(packet.find("encoding="), std::string::npos);
  EXPECT_TRUE(packet.ends_with("<?xpacket end=\"r\"?>"));
  support::TempDir dir;
  support::write_file(dir / "x.xmp", packet);
  const std::string d = "//*[local-name()=\"Description\"]/*[local-name()=\"";
  EXPECT_EQ(xpath(dir, "string(" + d + "part\"])"), "2");
  EXPECT_EQ(xpath(dir, "string(" + d + "conformance\"])"), "B");
  EXPECT_EQ(xpath(dir, "string(" + d + "title\"]//*[local-name()=\"li\"][@xml:lang=\"x-default\"])"),
            "Stra\xC3\x9F" "e <1> & \"2\".pci");
  EXPECT_EQ(xpath(dir, "string(" + d + "CreateDate\"])"), "2027-01-03T01:50:41+01:00");
  EXPECT_EQ(xpath(dir, "string(" + d + "ModifyDate\"])"), "2027-01-03T01:50:41+01:00");
  EXPECT_EQ(xpath(dir, "string(" + d + "CreatorTool\"])"), "TAVO v1.00b 10 Dec 1995");
  EXPECT_EQ(xpath(dir, "string(" + d + "Producer\"])"), "tavo");
  EXPECT_EQ(xpath(dir, "string(" + d + "format\"])"), "application/pdf");
}

}  // namespace
