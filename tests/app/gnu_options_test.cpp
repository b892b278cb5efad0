// GNU-style options become their switches; "--" ends the options; an unknown option or one
// without its value is named.
#include "app/gnu_options.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(GnuOptionsTest, OptionsBecomeTheirSwitches) {
  // A long option is split at its first "=", so "--output=x=y.hpgl" keeps the second one in the
  // file name. An option that needs a value takes the next argument as it is, even one with a
  // leading dash.
  struct Case {
    const char* name;
    Strings args;
    Strings want;
  } cases[] = {
      {"short with a separate value", {"-f", "pdf", "-o", "a.pdf", "house.pci"}, {"/FMT=pdf", "/FILE=a.pdf", "house.pci"}},
      {"short with the value attached", {"-fpdf", "-oa.pdf"}, {"/FMT=pdf", "/FILE=a.pdf"}},
      {"long with =", {"--format=hpgl", "--output=x=y.hpgl"}, {"/FMT=hpgl", "/FILE=x=y.hpgl"}},
      {"long with a separate value", {"--format", "ps", "--jobs", "3"}, {"/FMT=ps", "/JOBS=3"}},
      {"flags", {"-q", "--open", "--list", "--auto", "--batch"}, {"/QUIET", "/OPEN", "/LIST", "/AUTO", "/BATCH"}},
      {"valued long options", {"--cfg=1;2;3;T;T", "--dpi=300", "--paper=A3", "--size=128"},
       {"/CFG=1;2;3;T;T", "/DPI=300", "/PAPER=A3", "/SIZE=128"}},
      {"help and version", {"-h", "--help", "-V", "--version"}, {"/?", "/?", "/VERSION", "/VERSION"}},
      {"switches and names pass unchanged", {"/FMT=PS", "plot.pci", "-"}, {"/FMT=PS", "plot.pci", "-"}},
      {"-- ends the options", {"--", "-x", "--help", "-f"}, {"-x", "--help", "-f"}},
      {"a value may start with a dash", {"-o", "-out.ps"}, {"/FILE=-out.ps"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = app::translate_gnu_options(c.args);
    // The error is dereferenced only when the check fails, which is when there is one.
    EXPECT_FALSE(t.error) << *t.error;
    EXPECT_EQ(t.args, c.want);
  }
}

TEST(GnuOptionsTest, MistakesAreNamed) {
  // The first letter after a single dash decides: "-xyz" is reported as -x, and "-qv" is no pair
  // of flags but -q with an unwanted value. Long names have to be complete, so "--form" is not
  // taken for "--format".
  struct Case {
    Strings args;
    std::string error;
  } cases[] = {
      {{"house.pci", "-x"}, "Unknown option -x"},
      {{"-xyz"}, "Unknown option -x"},
      {{"--bogus=1"}, "Unknown option --bogus"},
      {{"--form=pdf"}, "Unknown option --form"},
      {{"-f"}, "Option -f needs a value"},
      {{"house.pci", "--output"}, "Option --output needs a value"},
      {{"--open=yes"}, "Option --open takes no value"},
      {{"-qv"}, "Option -q takes no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const auto t = app::translate_gnu_options(c.args);
    ASSERT_TRUE(t.error);
    EXPECT_EQ(*t.error, c.error);
  }
}

TEST(GnuOptionsTest, TableNamesEachOptionOnce) {
  std::set<std::string> longNames;
  std::set<char> shortNames;
  for (const auto& o : app::gnu_options()) {
    EXPECT_TRUE(longNames.insert(std::string(o.longName)).second) << o.longName;
    // A null character marks an option without a short form. Several options may have it, so it
    // stays out of the check for duplicates.
    if (o.shortName != '\0') {
      EXPECT_TRUE(shortNames.insert(o.shortName).second) << o.shortName;
    }
    EXPECT_TRUE(o.switchText.starts_with("/")) << o.longName;
  }
}

}  // namespace
