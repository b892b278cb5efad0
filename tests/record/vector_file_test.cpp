
/*
 * Checks how vector records are stored between decoding and output: the ten-byte form of one
 * record, the scratch file that holds them by number, and write_record, which appends to that file
 * and counts. Records are numbered from 1, a file has to be created before it accepts writes, and
 * reads and writes may alternate without an explicit flush. A read outside the written range
 * returns false, and a named scratch file never takes over an existing one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pipeline/record_output.h"
#include "state/run_context.h"
#include "record/vector_file.h"
#include "tests/pipeline/pipeline_fixture.h"
#include "tests/support/temp_dir.h"

namespace pipeline_test {
namespace {

using record::VectorFile;

// Each number gives a different record, so one read from the wrong position is noticed. Number 1
// is {-69997, -1, M}; even numbers get D.
VectorRecord record_number(std::int32_t n) {
  return {n * 3 - 70000, -n, static_cast<std::int16_t>(n % 2 == 0 ? D : M)};
}

TEST(VectorRecordLayout, LittleEndianFields) {
  struct Row {
    VectorRecord record;
    std::array<std::uint8_t, 10> bytes;
  };
  // x and y take four bytes each and the code two, lowest byte first: 1999 is 0x07CF and is stored
  // as CF 07. The negative values and the limits check that the sign survives.
  const std::vector<Row> rows = {
      {{0x01020304, 0x0A0B0C0D, 2}, {0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0x02, 0x00}},
      {{-1, -2, 1999}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xCF, 0x07}},
      {{INT32_MIN, INT32_MAX, 26}, {0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0x1A, 0x00}},
      {{0, 0, -1}, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.record.code);
    std::array<std::uint8_t, 10> bytes{};
    record::encode_record(r.record, bytes.data());
    EXPECT_EQ(bytes, r.bytes);
    // Decoding starts from the fixed bytes, not from the encoder's result, so the same mistake in
    // both directions cannot cancel out.
    EXPECT_EQ(record::decode_record(r.bytes.data()), r.record);
  }
}

TEST(VectorFile, ReadsBackInOrderAcrossBuffers) {
  VectorFile file;
  ASSERT_TRUE(file.create(""));
  constexpr std::int32_t kCount = 20000;  // more than two buffers full
  for (std::int32_t n = 1; n <= kCount; ++n) ASSERT_TRUE(file.write(n, record_number(n)));
  // The first read comes straight after the last write, so records still waiting in a buffer have
  // to be found too.
  for (std::int32_t n = 1; n <= kCount; ++n) {
    VectorRecord r;
    ASSERT_TRUE(file.read(n, r)) << n;
    ASSERT_EQ(r, record_number(n)) << n;
  }
  VectorRecord r;
  EXPECT_FALSE(file.read(kCount + 1, r));
  EXPECT_FALSE(file.read(0, r));
}

TEST(VectorFile, WritesAfterReadsAreSeen) {
  VectorFile file;
  ASSERT_TRUE(file.create(""));
  ASSERT_TRUE(file.write(1, record_number(1)));
  VectorRecord r;
  ASSERT_TRUE(file.read(1, r));
  // A read past the end must not be remembered: once record 2 is written, the same read has to
  // succeed.
  EXPECT_FALSE(file.read(2, r));
  ASSERT_TRUE(file.write(2, record_number(2)));
  ASSERT_TRUE(file.read(2, r));
  EXPECT_EQ(r, record_number(2));
  ASSERT_TRUE(file.read(1, r));
  EXPECT_EQ(r, record_number(1));
}

TEST(VectorFile, EmptyFileHasNoRecords) {
  VectorFile file;
  ASSERT_TRUE(file.create(""));
  VectorRecord r;
  EXPECT_FALSE(file.read(1, r));
  EXPECT_TRUE(file.flush());
}

TEST(VectorFile, ClosedFileRefusesWrites) {
  VectorFile file;
  EXPECT_FALSE(file.write(1, record_number(1)));
  ASSERT_TRUE(file.create(""));
  file.close();
  EXPECT_FALSE(file.is_open());
  EXPECT_FALSE(file.write(1, record_number(1)));
}

TEST(VectorFile, NamedScratchFileLeavesNothingBehind) {
  support::TempDir dir;
  const auto path = dir / "TAVO.TMP";
  {
    VectorFile file;
    ASSERT_TRUE(file.create(path.string()));
    // The name is gone as soon as create returns, while the open file stays usable, so nothing is
    // left to delete at the end.
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(file.write(1, record_number(1)));
    VectorRecord r;
    ASSERT_TRUE(file.read(1, r));
    EXPECT_EQ(r, record_number(1));
    file.close();
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(VectorFile, NamedScratchFileRefusesAnExistingFile) {
  support::TempDir dir;
  const auto path = dir / "TAVO.TMP";
  support::write_file(path, std::string("keep me"));
  VectorFile file;
  // create must fail before it touches the file, as the unchanged content below shows.
  EXPECT_FALSE(file.create(path.string()));
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(support::read_file(path), "keep me");
}

TEST(WriteRecord, CountsAndSkipsListingMode) {
  Context t;
  pipeline::write_record(t.ctx, {1, 2, D}, "PNSLCT");
  pipeline::write_record(t.ctx, {3, 4, M}, "PNSLCT");
  EXPECT_EQ(t.records(), (std::vector<VectorRecord>{{1, 2, D}, {3, 4, M}}));
  // In listing mode the third record is neither stored nor counted, so the count stays at 2.
  t.ctx.options.listOnly = true;
  pipeline::write_record(t.ctx, {5, 6, D}, "PNSLCT");
  EXPECT_EQ(t.ctx.counters.records, 2);
}

}  // namespace
}  // namespace pipeline_test
