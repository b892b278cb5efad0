/*
 * Writes the same document fields in two notations, as a PDF information dictionary and as an XMP
 * packet. Both take their dates from the one moment in the fields, through formatters that share
 * the zone suffix. Text goes through the escaping of title.h that suits each notation, so the
 * fields are passed in unescaped.
 */
#include "archive/xmp.h"

#include <cstdio>
#include <cstdlib>

#include "archive/title.h"

namespace archive {

namespace {

std::string zone(const Moment& m, bool pdf) {
  if (m.utc) return "Z";
  // The sign is printed separately, so the size is split without it: -12600 seconds are 210
  // minutes, giving -03'30' or -03:30. Odd seconds are dropped.
  const long minutes = std::labs(m.offsetSeconds) / 60;
  char text[48];
  std::snprintf(text, sizeof text, pdf ? "%c%02ld'%02ld'" : "%c%02ld:%02ld", m.offsetSeconds < 0 ? '-' : '+',
                minutes / 60, minutes % 60);
  return text;
}

}  // namespace

std::string pdf_date(const Moment& m) {
  // The calendar is printed as it stands and the offset only labels it, so both must describe the
  // same zone. tm_year counts from 1900 and tm_mon from 0: 127 and 0 give 2027 and 01.
  const std::tm& t = m.calendar;
  char text[96];
  std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  return text + zone(m, true);
}

std::string xmp_date(const Moment& m) {
  const std::tm& t = m.calendar;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text + zone(m, false);
}

std::string info_dictionary(const DocumentFields& f) {
  // The date holds no parentheses or backslashes, so it can stand in a literal string unescaped.
  const std::string date = "(" + pdf_date(f.made) + ")";
  return "<< /Title " + pdf_text_string(f.title) + " /Creator " + pdf_text_string(f.creator) + " /Producer " +
         pdf_text_string(f.producer) + " /CreationDate " + date + " /ModDate " + date + " >>";
}

std::string xmp_packet(const DocumentFields& f) {
  const std::string date = xmp_date(f.made);
  // The three bytes in begin are U+FEFF in UTF-8, which marks the packet's encoding; the id is the
  // fixed one of the XMP standard. Neither may be changed.
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
         "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
         "<dc:format>application/pdf</dc:format>\n"
         "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
         xml_escaped(f.title) +
         "</rdf:li></rdf:Alt></dc:title>\n"
         "<xmp:CreateDate>" + date + "</xmp:CreateDate>\n"
         "<xmp:ModifyDate>" + date + "</xmp:ModifyDate>\n"
         "<xmp:MetadataDate>" + date + "</xmp:MetadataDate>\n"
         "<xmp:CreatorTool>" + xml_escaped(f.creator) + "</xmp:CreatorTool>\n"
         "<pdf:Producer>" + xml_escaped(f.producer) + "</pdf:Producer>\n"
         "<pdfaid:part>2</pdfaid:part>\n"
         "<pdfaid:conformance>B</pdfaid:conformance>\n"
         "</rdf:Description>\n"
         "</rdf:RDF>\n"
         "</x:xmpmeta>\n"
         "<?xpacket end=\"r\"?>";
}

}  // namespace archive
