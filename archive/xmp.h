// The document's metadata twice, as PDF/A asks: the entries of the PDF document information
// and the XMP packet of the metadata stream, made from the same fields so that they agree.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace archive {

// A moment as the calendar of a time zone shows it, with that zone's offset east of UTC.
struct Moment {
  std::tm calendar{};
  long offsetSeconds = 0;  // 0 with `utc`
  bool utc = true;         // written with "Z"
};

// "D:20270103005041Z", "D:20270103015041+01'00'".
std::string pdf_date(const Moment& m);
// "2027-01-03T00:50:41Z", "2027-01-03T01:50:41+01:00".
std::string xmp_date(const Moment& m);

struct DocumentFields {
  std::string title;    // UTF-8
  std::string creator;  // the program that made the content (xmp:CreatorTool, /Creator)
  std::string producer; // the program that wrote the PDF (pdf:Producer, /Producer)
  Moment made;          // creation and modification date alike
};

// The document information dictionary "<< /Title ... /ModDate (...) >>".
std::string info_dictionary(const DocumentFields& f);

// The XMP packet of a PDF/A-2b document (pdfaid part 2, conformance B) with dc:title,
// dc:format, xmp:CreateDate, ModifyDate, MetadataDate, CreatorTool and pdf:Producer, in a
// read-only packet wrapper (no bytes or encoding attributes).
std::string xmp_packet(const DocumentFields& f);

}  // namespace archive
