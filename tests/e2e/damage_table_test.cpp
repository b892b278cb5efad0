// Damaged copies of one generated plot file of three plots, through the built program with
// /AUTO, /CFG=, TAVO.CFG and /SALVAGE: padding to a block, junk after the end, a cut at every
// 7th byte, one byte flipped in the middle. Each row says what the run gives (exit status,
// plots in the output, STOP line or damage line), and every output that is written must read
// back: PDF passes qpdf and has a page a plot, PCI converts again to as many plots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/external_tools.h"
#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

constexpr int kPlots = 3;
const std::string kCfg = "/CFG=1;2;3;T;T";

// Three plots of two messages each, checksum on; `ends[k]` is the offset after plot k + 1.
struct PlotFile {
  support::Framing framing;
  Bytes bytes;
  std::vector<std::size_t> messageEnds;
  std::vector<std::size_t> plotEnds;
  explicit PlotFile(std::uint8_t sync = 0x02)
      : framing{.syncCount = 1, .sync = sync, .eom = 0x03, .checksum = true, .xonXoff = true, .responseRequest = {}} {
    support::PciFile file(framing);
    for (int n = 1; n <= kPlots; ++n) {
      support::Message head;
      head.search_address(n).pen_select(n).pen_down().delta(2032LL * n, 0).delta(0, 1016);
      file.message(head);
      messageEnds.push_back(file.bytes().size());
      support::Message tail;
      tail.delta(-1016, 0).pen_up().end_of_plot();
      file.message(tail);
      messageEnds.push_back(file.bytes().size());
      plotEnds.push_back(file.bytes().size());
    }
    bytes = file.bytes();
  }
  int plots_ended_by(std::size_t offset) const {
    int n = 0;
    for (const auto end : plotEnds) n += end <= offset ? 1 : 0;
    return n;
  }
  // Plots whose first message (search address and first lines) the bytes up to `offset` hold.
  int plots_begun_by(std::size_t offset) const {
    int n = 0;
    for (std::size_t k = 0; k < messageEnds.size(); k += 2) n += messageEnds[k] <= offset ? 1 : 0;
    return n;
  }
  bool at_message_end(std::size_t offset) const {
    return std::find(messageEnds.begin(), messageEnds.end(), offset) != messageEnds.end();
  }
};

const PlotFile& plot_file() {
  static const PlotFile file;
  return file;
}

struct Expected {
  int status = 0;
  int plots = kPlots;                 // plots the output holds
  std::optional<std::string> line;    // a line the console must show
};

std::string damage_line(std::size_t byte, int plots) {
  return "Plot file damaged at byte " + std::to_string(byte) + " (STOP [RDBUFF]): output holds plots 1 to " +
         std::to_string(plots);
}

// The plots a PDF holds: its pages, after qpdf found no fault.
int pdf_pages(const support::TempDir& dir, const std::string& name) {
  const auto log = (dir / "check.log").string();
  const auto cd = "cd '" + dir.path().string() + "' && ";
  EXPECT_EQ(std::system((cd + "qpdf --check " + name + " > " + log + " 2>&1").c_str()), 0) << support::read_file(log);
  EXPECT_EQ(std::system((cd + "pdfinfo " + name + " > " + log + " 2>&1").c_str()), 0);
  std::smatch m;
  const auto info = support::read_file(log);
  if (!std::regex_search(info, m, std::regex(R"(Pages: +(\d+))"))) return -1;
  return std::stoi(m[1]);
}

// The plots a PCI output holds: converting it again, as the run report counts them.
int pci_plots(const support::TempDir& dir, const std::string& name, const support::Framing& f) {
  const auto cfg = "/CFG=" + std::to_string(f.syncCount) + ";" + std::to_string(f.sync) + ";" + std::to_string(f.eom) +
                   ";" + (f.checksum ? "T" : "F") + ";" + (f.xonXoff ? "T" : "F");
  const auto r = support::run_tavo(dir.path(), {name, cfg, "/FMT=HPGL", "/FILE=again.hpgl", "/OPEN"});
  EXPECT_EQ(r.status, 0) << r.out;
  std::smatch m;
  if (!std::regex_search(r.out, m, std::regex(R"((\d+) plot\(s\) in program)"))) return -1;
  return std::stoi(m[1]);
}

// One run of `bytes` with the link switches `link` (empty: TAVO.CFG) to PDF and to PCI.
void check_row(const std::string& name, const Bytes& bytes, const Strings& link, const Expected& want,
               const support::Framing& framing = plot_file().framing) {
  SCOPED_TRACE(name);
  for (const std::string format : {"PDF", "PCI"}) {
    SCOPED_TRACE(format);
    support::TempDir dir;
    support::write_file(dir / "in.pci", bytes);
    if (link.empty()) support::write_file(dir / "TAVO.CFG", support::config_text(framing));
    const std::string out = format == "PDF" ? "out.pdf" : "out.pci";
    Strings args{"in.pci", "/FMT=" + format, "/FILE=" + out};
    args.insert(args.end(), link.begin(), link.end());
    const auto r = support::run_tavo(dir.path(), args);
    EXPECT_EQ(r.status, want.status) << r.out;
    if (want.line) {
      EXPECT_TRUE(r.contains_line(*want.line)) << r.out;
    }
    if (want.status == 1) {
      EXPECT_FALSE(fs::exists(dir / out));
      continue;
    }
    ASSERT_TRUE(fs::exists(dir / out)) << r.out;
    const int plots = format == "PDF" ? pdf_pages(dir, out) : pci_plots(dir, out, framing);
    // One plot makes one page; the count of the report is the same then.
    EXPECT_EQ(plots, want.plots);
  }
}

Bytes padded(std::uint8_t pad, std::size_t block, const PlotFile& f = plot_file()) {
  Bytes b = f.bytes;
  b.resize((b.size() + block - 1) / block * block, pad);
  return b;
}

TEST(DamageTable, PaddingToABlockIsIgnoredWhateverGivesTheLinkSettings) {
  REQUIRE_TOOL("qpdf");
  REQUIRE_TOOL("pdfinfo");
  for (const int pad : {0x00, 0x1A, 0x20}) {
    for (const std::size_t block : {128u, 512u, 2048u}) {
      const auto bytes = padded(static_cast<std::uint8_t>(pad), block);
      const auto ignored = std::to_string(bytes.size() - plot_file().bytes.size()) + " bytes after the last plot ignored";
      const auto name = "padding " + std::to_string(pad) + " to " + std::to_string(block);
      for (const auto& link : {Strings{"/AUTO"}, Strings{kCfg}, Strings{}, Strings{"/AUTO", "/SALVAGE"}}) {
        check_row(name + (link.empty() ? " TAVO.CFG" : " " + link.front()), bytes, link, {0, kPlots, ignored});
      }
    }
  }
  // The padding byte is the sync character: each one would open a data message.
  for (const int sync : {0x00, 0x1A, 0x20}) {
    const PlotFile f(static_cast<std::uint8_t>(sync));
    const auto bytes = padded(static_cast<std::uint8_t>(sync), 512, f);
    const auto ignored = std::to_string(bytes.size() - f.bytes.size()) + " bytes after the last plot ignored";
    const auto name = "padding with the sync value " + std::to_string(sync);
    const Strings cfg{"/CFG=1;" + std::to_string(sync) + ";3;T;T"};
    for (const auto& link : {Strings{"/AUTO"}, cfg, Strings{}}) {
      check_row(name + (link.empty() ? " TAVO.CFG" : " " + link.front()), bytes, link, {0, kPlots, ignored}, f.framing);
    }
  }
}

TEST(DamageTable, JunkAfterTheEndAndAFlippedByte) {
  REQUIRE_TOOL("qpdf");
  REQUIRE_TOOL("pdfinfo");
  const auto& f = plot_file();
  // A message whose second character lies below its bias, then random bytes.
  Bytes junk = f.bytes;
  const Bytes bad{0x02, 0x40, 0x10};
  junk.insert(junk.end(), bad.begin(), bad.end());
  std::mt19937 random(23);
  for (int i = 0; i < 1500; ++i) junk.push_back(static_cast<std::uint8_t>(random()));
  const auto junkAt = f.bytes.size() + 2;
  check_row("junk, /AUTO", junk, {"/AUTO"}, {1, 0, "STOP [RDBUFF]"});
  check_row("junk, /CFG=", junk, {kCfg}, {1, 0, "STOP [RDBUFF]"});
  check_row("junk, /AUTO /SALVAGE", junk, {"/AUTO", "/SALVAGE"}, {3, kPlots, damage_line(junkAt, kPlots)});
  check_row("junk, /CFG= /SALVAGE", junk, {kCfg, "/SALVAGE"}, {3, kPlots, damage_line(junkAt, kPlots)});

  // A character of plot 2's first message one higher: its checksum no longer fits.
  Bytes flipped = f.bytes;
  const auto at = f.plotEnds[0] + 4;
  ++flipped[at];
  const auto messageStart = f.plotEnds[0] + 1;
  check_row("flipped, /CFG=", flipped, {kCfg}, {1, 0, "STOP [RDBUFF]"});
  check_row("flipped, /AUTO /SALVAGE", flipped, {"/AUTO", "/SALVAGE"}, {3, 1, damage_line(messageStart, 1)});
  check_row("flipped, /CFG= /SALVAGE", flipped, {kCfg, "/SALVAGE"}, {3, 1, damage_line(messageStart, 1)});
}

TEST(DamageTable, ACutAtEverySeventhByte) {
  REQUIRE_TOOL("qpdf");
  REQUIRE_TOOL("pdfinfo");
  const auto& f = plot_file();
  for (std::size_t cut = 7; cut < f.bytes.size(); cut += 7) {
    const Bytes bytes(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    const auto name = "cut at " + std::to_string(cut);
    const int ended = f.plots_ended_by(cut);
    if (f.at_message_end(cut)) {
      // The file ends between messages: no decoding error; an open plot is drawn as far as it goes.
      const int begun = f.plots_begun_by(cut);
      const std::optional<std::string> open =
          begun > ended ? std::optional<std::string>("Plot file ends inside a plot, without END OF PLOT") : std::nullopt;
      check_row(name, bytes, {kCfg}, {0, begun, open});
      check_row(name + " /SALVAGE", bytes, {kCfg, "/SALVAGE"}, {0, begun, open});
      continue;
    }
    check_row(name, bytes, {kCfg}, {1, 0, "STOP [RDBUFF]"});
    if (ended == 0) {
      check_row(name + " /SALVAGE", bytes, {kCfg, "/SALVAGE"}, {1, 0, "STOP [RDBUFF]"});
    } else {
      check_row(name + " /SALVAGE", bytes, {kCfg, "/SALVAGE"}, {3, ended, damage_line(cut, ended)});
    }
  }
}

// A folder with every kind of damage through /BATCH /SALVAGE: no file is lost, each entry of
// the manifest has its status, and every output it names reads back.
TEST(DamageTable, ABatchOverEveryKindOfDamage) {
  REQUIRE_TOOL("qpdf");
  REQUIRE_TOOL("pdfinfo");
  const auto& f = plot_file();
  support::TempDir dir;
  fs::create_directory(dir / "in");
  fs::create_directory(dir / "out");
  support::write_file(dir / "TAVO.CFG", support::config_text(f.framing));
  Bytes junk = f.bytes;
  for (const int b : {0x02, 0x40, 0x10, 0x99}) junk.push_back(static_cast<std::uint8_t>(b));
  Bytes flipped = f.bytes;
  ++flipped[f.plotEnds[0] + 4];
  const struct {
    const char* name;
    Bytes bytes;
    const char* status;
    int plots;
  } files[] = {
      {"whole", f.bytes, "converted", kPlots},
      {"padded", padded(0x00, 512), "converted", kPlots},
      {"junk", junk, "partial", kPlots},
      {"flipped", flipped, "partial", 1},
      {"cut", Bytes(f.bytes.begin(), f.bytes.end() - 3), "partial", 2},
      {"cut_early", Bytes(f.bytes.begin(), f.bytes.begin() + 5), "failed", 0},
  };
  Strings args{"/BATCH", "/FMT=PDF", "/FILE=out", "/SALVAGE", "/MANIFEST=out/manifest.jsonl", "/JOBS=2"};
  for (const auto& file : files) {
    support::write_file(dir / "in" / (std::string(file.name) + ".pci"), file.bytes);
    args.push_back("in/" + std::string(file.name) + ".pci");
  }
  const auto r = support::run_tavo(dir.path(), args);
  EXPECT_EQ(r.status, 1) << r.out;  // cut_early failed
  const auto manifest = support::read_file(dir / "out" / "manifest.jsonl");
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const std::regex entry("\\{\"input\": \"in/" + std::string(file.name) + "\\.pci\"[^\n]*\"status\": \"" +
                           file.status + "\"[^\n]*\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(manifest, m, entry)) << manifest;
    const std::string line = m[0];
    const auto pdf = dir / "out" / (std::string(file.name) + ".pdf");
    if (std::string(file.status) == "failed") {
      EXPECT_FALSE(fs::exists(pdf));
      continue;
    }
    EXPECT_EQ(line.find("\"damage\": {") != std::string::npos, std::string(file.status) == "partial") << line;
    EXPECT_EQ(pdf_pages(dir, "out/" + std::string(file.name) + ".pdf"), file.plots);
  }
}

}  // namespace
