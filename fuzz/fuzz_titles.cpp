// File names of any bytes as titles: valid UTF-8 comes out, stays as it is when made valid
// again, and every form of it (PDF text string, XML text, XMP packet, PNG text) is made
// without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "archive/png_chunks.h"
#include "archive/title.h"
#include "archive/xmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string title = archive::file_title(bytes);
  if (archive::valid_utf8(title) != title) std::abort();
  const std::string pdf = archive::pdf_text_string(title);
  if (pdf.empty() || (pdf.front() != '(' && pdf.front() != '<')) std::abort();
  bool fits = false;
  (void)archive::latin1(title, fits);
  (void)archive::png_title(title);
  const archive::DocumentFields fields{.title = title, .creator = "c", .producer = "p", .made = {}};
  if (archive::xmp_packet(fields).find(archive::xml_escaped(title)) == std::string::npos) std::abort();
  return 0;
}
