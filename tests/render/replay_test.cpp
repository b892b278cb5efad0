// The replay hands a device exactly what the records hold: one call per record, in order, and
// the pages the page-finding pass cuts. Plots are decoded from generated plot files, so the
// records are the decoder's own (pens, moves, draws, dashes, markers, /SPECIAL=PENUPS).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fatal_stop.h"
#include "record/vector_record.h"
#include "render/plot_device.h"
#include "render/replay.h"
#include "tests/input/command_fixture.h"
#include "tests/support/record_builders.h"
#include "tests/support/symbol_builder.h"

namespace {

using support::Message;

// Every call as one line of text.
class RecordingDevice final : public render::PlotDevice {
 public:
  // Filled in the order of the calls, so comparing it with a list of strings checks kind, order
  // and arguments together.
  std::vector<std::string> calls;

  void begin(const render::Document& d) override {
    calls.push_back("begin " + std::to_string(d.records) + " records " + std::to_string(d.plots) + " plots");
  }
  void seeking() override { calls.push_back("seeking"); }
  void begin_page(const render::PageWindow& w) override {
    calls.push_back("page " + std::to_string(w.page) + " records " + std::to_string(w.firstRecord) + "-" +
                    std::to_string(w.lastRecord) + " x " + std::to_string(w.xmin) + ".." + std::to_string(w.xmax) +
                    " y " + std::to_string(w.ymin) + ".." + std::to_string(w.ymax));
  }
  void end_page(const render::PageWindow& w) override { calls.push_back("end page " + std::to_string(w.page)); }
  void finish() override { calls.push_back("finish"); }
  void pen(std::int32_t p) override { calls.push_back("pen " + std::to_string(p)); }
  void move(std::int32_t x, std::int32_t y) override { calls.push_back(point("move", x, y)); }
  void draw(std::int32_t x, std::int32_t y) override { calls.push_back(point("draw", x, y)); }
  // The two flags are printed only when set, so a marker that wrongly opens or ends a plot changes
  // the text.
  void marker(render::Marker m) override {
    calls.push_back("marker " + std::to_string(m.address) + (m.new_plot() ? " new plot" : "") +
                    (m.end_of_plot() ? " end of plot" : ""));
  }
  void stray(std::int32_t x, std::int32_t y) override { calls.push_back(point("stray", x, y)); }
  void label(const record::Label& l) override { calls.push_back(point(("label '" + l.text + "'").c_str(), l.x, l.y)); }
  // The name a stop carries when a record cannot be read during the replay to this device.
  std::string_view routine() const override { return "TEST"; }

 private:
  static std::string point(const char* what, std::int32_t x, std::int32_t y) {
    return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y);
  }
};

// What a record means, written out from the record layout, independently of the replay.
std::string meaning(const record::VectorRecord& r) {
  auto at = [&](const char* what) { return std::string(what) + " " + std::to_string(r.x) + " " + std::to_string(r.y); };
  if (r.code == 2) return at("draw");
  if (r.code == 3) return at("move");
  // Codes 10 to 26 stand for pens 0 to 16.
  if (r.code >= 10 && r.code <= 26) return "pen " + std::to_string(r.code - 10);
  // A marker's address is its code less 1000, so 1000 itself is not a marker and falls through to
  // stray. Code 1001 is address 1, which opens no new plot; 1999 is address 999, which is both a
  // new plot and an end of plot.
  if (r.code > 1000) {
    const int a = r.code - 1000;
    return "marker " + std::to_string(a) + (a > 1 ? " new plot" : "") + (a >= 999 ? " end of plot" : "");
  }
  return at("stray");
}

// Input for one decoding run. penUps goes into the options before the scan, since it changes which
// records the decoder writes.
struct Plot {
  const char* name;
  std::vector<Message> messages;
  bool penUps = false;
};

std::vector<Plot> plots() {
  Message one;
  one.search_address(1).pen_select(2).delta(100, 0).pen_down().delta(0, 200).delta(-50, 50).pen_up().delta(30, 30);
  one.pen_select(5).pen_down().delta(10, -400).end_of_plot();
  Message dashed;
  dashed.search_address(1).pen_select(1).dash_pattern({40, 20}).dash_enable().pen_down().delta(500, 0).end_of_plot();
  Message first, second, third;
  first.search_address(1).pen_select(1).pen_down().delta(100, 100).end_of_plot();
  second.search_address(2).pen_select(3).pen_down().delta(-300, 50).pen_up().delta(10, 10).end_of_plot();
  // Without the end marker the last page has to be closed by the end of the records.
  third.search_address(3).pen_select(4).pen_down().delta(0, 70);  // no end marker
  Message empty;
  empty.search_address(1).pen_select(1).delta(100, 100).end_of_plot();
  return {
      {"one plot, two pens", {one}},
      {"a dashed line", {dashed}},
      {"three plots, the last one open", {first, second, third}},
      {"an empty plot between two", {first, empty, second}},
      {"pen-up moves drawn (/SPECIAL=PENUPS)", {one}, true},
  };
}

// Keeps the run alive together with a copy of its records: the replay reads the run's vector file,
// while the expected calls are built from the copy. document() takes the counters as they stand,
// so it is meaningful only after decode.
struct Decoded {
  support::CommandRun run;
  std::vector<record::VectorRecord> records;
  render::Document document() {
    return {.drawn = run.ctx.drawnExtents, .records = run.ctx.counters.records, .plots = run.ctx.counters.plots};
  }
};

// Hands its result back through d because the fatal assertions of gtest can be used only in
// functions that return void.
void decode(Decoded& d, const Plot& p) {
  d.run.ctx.options.penUps = p.penUps;
  ASSERT_EQ(d.run.scan(p.messages), std::nullopt);
  ASSERT_TRUE(d.run.ctx.vectors.flush());
  d.records = d.run.records();
  ASSERT_FALSE(d.records.empty());
}

TEST(Replay, TheWholeFileIsOneCallPerRecordInOrder) {
  for (const auto& p : plots()) {
    SCOPED_TRACE(p.name);
    Decoded d;
    decode(d, p);
    std::vector<std::string> want{"begin " + std::to_string(d.records.size()) + " records " +
                                  std::to_string(d.run.ctx.counters.plots) + " plots"};
    // The single page gets the extents of everything drawn, whatever the number of plots.
    const auto& e = d.run.ctx.drawnExtents;
    want.push_back("page 1 records 1-" + std::to_string(d.records.size()) + " x " + std::to_string(e.xmin) + ".." +
                   std::to_string(e.xmax) + " y " + std::to_string(e.ymin) + ".." + std::to_string(e.ymax));
    for (const auto& r : d.records) want.push_back(meaning(r));
    want.push_back("end page 1");
    want.push_back("finish");

    RecordingDevice device;
    // replay_file makes no page cuts, so even the input with three plots gives one page from
    // record 1 to the last.
    render::replay_file(render::PlotRecords(d.run.ctx.vectors, d.run.console, d.document(), false), device);
    EXPECT_EQ(device.calls, want);
  }
}

// The pages a reading of the records finds: a page ends before a marker of a new plot, and
// holds the extents of its draws; a page without draws is left out.
std::vector<std::string> expected_pages(const std::vector<record::VectorRecord>& records, std::int32_t plots,
                                        const record::Extents& drawn, bool merge) {
  std::vector<std::string> out{"begin " + std::to_string(records.size()) + " records " + std::to_string(plots) + " plots"};
  int pages = 0;
  auto page = [&](std::size_t first, std::size_t last, record::Extents e) {
    // A skipped page uses up no number, because the counter is raised only after this check: the
    // next page with draws follows on without a gap.
    if (e.xmin == 0 && e.xmax == 0 && e.ymin == 0 && e.ymax == 0) return;
    ++pages;
    out.push_back("page " + std::to_string(pages) + " records " + std::to_string(first) + "-" + std::to_string(last) +
                  " x " + std::to_string(e.xmin) + ".." + std::to_string(e.xmax) + " y " + std::to_string(e.ymin) +
                  ".." + std::to_string(e.ymax));
    // Record numbers start at 1 and the vector at 0, so record n is at n - 1.
    for (std::size_t n = first; n <= last; ++n) out.push_back(meaning(records[n - 1]));
    out.push_back("end page " + std::to_string(pages));
  };
  // With one plot or with merging there is nothing to search for, so no seeking call is expected
  // and the page takes the extents of the whole drawing.
  if (plots == 1 || merge) {
    page(1, records.size(), drawn);
  } else {
    out.push_back("seeking");
    record::Extents e;
    std::size_t first = 1;
    for (std::size_t n = 1; n <= records.size(); ++n) {
      const auto& r = records[n - 1];
      if (r.code == 2) e.widen(r.x, r.y);
      // Codes above 1001 are addresses from 2 up. The marker belongs to the page it opens: if it
      // is record 6, the page before ends at 5 and the next one starts at 6 with empty extents.
      if (r.code > 1001) {
        page(first, n - 1, e);
        e = {};
        first = n;
        // The device is told again before the search for each further page, also when the page
        // just found was left out.
        out.push_back("seeking");
      }
    }
    // No marker follows the last plot, so its page is closed here.
    page(first, records.size(), e);
  }
  out.push_back("finish");
  return out;
}

// EXTRCT, unlike replay_file, looks for pages. Each input runs with merging off and on; for those
// with a single plot both must give the same calls.
TEST(Replay, PagesAreCutAtEveryNewPlotOrMergedIntoOne) {
  for (const bool merge : {false, true}) {
    for (const auto& p : plots()) {
      SCOPED_TRACE(std::string(p.name) + (merge ? " /MERGE" : ""));
      Decoded d;
      decode(d, p);
      RecordingDevice device;
      render::EXTRCT(render::PlotRecords(d.run.ctx.vectors, d.run.console, d.document(), merge), device);
      EXPECT_EQ(device.calls, expected_pages(d.records, d.run.ctx.counters.plots, d.run.ctx.drawnExtents, merge));
    }
  }
}

TEST(Replay, RecordsOfNoKnownKindAndWideAddressesKeepTheirMeaning) {
  // Codes the decoder does not write today still reach a device as what they are.
  support::CommandRun run;
  // The values lie on the borders between kinds: 26 is the last pen code, so 27 is stray, and 1000
  // is stray just below the first marker. 3000 gives address 2000, which must not be cut down to
  // three digits.
  const std::vector<support::Rec> recs{support::pen(16), support::draw(5, 6), {7, 8, 0}, {9, 10, 27},
                                       {0, 0, 1000}, support::marker(1), support::marker(998),
                                       support::marker(999), {0, 0, 3000}, {1, 2, -5}};
  std::int32_t n = 0;
  // Raised before use because record numbers start at 1; afterwards n is the number of records
  // given to the document.
  for (const auto& r : recs) ASSERT_TRUE(run.ctx.vectors.write(++n, {r.x, r.y, r.code}));
  ASSERT_TRUE(run.ctx.vectors.flush());
  RecordingDevice device;
  // The extents are empty, yet the page is still expected: replay_file does not leave out pages
  // without draws.
  render::replay_file(render::PlotRecords(run.ctx.vectors, run.console, {.drawn = {}, .records = n, .plots = 1}, false), device);
  const std::vector<std::string> want{"begin 10 records 1 plots", "page 1 records 1-10 x 0..0 y 0..0", "pen 16", "draw 5 6", "stray 7 8", "stray 9 10",
                                      "stray 0 0", "marker 1", "marker 998 new plot",
                                      "marker 999 new plot end of plot", "marker 2000 new plot end of plot",
                                      "stray 1 2", "end page 1", "finish"};
  EXPECT_EQ(device.calls, want);
}

TEST(Replay, AnUnreadableRecordStopsInTheNameOfTheReader) {
  support::CommandRun run;
  ASSERT_TRUE(run.ctx.vectors.write(1, {1, 1, 2}));
  ASSERT_TRUE(run.ctx.vectors.flush());
  RecordingDevice device;
  // The document claims more records than the file holds.
  const render::PlotRecords records(run.ctx.vectors, run.console, {.drawn = {}, .records = 3, .plots = 1}, false);
  try {
    // Record 1 is read normally and record 2 is missing, so the stop comes in the middle of the
    // replay.
    render::replay_file(records, device);
    FAIL() << "no stop";
  } catch (const core::FatalStop& stop) {
    // The name comes from the device's routine(), so the message blames the output that was
    // reading.
    EXPECT_EQ(stop.routine(), "TEST");
    EXPECT_EQ(stop.message(), "Read error temporary data file");
  }
}

TEST(Replay, LabelsComeJustBeforeTheStrokesOfTheirString) {
  // Two strings on two pages: each label precedes the first record of its strokes, and a
  // page replay holds only its own.
  Message first, second;
  first.search_address(1).pen_select(1).delta(200, 100);
  // The scaling (160, 0) runs the string along +X, which is the angle 0 checked below. The second
  // string uses (0, 160) and so takes another direction.
  support::controller_scaling(first, 160, 0);
  support::symbol_string(first, "AB 1");
  first.pen_down().delta(50, 0).end_of_plot();
  second.search_address(2).pen_select(2).delta(-100, 300);
  support::controller_scaling(second, 0, 160);
  support::symbol_string(second, "X-Y");
  second.end_of_plot();
  support::CommandRun run;
  ASSERT_EQ(run.scan({first, second}), std::nullopt);
  ASSERT_TRUE(run.ctx.vectors.flush());
  ASSERT_EQ(run.ctx.labels.size(), 2u);
  EXPECT_EQ(run.ctx.labels[0].text, "AB 1");
  EXPECT_EQ(run.ctx.labels[1].text, "X-Y");
  EXPECT_GT(run.ctx.labels[0].height, 0.0);
  EXPECT_NEAR(run.ctx.labels[0].angle, 0.0, 1e-9);

  const auto records = run.records();
  const render::Document doc{.drawn = run.ctx.drawnExtents, .records = run.ctx.counters.records,
                             .plots = run.ctx.counters.plots};
  // Labels are an extra argument here; the other tests leave it out and expect no label calls.
  const render::PlotRecords plot(run.ctx.vectors, run.console, doc, false, run.ctx.labels);
  RecordingDevice device;
  render::EXTRCT(plot, device);
  std::vector<std::string> labelsSeen;
  std::size_t n = 0;
  for (const auto& call : device.calls) {
    if (call.starts_with("label")) {
      labelsSeen.push_back(call);
      // The call after a label is the record just after the label's afterRecord.
      const auto& l = run.ctx.labels[n++];
      // A label must have a record after it; this also keeps the index in the last loop within the
      // vector.
      ASSERT_LT(static_cast<std::size_t>(l.afterRecord), records.size());
    }
  }
  EXPECT_EQ(labelsSeen, (std::vector<std::string>{"label 'AB 1' 200 100", "label 'X-Y' -100 300"}));
  for (std::size_t i = 0; i + 1 < device.calls.size(); ++i) {
    if (!device.calls[i].starts_with("label")) continue;
    const auto& l = run.ctx.labels[device.calls[i].find("AB") != std::string::npos ? 0 : 1];
    // afterRecord is the number of the last record before the label. Used as an index from 0 it
    // gives the record after it: for afterRecord 4, records[4] is record 5, the first one of the
    // string.
    EXPECT_EQ(device.calls[i + 1], meaning(records[static_cast<std::size_t>(l.afterRecord)]));
  }
}

TEST(Replay, ATurnedPlotTurnsItsLabels) {
  Message m;
  m.search_address(1).pen_select(1).delta(300, 0);
  support::controller_scaling(m, 160, 0);
  support::symbol_string(m, "N");
  m.end_of_plot();
  support::CommandRun run;
  // Set before the scan, because the turn is applied while decoding and the labels are stored
  // already turned.
  run.ctx.transform.extraRotation = 90;
  ASSERT_EQ(run.scan({m}), std::nullopt);
  ASSERT_EQ(run.ctx.labels.size(), 1u);
  const auto& l = run.ctx.labels[0];
  // A quarter turn clockwise takes (300, 0) to (0, -300) and the +X direction to -Y.
  EXPECT_EQ(l.x, 0);
  EXPECT_EQ(l.y, -300);
  // Angles are in radians, counted anticlockwise from +X, so pointing along -Y gives 270 degrees,
  // not minus 90.
  EXPECT_NEAR(l.angle, 1.5 * 3.14159265358979, 1e-3);
}

}  // namespace
