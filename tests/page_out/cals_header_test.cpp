/*
 * Builds the header for four sample pages and compares chosen records with their expected text.
 * The header is a single string of 16 records of 128 characters, filled up with blanks, so a
 * record is found by its position alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "page_out/cals_header.h"

namespace {

// Record n (0 to 15) of the header, blanks at its end cut.
std::string record(const std::string& header, std::size_t n) {
  std::string r = header.substr(n * page_out::kCalsRecord, page_out::kCalsRecord);
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

TEST(CalsHeader, RecordsOfTheFields) {
  struct Case {
    const char* name;
    page_out::CalsPage page;
    std::vector<std::pair<std::size_t, std::string>> want;
  };
  // The label "srcdocid: " takes 10 of the 128 characters, which leaves 118 for the name. Checking
  // record 1 as well shows that the other 82 did not spill into it.
  const std::string longName(200, 'N');
  const Case cases[] = {
      {"a page of HOUSE.PCI at 300 dpi",
       {.source = "HOUSE.PCI", .figure = "1", .width = 2184, .height = 3100, .dpi = 300},
       {{0, "srcdocid: HOUSE.PCI"}, {1, "dstdocid: NONE"}, {2, "txtfilid: NONE"}, {3, "figid: 1"},
        {4, "srcgph: NONE"}, {5, "doccls: NONE"}, {6, "rtype: 1"}, {7, "rorient: 000,270"},
        {8, "rpelcnt: 002184,003100"}, {9, "rdensty: 0300"}, {10, "notes: TAVO"}, {11, ""}, {15, ""}}},
      {"no names, six-digit sizes, 1200 dpi",
       {.source = "", .figure = "", .width = 99999, .height = 100000, .dpi = 1200},
       {{0, "srcdocid: NONE"}, {3, "figid: NONE"}, {8, "rpelcnt: 099999,100000"}, {9, "rdensty: 1200"}}},
      {"a name cut to its record, control characters left out",
       {.source = "A\tB\nC", .figure = "12", .width = 1, .height = 1, .dpi = 50},
       {{0, "srcdocid: ABC"}, {3, "figid: 12"}, {9, "rdensty: 0050"}}},
      {"a long name", {.source = longName, .figure = "2", .width = 8, .height = 8, .dpi = 300},
       {{0, "srcdocid: " + longName.substr(0, 118)}, {1, "dstdocid: NONE"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string h = page_out::cals_header(c.page);
    // This has to end the test on a wrong size, because substr in record() throws when its start
    // lies past the end of the string.
    ASSERT_EQ(h.size(), 2048u);
    for (const auto& [n, text] : c.want) EXPECT_EQ(record(h, n), text) << "record " << n;
  }
}

}  // namespace
