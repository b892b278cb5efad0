// The C interface converts as the program does: the same bytes in memory as the program writes,
// the same message and stop line as /QUIET prints, the vectors where the HP-GL/2 output puts
// them, and the same bytes from many threads at once.
#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tavo/tavo.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSamples = fs::path(TAVO_SOURCE_DIR) / "samples";
const std::string kLink = "/CFG=1;2;3;T;T";  // the link of the samples

// A fixed date for the formats that carry one.
const bool kFixedDate = [] { return ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1) == 0; }();

// Owns one handle from opening to tavo_close in the destructor. Copying is deleted because two
// owners would close the same handle twice. The array of switch pointers ends with the
// constructor, so it serves the opening call alone.
struct Plot {
  tavo_plot* handle;
  // Opening is not checked here. The stop cases below expect even a missing plot file or an
  // unknown switch to give a handle, with the failure and its message coming from tavo_convert.
  explicit Plot(const fs::path& path, const std::vector<std::string>& switches = {kLink}) {
    std::vector<const char*> list;
    for (const auto& s : switches) list.push_back(s.c_str());
    handle = tavo_open_path(path.c_str(), list.data(), list.size());
  }
  // A std::string as first argument selects this constructor and is taken as the contents of a
  // plot. A file name therefore has to arrive as fs::path; passing it as a string would convert
  // the name itself.
  Plot(const std::string& bytes, const std::vector<std::string>& switches) {
    std::vector<const char*> list;
    for (const auto& s : switches) list.push_back(s.c_str());
    handle = tavo_open_bytes(bytes.data(), bytes.size(), list.data(), list.size());
  }
  ~Plot() { tavo_close(handle); }
  Plot(const Plot&) = delete;
  Plot& operator=(const Plot&) = delete;

  // Every output of a conversion in memory, one after the other.
  std::string convert(const std::string& format) const {
    // The null path keeps the outputs in memory, where the loop below collects them. A failed
    // status is recorded together with the run's report, but does not end the test.
    const auto status = tavo_convert(handle, format.c_str(), nullptr);
    EXPECT_EQ(status, TAVO_OK) << tavo_report(handle);
    std::string all;
    for (std::size_t i = 0; i < tavo_output_count(handle); ++i) {
      std::size_t size = 0;
      const auto* data = tavo_output_data(handle, i, &size);
      all.append(reinterpret_cast<const char*>(data), size);
    }
    return all;
  }
};

// The program's outputs for the same plot and switches, page files included.
std::string program_output(const fs::path& plot, const std::string& format, const std::string& ending,
                           const std::vector<std::string>& switches = {kLink}) {
  // The output name in /FILE= is relative, so the run has to take place in this directory for the
  // files to be found in it.
  support::TempDir dir;
  std::vector<std::string> args{plot.string(), "/FMT=" + format, "/FILE=out" + ending};
  args.insert(args.end(), switches.begin(), switches.end());
  // The child gets the same date as kFixedDate sets in this process. With different dates, the
  // formats that carry one would never compare equal.
  const auto r = support::run_tavo(dir.path(), args, {{"SOURCE_DATE_EPOCH", "1700000000"}});
  EXPECT_EQ(r.status, 0) << r.out;
  std::string all = support::read_file(dir / ("out" + ending));
  // The first page has the plain name and later ones a number from 2 on: out.png, out-2.png,
  // out-3.png. The loop ends at the first number without a file, and the order matches the output
  // index that convert() follows.
  for (int page = 2; fs::exists(dir / ("out-" + std::to_string(page) + ending)); ++page) {
    all += support::read_file(dir / ("out-" + std::to_string(page) + ending));
  }
  return all;
}

struct FormatCase {
  const char* format;
  const char* ending;
};
constexpr FormatCase kFormats[] = {
    {"HPGL", ".hpgl"}, {"HPGL2", ".hg2"}, {"960", ".960"}, {"MAP", ".map"},   {"PCI", ".out.pci"},
    {"PS", ".ps"},     {"EPS", ".eps"},   {"PCL5", ".pcl"}, {"ESCP24", ".escp"}, {"BJ300", ".bj"},
    {"CCRF", ".ccrf"}, {"PDF", ".pdf"},   {"SVG", ".svg"},  {"PNG", ".png"},
};

TEST(CApi, MemoryOutputsEqualTheProgramsFiles) {
  ASSERT_TRUE(kFixedDate);
  for (const char* sample : {"house.pci", "font_sheet.pci"}) {
    for (const auto& f : kFormats) {
      SCOPED_TRACE(std::string(sample) + " /FMT=" + f.format);
      const Plot plot(kSamples / sample);
      EXPECT_EQ(plot.convert(f.format), program_output(kSamples / sample, f.format, f.ending));
    }
  }
}

TEST(CApi, OutputPathsAndTheirPages) {
  support::TempDir dir;
  const Plot plot(kSamples / "font_sheet.pci");
  // The format keyword is given in lower case here and in upper case elsewhere; both have to be
  // accepted.
  ASSERT_EQ(tavo_convert(plot.handle, "svg", (dir / "sheet.svg").c_str()), TAVO_OK) << tavo_report(plot.handle);
  ASSERT_GE(tavo_output_count(plot.handle), 1u);
  for (std::size_t i = 0; i < tavo_output_count(plot.handle); ++i) {
    EXPECT_TRUE(fs::exists(tavo_output_path(plot.handle, i))) << tavo_output_path(plot.handle, i);
  }
  // Counting the files on disk catches what the list of outputs cannot show: a temporary or extra
  // file left in the directory would make the two numbers differ.
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, tavo_output_count(plot.handle));
  // The output exists now: without /OPEN it is not replaced.
  EXPECT_EQ(tavo_convert(plot.handle, "svg", (dir / "sheet.svg").c_str()), TAVO_STOPPED);
  EXPECT_EQ(std::string(tavo_stop_line(plot.handle)), "STOP [TAVO]");
}

TEST(CApi, BytesConvertAsStandardInput) {
  const auto bytes = support::read_file(kSamples / "house.pci");
  const Plot plot(bytes, {kLink});
  support::TempDir dir;
  // The plot name "-" makes the program read the plot from standard input, which is fed the same
  // bytes that the library gets from memory.
  const auto r = support::run_tavo(dir.path(), {"-", "/FMT=PS", "/FILE=out.ps", kLink},
                                   {{"SOURCE_DATE_EPOCH", "1700000000"}}, bytes);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(plot.convert("PS"), support::read_file(dir / "out.ps"));
}

// What /QUIET prints of a failed run: the lines of the message, then the stop line.
TEST(CApi, StopsGiveTheMessageAndStopLineOfTheProgram) {
  // One failing run, given to the program and to the library alike. An empty plot stands for the
  // hostile fixture handed over as bytes instead of by name.
  struct StopCase {
    const char* name;
    std::string plot;
    std::vector<std::string> switches;
    const char* format;
  };
  const auto hostile = fs::path(TAVO_SOURCE_DIR) / "tests/fixtures/hostile";
  const std::vector<StopCase> cases = {
      {"missing plot file", "no-such.pci", {kLink}, "PS"},
      {"wrong format keyword", (kSamples / "house.pci").string(), {kLink}, "XYZ"},
      {"wrong link value", (kSamples / "house.pci").string(), {"/CFG=1;2;3;T"}, "PS"},
      {"wrong switch", (kSamples / "house.pci").string(), {kLink, "/NOSUCH"}, "PS"},
      {"plot that stops the framing", (hostile / "pci_readback_15B.pci").string(), {kLink}, "PS"},
      {"plot that stops the framing, in memory", "", {kLink}, "PS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    // The library takes the format as an argument of tavo_convert, the program as a /FMT= switch,
    // so the format stays out of the shared switches.
    std::vector<std::string> args{c.plot, std::string("/FMT=") + c.format, "/FILE=out", "/QUIET"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    // A plot in memory is the plot file "-".
    const bool inMemory = c.plot.empty();
    const auto bytes = support::read_file(hostile / "pci_readback_15B.pci");
    if (inMemory) args[0] = "-";
    const auto program = support::run_tavo(dir.path(), args, {}, inMemory ? bytes : "");
    ASSERT_NE(program.status, 0) << program.out;
    // The conversion to fs::path picks the constructor that opens a file. Without it the name in
    // c.plot would be read as plot data.
    const auto plot = inMemory ? std::make_unique<Plot>(bytes, c.switches) : std::make_unique<Plot>(fs::path(c.plot), c.switches);
    const auto status = tavo_convert(plot->handle, c.format, (dir / "lib-out").c_str());
    EXPECT_EQ(status, TAVO_STOPPED);
    EXPECT_EQ(tavo_last_status(plot->handle), TAVO_STOPPED);
    // Nothing is put between message and stop line, so the message has to bring its own line end;
    // the stop line has none and gets it here.
    EXPECT_EQ(std::string(tavo_message(plot->handle)) + tavo_stop_line(plot->handle) + "\n", program.out);
    // A stopped run lists no output and leaves no file under the requested name.
    EXPECT_EQ(tavo_output_count(plot->handle), 0u);
    EXPECT_FALSE(fs::exists(dir / "lib-out"));
  }
}

TEST(CApi, RefusesTheScreenFormats) {
  const Plot plot(kSamples / "house.pci");
  for (const char* format : {"SCRN", "view"}) {
    // A refused format gives TAVO_INVALID, not the TAVO_STOPPED of a failed run, but a message is
    // still due.
    EXPECT_EQ(tavo_convert(plot.handle, format, nullptr), TAVO_INVALID);
    EXPECT_NE(std::string(tavo_message(plot.handle)), "");
  }
}

// Round half away from zero, as the writers do.
long nearest(double v) { return static_cast<long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// "PU"/"PD" points and "SP" pens of HP-GL/2 text, as the vectors would give them.
std::vector<tavo_vector> hpgl2_points(const std::string& text) {
  std::vector<tavo_vector> points;
  // The pen holds for all points up to the next SP, and the plot number, counted from 1, up to the
  // next PG.
  std::int32_t pen = 0;
  std::int32_t plot = 1;
  std::size_t at = 0;
  bool first = true;  // the PU to the origin after PS, and after every PG, is no record
  // Commands follow each other without a separator, except for the ';' after PG. In
  // "SP1PU0,0PD400,80PG;" SP sets pen 1, the first PU is dropped, PD gives the point 400,80 with
  // the pen down in plot 1, and PG moves on to plot 2.
  while (at + 2 <= text.size()) {
    const auto command = text.substr(at, 2);
    at += 2;
    if (command == "SP") {
      std::size_t used = 0;
      pen = std::stoi(text.substr(at), &used);
      at += used;
    } else if (command == "PG") {
      ++plot;
      first = true;
      ++at;  // ';'
    } else if (command == "PU" || command == "PD" || command == "PS") {
      std::size_t used = 0;
      const long x = std::stol(text.substr(at), &used);
      // The extra 1 steps over the comma between x and y. After y nothing is skipped, because
      // std::stol stops right at the letter of the next command.
      at += used + 1;
      const long y = std::stol(text.substr(at), &used);
      at += used;
      // PS carries two numbers as a point does, so they are read to get past them, but they give
      // no point.
      if (command == "PS") continue;
      if (first && command == "PU") {
        first = false;
        continue;
      }
      points.push_back({.page = 0, .plot = plot, .pen = pen, .pen_down = command == "PD" ? 1 : 0,
                        .x = static_cast<double>(x), .y = static_cast<double>(y)});
    } else {
      // Any other command ends the reading. If one came too early, the points after it would be
      // missing and the comparison of counts in the test below would fail.
      break;
    }
  }
  return points;
}

TEST(CApi, VectorsAreTheHpgl2Coordinates) {
  for (const char* sample : {"house.pci", "font_sheet.pci"}) {
    for (const std::vector<std::string>& switches :
         {std::vector<std::string>{kLink}, {kLink, "/ROT=90", "/SCALE=2;0.5", "/PENS=187654321"}, {kLink, "/MIRROR=X"}}) {
      SCOPED_TRACE(std::string(sample) + " " + switches.back());
      const Plot plot(kSamples / sample, switches);
      const auto hpgl2 = hpgl2_points(program_output(kSamples / sample, "HPGL2", ".hg2", switches));
      ASSERT_EQ(tavo_read_vectors(plot.handle), TAVO_OK) << tavo_report(plot.handle);
      ASSERT_EQ(tavo_vector_count(plot.handle), hpgl2.size());
      // Two empty lists would also be equal in size, so a minimum makes sure that there is
      // something to compare.
      ASSERT_GT(hpgl2.size(), 10u);
      const tavo_vector* v = tavo_vectors(plot.handle);
      std::size_t wrong = 0;
      for (std::size_t i = 0; i < hpgl2.size(); ++i) {
        const auto& want = hpgl2[i];
        // The vectors are in millimetres and HP-GL/2 counts 40 units to the millimetre: 12.7 mm
        // has to appear as 508. The page is not compared, since hpgl2_points() sets it to 0
        // throughout.
        const bool same = nearest(v[i].x * 40) == static_cast<long>(want.x) &&
                          nearest(v[i].y * 40) == static_cast<long>(want.y) && v[i].pen == want.pen &&
                          v[i].pen_down == want.pen_down && v[i].plot == want.plot;
        // Only the first five differences are printed, so that one wrong scale does not flood the
        // log with a line for every vector.
        if (!same && wrong++ < 5) ADD_FAILURE() << "vector " << i << ": " << v[i].x << "," << v[i].y;
      }
      // The walk gives the same vectors as the array.
      tavo_vector next{};
      std::size_t walked = 0;
      while (tavo_next_vector(plot.handle, &next) == 1) {
        EXPECT_EQ(next.x, v[walked].x);
        ++walked;
      }
      EXPECT_EQ(walked, hpgl2.size());
    }
  }
}

TEST(CApi, SummaryAndLinkOfTheRun) {
  // With /AUTO the link settings are guessed from the plot. The values expected at the end are
  // those that kLink spells out for the samples: one sync of 2, EOM 3, checksum on.
  const Plot plot(kSamples / "house.pci", {"/AUTO"});
  ASSERT_EQ(tavo_read_vectors(plot.handle), TAVO_OK);
  tavo_summary s{};
  tavo_get_summary(plot.handle, &s);
  EXPECT_EQ(s.plots, 1);
  EXPECT_GT(s.vectors, 0);
  EXPECT_GT(s.xmax, s.xmin);
  EXPECT_NE(s.pens_used, 0u);
  const std::string report = tavo_report(plot.handle);
  // The count in the summary has to be the number that the report prints, so the phrase is built
  // from the summary and searched for in the report.
  std::ostringstream vectors;
  vectors << s.vectors << " resulting vectors";
  EXPECT_NE(report.find(vectors.str()), std::string::npos) << report;
  tavo_link link{};
  tavo_get_link(plot.handle, &link);
  EXPECT_EQ(link.sync_count, 1);
  EXPECT_EQ(link.sync, 2);
  EXPECT_EQ(link.eom, 3);
  EXPECT_EQ(link.checksum, 1);
  EXPECT_EQ(link.source, 1);
}

TEST(CApi, ConcurrentConversionsGiveTheBytesOfOne) {
  ASSERT_TRUE(kFixedDate);
  const std::vector<std::string> formats = {"PDF", "PCL5", "HPGL2", "PNG", "PS", "SVG", "CCRF", "960"};
  std::vector<std::string> single;
  // The reference outputs are made one after the other, before any thread starts.
  for (const auto& f : formats) single.push_back(Plot(kSamples / "font_sheet.pci").convert(f));
  constexpr int kRounds = 3;
  // The vector has its full size before the threads start. Each thread then assigns only its own
  // element and nothing moves the strings; a push_back from the threads would be a data race.
  std::vector<std::string> got(formats.size() * kRounds);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < got.size(); ++i) {
    // The index is captured by value because the loop goes on changing it. The rest is captured by
    // reference and outlives the threads, which are joined below. With 8 formats and 3 rounds,
    // threads 1, 9 and 17 all convert to PCL5 at the same time.
    threads.emplace_back([&, i] {
      const Plot plot(kSamples / "font_sheet.pci", {kLink});
      got[i] = plot.convert(formats[i % formats.size()]);
    });
  }
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i], single[i % formats.size()]) << formats[i % formats.size()];
  }
}

}  // namespace

namespace {

// Does nothing; only its address matters, which the test looks for after the conversion.
void host_handler(int) {}

// A program that handles SIGINT itself (a Python interpreter) keeps its handler after a
// conversion into a file, whose hidden name the program would remove on a signal.
TEST(CApi, TheHostsSignalHandlerStays) {
  // The keyword struct is needed because the function sigaction hides the type of the same name.
  struct sigaction act {};
  act.sa_handler = host_handler;
  struct sigaction saved {};
  ASSERT_EQ(::sigaction(SIGINT, &act, &saved), 0);
  support::TempDir dir;
  const Plot plot(kSamples / "house.pci");
  EXPECT_EQ(tavo_convert(plot.handle, "HPGL", (dir / "out.hpgl").c_str()), TAVO_OK);
  struct sigaction now {};
  // A null new action changes nothing and only reads the handler that is installed now.
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, &host_handler);
  ::sigaction(SIGINT, &saved, nullptr);
}

}  // namespace
