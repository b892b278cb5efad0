/*
 * Builds the fixed-length text header by appending padded records one after another, then filling
 * the rest with blanks. Eleven records take 1408 bytes, which leaves 640 blank.
 */
#include "page_out/cals_header.h"

#include <cstdio>

namespace page_out {

namespace {

// Unprintable characters are dropped, not replaced, and the limit counts the keyword too: "rtype:
// 1" is 8 characters and 120 blanks.
void record(std::string& header, std::string_view keyword, std::string_view value) {
  std::string r(keyword);
  r += ": ";
  for (const char c : value)
    if (c >= 32 && c <= 126 && r.size() < kCalsRecord) r.push_back(c);
  r.resize(kCalsRecord, ' ');
  header += r;
}

// A format with one field ignores b.
std::string number(const char* format, std::int32_t a, std::int32_t b = 0) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

std::string cals_header(const CalsPage& page) {
  std::string h;
  h.reserve(kCalsHeader);
  record(h, "srcdocid", page.source.empty() ? "NONE" : page.source);
  record(h, "dstdocid", "NONE");
  record(h, "txtfilid", "NONE");
  record(h, "figid", page.figure.empty() ? "NONE" : page.figure);
  record(h, "srcgph", "NONE");
  record(h, "doccls", "NONE");
  record(h, "rtype", "1");
  // Rows run left to right, and the rows top to bottom.
  record(h, "rorient", "000,270");
  // 2480 by 3508 pixels gives "002480,003508".
  record(h, "rpelcnt", number("%06d,%06d", page.width, page.height));
  record(h, "rdensty", number("%04d", page.dpi));
  record(h, "notes", "TAVO");
  h.resize(kCalsHeader, ' ');
  return h;
}

}  // namespace page_out
