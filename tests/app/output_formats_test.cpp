
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/output_formats.h"
#include "tests/support/usage_text.h"

namespace app {
namespace {

// Every supported row names a device and the replay its class needs: a vector format gets the
// whole file, page and screen formats the pages of the page-finding pass.
TEST(FormatTable, EveryRowReachesADeviceOfItsClass) {
  std::set<std::string_view> keywords;
  for (const auto& f : output_formats()) {
    SCOPED_TRACE(std::string(f.keyword));
    EXPECT_TRUE(keywords.insert(f.keyword).second) << "keyword twice";
    EXPECT_EQ(&format_info(f.format), &f) << "format value twice";
    switch (f.kind) {
      case core::FormatClass::Vector:
        EXPECT_NE(f.device, nullptr);
        EXPECT_EQ(f.replay, render::Replay::File);
        break;
      case core::FormatClass::Page:
      case core::FormatClass::Screen:
        EXPECT_NE(f.device, nullptr);
        EXPECT_EQ(f.replay, render::Replay::Pages);
        break;
      case core::FormatClass::Unsupported:
        EXPECT_EQ(f.device, nullptr);
        break;
    }
    const auto found = find_format(f.keyword);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->format, f.format);
  }
  EXPECT_FALSE(find_format("HPGL3").has_value());
}

// /BATCH names each output after its input with the row's ending: every format that writes a
// file has one, the screen and the unsupported formats none, and no ending is a plot file's
// own ".pci" (an input must never become an output). A new row only keeps these rules.
TEST(FormatTable, EveryFileFormatNamesItsOutputEnding) {
  const std::map<std::string_view, std::string_view> known{
      {"PCI", ".out.pci"}, {"960", ".960"},     {"MAP", ".map"},     {"HPGL", ".hpgl"},     {"HPGL2", ".hg2"},
      {"PS", ".ps"},       {"EPS", ".eps"},     {"CCRF", ".ccrf"},   {"PCL", ".pcl"},       {"PCL4", ".pcl"},
      {"PCL5", ".pcl"},    {"PCL5+", ".pcl"},   {"BJ300", ".bj"},    {"BJ300+", ".bj"},     {"ESCP9-", ".escp"},
      {"ESCP9", ".escp"},  {"ESCP9+", ".escp"}, {"ESCP24", ".escp"}, {"ESCP24+", ".escp"}, {"PDF", ".pdf"},
      {"SVG", ".svg"},     {"PNG", ".png"},
  };
  for (const auto& f : output_formats()) {
    SCOPED_TRACE(std::string(f.keyword));
    const bool writesFile = f.kind == core::FormatClass::Vector || f.kind == core::FormatClass::Page;
    if (!writesFile) {
      EXPECT_EQ(f.extension, "");
      continue;
    }
    ASSERT_GE(f.extension.size(), 2u);
    EXPECT_EQ(f.extension.front(), '.');
    EXPECT_FALSE(f.extension.ends_with(".pci") && f.extension != ".out.pci");
    if (const auto it = known.find(f.keyword); it != known.end()) {
      EXPECT_EQ(f.extension, it->second);
    }
  }
}

// The formats the usage text names: the words after "Output format:" up to the next switch,
// and the formats of the extra lines after the fixed text, one a line as "/FMT=<name>".
std::set<std::string> usage_formats() {
  std::set<std::string> names;
  bool inList = false;
  for (const auto& line : support::kUsageLines) {
    if (const auto at = line.find("/FMT="); at != std::string::npos && line.compare(at + 5, 1, "<") != 0) {
      std::istringstream word(line.substr(at + 5));
      std::string name;
      word >> name;
      names.insert(name);
      inList = false;
      continue;
    }
    std::string rest = line;
    if (const auto at = line.find("Output format:"); at != std::string::npos) {
      inList = true;
      rest = line.substr(at + 14);
    } else if (const auto more = line.find("More output formats:"); more != std::string::npos) {
      inList = true;
      rest = line.substr(more + 20);
    } else if (line.find(" /") != std::string::npos) {
      inList = false;
    }
    if (!inList) continue;
    std::istringstream words(rest);
    for (std::string w; words >> w;) {
      if (!w.empty() && w.back() == ',') w.pop_back();
      names.insert(w);
    }
  }
  return names;
}

TEST(FormatTable, TheUsageTextListsEverySupportedFormat) {
  std::set<std::string> supported;
  for (const auto& f : output_formats()) {
    if (f.kind != core::FormatClass::Unsupported) supported.insert(std::string(f.keyword));
  }
  EXPECT_EQ(usage_formats(), supported);
}

}  // namespace
}  // namespace app
