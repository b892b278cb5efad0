// The PDF as an archive takes it, on every sample and on generated plots (text, several pens,
// several plots, vast and tiny extents, turned, scaled, without text): each clause of PDF/A-2b
// that tests/pdfa_clauses.py checks holds, qpdf finds no fault, pdfinfo reads version 1.7 and
// the page sizes, mutool shows a layer a pen, and pdftotext (or mupdf, for slanted text and
// strings drawn over one another) finds the drawn labels on every page. Titles are the file's own name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/external_tools.h"
#include "tests/support/labelled_plot.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSamples = fs::path(TAVO_SOURCE_DIR) / "samples";

// A shell command in the folder, its output and status.
struct Shell {
  int status = 0;
  std::string out;
};
Shell shell(const support::TempDir& dir, const std::string& command) {
  const auto log = (dir / "shell.log").string();
  Shell s;
  s.status = std::system(("cd '" + dir.path().string() + "' && " + command + " > '" + log + "' 2>&1").c_str());
  s.out = support::read_file(log);
  return s;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

struct PdfCase {
  std::string name;
  // Writes plot.pci and TAVO.CFG into the folder.
  std::function<void(const support::TempDir&)> plot;
  std::vector<std::string> switches{};
  int pages = 1;
  std::string pageSize{};  // pdfinfo's "Page    1 size:" text of every page, a regular expression
  int layers = 4;
  std::vector<std::string> labels{};  // found on every page by pdftotext
  // Found by mupdf's text instead: pdftotext breaks slanted words apart and mixes the lines of
  // strings drawn over one another.
  bool mupdfText = false;
  std::string consoleLine{};        // printed by the run, if any
};

std::function<void(const support::TempDir&)> sample(const std::string& name) {
  return [name](const support::TempDir& dir) {
    fs::copy(kSamples / name, dir / "plot.pci");
    fs::copy(kSamples / "TAVO.CFG", dir / "TAVO.CFG");
  };
}

std::function<void(const support::TempDir&)> labelled(support::LabelledPlot spec) {
  return [spec](const support::TempDir& dir) {
    const auto file = support::labelled_plot(spec);
    support::write_file(dir / "plot.pci", file.bytes());
    support::write_file(dir / "TAVO.CFG", support::config_text(file.framing()));
  };
}

const std::string kA4Landscape = R"(841\.89 x 595\.276 pts \(A4\))";
const std::string kA4Portrait = R"(595\.276 x 841\.89 pts \(A4\))";

std::vector<PdfCase> cases() {
  return {
      {.name = "house sample", .plot = sample("house.pci"), .pageSize = kA4Landscape},
      {.name = "font sheet sample", .plot = sample("font_sheet.pci"), .pageSize = kA4Portrait,
       .labels = {"0", "100", "287"}},
      {.name = "labelled plot", .plot = labelled({}), .pageSize = kA4Landscape,
       .labels = {support::kDrawingNumber, "SHEET 1 OF 1"}},
      {.name = "three plots, three pages", .plot = labelled({.plots = 3}), .pages = 3, .pageSize = kA4Landscape,
       .labels = {support::kDrawingNumber, "OF 3"}},
      {.name = "three plots merged", .plot = labelled({.plots = 3}), .switches = {"/MERGE"},
       .pageSize = kA4Landscape, .labels = {support::kDrawingNumber, "SHEET 1 OF 3", "SHEET 3 OF 3"},
       .mupdfText = true},
      {.name = "turned to portrait Letter", .plot = labelled({}), .switches = {"/ROT=90", "/PAPER=LETTER"},
       .pageSize = R"(612 x 792 pts \(letter\))", .labels = {support::kDrawingNumber}},
      {.name = "slanted on A0", .plot = labelled({}), .switches = {"/ROT=45", "/PAPER=A0"},
       .pageSize = R"(2383\.94 x 3370\.39 pts \(A0\))", .labels = {support::kDrawingNumber}, .mupdfText = true},
      {.name = "scaled unevenly", .plot = labelled({}), .switches = {"/SCALE=0.5;2"}, .pageSize = kA4Portrait,
       .labels = {support::kDrawingNumber}},
      {.name = "tiny, enlarged", .plot = labelled({.width = 16, .height = 10, .textCell = 8}),
       .pageSize = kA4Landscape, .labels = {support::kDrawingNumber},
       .consoleLine = "Drawing enlarged 178.6 times to fit the paper"},
      {.name = "225 m long at true size", .plot = labelled({.width = 200000, .height = 100000, .textCell = 2710,
                                                             .multiplier = 90}),
       .switches = {"/PAPER=FIT"}, .pageSize = R"(14173\.9 x 7087\.24 pts)", .labels = {support::kDrawingNumber},
       .consoleLine = "Processing plot   1, page of 225010.0 x 112510.0 mm"},
      {.name = "without text", .plot = labelled({.plots = 2}), .switches = {"/TEXT=NONE"}, .pages = 2,
       .pageSize = kA4Landscape},
  };
}

void PrintTo(const PdfCase& c, std::ostream* os) { *os << c.name; }

class ArchivePdf : public testing::TestWithParam<PdfCase> {};

TEST_P(ArchivePdf, EveryCheckedClauseHoldsAndReadersFindPagesLayersAndLabels) {
  REQUIRE_TOOL("qpdf");
  REQUIRE_TOOL("pdfinfo");
  REQUIRE_TOOL("mutool");
  REQUIRE_PYTHON_MODULE("pikepdf", "python3-pikepdf");
  const PdfCase& c = GetParam();
  support::TempDir dir;
  c.plot(dir);
  std::vector<std::string> args{"plot.pci", "/FMT=PDF", "/FILE=plot.pdf"};
  args.insert(args.end(), c.switches.begin(), c.switches.end());
  const auto run = support::run_tavo(dir.path(), args, {{"SOURCE_DATE_EPOCH", "1798761600"}});
  ASSERT_EQ(run.status, 0) << run.out;
  if (!c.consoleLine.empty()) {
    EXPECT_TRUE(run.contains_line(c.consoleLine)) << run.out;
  }

  const auto clauses = shell(dir, "/usr/bin/python3 '" TAVO_SOURCE_DIR "/tests/pdfa_clauses.py' plot.pdf");
  EXPECT_EQ(clauses.status, 0) << clauses.out;
  EXPECT_EQ(count(clauses.out, ": ok\n"), 15u) << clauses.out;

  const auto check = shell(dir, "qpdf --check plot.pdf");
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find("No syntax or stream encoding errors found"), std::string::npos) << check.out;

  const auto info = shell(dir, "pdfinfo -f 1 -l " + std::to_string(c.pages) + " plot.pdf");
  ASSERT_EQ(info.status, 0) << info.out;
  EXPECT_TRUE(std::regex_search(info.out, std::regex(R"(\nPDF version: +1\.7\n)"))) << info.out;
  EXPECT_TRUE(std::regex_search(info.out, std::regex("\\nPages: +" + std::to_string(c.pages) + "\\n"))) << info.out;
  EXPECT_TRUE(std::regex_search(info.out, std::regex(R"((^|\n)Title: +plot\.pci\n)"))) << info.out;
  for (int page = 1; page <= c.pages; ++page) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "Page %4d size: +", page);
    EXPECT_TRUE(std::regex_search(info.out, std::regex(prefix + c.pageSize))) << info.out;
  }

  const auto layers = shell(dir, "mutool show plot.pdf trailer/Root/OCProperties");
  ASSERT_EQ(layers.status, 0) << layers.out;
  std::smatch groups;
  ASSERT_TRUE(std::regex_search(layers.out, groups, std::regex(R"(/OCGs \[([0-9 R]*)\])"))) << layers.out;
  EXPECT_EQ(count(groups[1], "R"), static_cast<std::size_t>(c.layers)) << layers.out;
  EXPECT_NE(layers.out.find("/Name (Pens)"), std::string::npos) << layers.out;
  const auto firstGroup = shell(dir, "mutool show plot.pdf trailer/Root/OCProperties/OCGs/1");  // counted from 1
  EXPECT_NE(firstGroup.out.find("/Name (Pen 1)"), std::string::npos) << firstGroup.out;

  for (int page = 1; page <= c.pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const auto text = c.mupdfText ? shell(dir, "mutool draw -q -F txt -o - plot.pdf " + std::to_string(page))
                                : shell(dir, "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                                 " plot.pdf -");
    ASSERT_EQ(text.status, 0) << text.out;
    for (const auto& label : c.labels) EXPECT_NE(text.out.find(label), std::string::npos) << label << "\n" << text.out;
    if (c.labels.empty()) {
      EXPECT_EQ(text.out.find_first_not_of(" \n\f"), std::string::npos) << text.out;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Plots, ArchivePdf, testing::ValuesIn(cases()), [](const auto& test) {
  std::string name;
  for (const char ch : test.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

// The title is the plot file's own name as typed, in UTF-8, in the document information and the
// XMP alike; a byte that is not UTF-8 becomes U+FFFD. The console keeps its upper-case form.
TEST(ArchiveTitles, TheFilesOwnNameInBatchRuns) {
  REQUIRE_TOOL("pdfinfo");
  REQUIRE_PYTHON_MODULE("pikepdf", "python3-pikepdf");
  support::TempDir dir;
  fs::create_directory(dir / "archive");
  const auto plot = support::labelled_plot({});
  support::write_file(dir / "archive" / "Zeichnung_Stra\xC3\x9F" "e_\xC3\xBC.pci", plot.bytes());
  support::write_file(dir / "archive" / "alt\xFF.pci", plot.bytes());
  const auto run = support::run_tavo(dir.path(), {"/BATCH", "archive/Zeichnung_Stra\xC3\x9F" "e_\xC3\xBC.pci",
                                                  "archive/alt\xFF.pci", "/AUTO", "/FMT=PDF"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("ARCHIVE/ZEICHNUNG_STRA<C3><9F>E_<C3><BC>.PCI"), std::string::npos) << run.out;
  const struct {
    const char* pdf;
    const char* title;
  } expected[] = {{"Zeichnung_Stra\xC3\x9F" "e_\xC3\xBC.pdf", "Zeichnung_Stra\xC3\x9F" "e_\xC3\xBC.pci"},
                  {"alt\xFF.pdf", "alt\xEF\xBF\xBD.pci"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.title);
    ASSERT_TRUE(fs::exists(dir / e.pdf)) << run.out;
    fs::rename(dir / e.pdf, dir / "t.pdf");
    EXPECT_EQ(shell(dir, "pdfinfo t.pdf | sed -n 's/^Title: *//p'").out, std::string(e.title) + "\n");
    EXPECT_EQ(shell(dir, "/usr/bin/python3 -c \"import pikepdf; "
                         "print(pikepdf.open('t.pdf').open_metadata()['dc:title'])\"").out,
              std::string(e.title) + "\n");
    // A title in UTF-16 agrees with the XMP as well.
    const auto clauses = shell(dir, "/usr/bin/python3 '" TAVO_SOURCE_DIR "/tests/pdfa_clauses.py' t.pdf");
    EXPECT_EQ(clauses.status, 0) << clauses.out;
  }
}

// The same run gives the same bytes, /ID included, with SOURCE_DATE_EPOCH.
TEST(ArchiveTitles, ReproducibleWithSourceDateEpoch) {
  support::TempDir dir;
  labelled({.plots = 2})(dir);
  for (const auto* name : {"/FILE=a.pdf", "/FILE=b.pdf"}) {
    const auto run = support::run_tavo(dir.path(), {"plot.pci", "/FMT=PDF", name}, {{"SOURCE_DATE_EPOCH", "1798761600"}});
    ASSERT_EQ(run.status, 0) << run.out;
  }
  const auto a = support::read_file(dir / "a.pdf");
  EXPECT_EQ(a, support::read_file(dir / "b.pdf"));
  EXPECT_NE(a.find("/CreationDate (D:20270101000000Z) /ModDate (D:20270101000000Z)"), std::string::npos);
  EXPECT_NE(a.find("<xmp:CreateDate>2027-01-01T00:00:00Z</xmp:CreateDate>"), std::string::npos);
}

}  // namespace
