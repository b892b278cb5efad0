
/*
 * Pins down the four row encoders byte by byte and then checks them against a decoder on random
 * rows. Small wrappers run an encoder into a buffer of its own and hand back just the bytes
 * written, so a test compares whole vectors. The table tests fix block limits and header values,
 * where an encoding could still decode correctly and yet differ. The random test covers the
 * opposite case: arbitrary rows whose exact encoding is not spelled out, but which must come back
 * unchanged.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "page_out/ccrf_writer.h"
#include "page_out/pcl_compression.h"
#include "tests/page_out/page_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes repeat(std::size_t n, std::uint8_t v) { return Bytes(n, v); }
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The buffer is sized to encoded_bound first because the encoder writes into the space it is given
// and throws when that is too short. The return value is the used length, and resizing to it drops
// the unused tail. The three wrappers below follow the same pattern.
Bytes method1(const Bytes& row) {
  Bytes out(page_out::encoded_bound(row.size()));
  out.resize(page_out::COMPR1(row, out));
  return out;
}
Bytes method2(const Bytes& row) {
  Bytes out(page_out::encoded_bound(row.size()));
  out.resize(page_out::COMPR2(row, out));
  return out;
}
Bytes method3(const Bytes& row, const Bytes& seed) {
  Bytes out(page_out::encoded_bound(row.size()));
  out.resize(page_out::COMPR3(row, seed, out));
  return out;
}
Bytes ccrf(const Bytes& line) {
  Bytes out(page_out::encoded_bound(line.size()));
  out.resize(page_out::CPRCRF(line, out));
  return out;
}

std::string as_string(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Output is pairs of run length minus one and value. 300 equal bytes split into 256 (FFh) and 44
// (2Bh = 43), since one count byte reaches no further than 256.
TEST(COMPR1, RunsOfAtMost256) {
  struct Case {
    const char* name;
    Bytes row, want;
  };
  const Case cases[] = {
      {"300 bytes FFh: a run of 256 and one of 44", repeat(300, 0xFF), {0xFF, 0xFF, 0x2B, 0xFF}},
      {"256 equal bytes", repeat(256, 0x5A), {0xFF, 0x5A}},
      {"257 equal bytes", repeat(257, 0x5A), {0xFF, 0x5A, 0x00, 0x5A}},
      {"single bytes", {1, 2, 3}, {0, 1, 0, 2, 0, 3}},
      {"mixed runs", {7, 7, 7, 0, 9}, {2, 7, 0, 0, 0, 9}},
      {"256 equal bytes after others end the row", cat({{1}, repeat(256, 0x80)}), {0, 1, 0xFF, 0x80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(method1(c.row), c.want);
  }
}

// A header below 80h announces that many bytes plus one taken literally; a higher one repeats the
// next byte 257 minus header times. Three copies of 2 give 257 - 3 = FEh, and the longest repeat,
// 127 copies, gives 82h. What remains after a full block is judged anew, so 128 copies end in a
// literal of one.
TEST(COMPR2, LiteralAndRepeatBlocks) {
  struct Case {
    const char* name;
    Bytes row, want;
  };
  const Case cases[] = {
      {"01 02 02 02 03", {1, 2, 2, 2, 3}, {0x00, 0x01, 0xFE, 0x02, 0x00, 0x03}},
      {"literal run", {1, 2, 3, 4}, {0x03, 1, 2, 3, 4}},
      {"two equal neighbours repeat", {5, 5}, {0xFF, 5}},
      {"repeat then literal", {5, 5, 5, 6, 7}, {0xFE, 5, 0x01, 6, 7}},
      {"127 copies cut, next byte afresh", repeat(130, 9), {0x82, 9, 0xFE, 9}},
      {"128 copies leave one single byte", repeat(128, 9), {0x82, 9, 0x00, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(method2(c.row), c.want);
  }
  // Alternating bytes contain no equal neighbours, so all 130 go out as literals: 127 behind
  // header 126, then 3 behind header 2. The second header therefore sits at index 1 + 127 = 128.
  Bytes literal;
  for (int i = 0; i < 130; ++i) literal.push_back(static_cast<std::uint8_t>(i % 2 ? 0x55 : 0xAA));
  const auto encoded = method2(literal);
  ASSERT_EQ(encoded.size(), 1u + 127u + 1u + 3u);
  EXPECT_EQ(encoded[0], 126);
  EXPECT_EQ(encoded[128], 2);
}

// Each command byte holds the replacement count minus one in its top three bits and the distance
// from the last position in the low five. A distance of 31 or more puts 31 there and continues in
// following bytes, up to and including the first one below 255. Index 39 becomes 1Fh, 08h (31 +
// 8), and index 300 becomes 1Fh, FFh, 0Eh (31 + 255 + 14).
TEST(COMPR3, DeltaAgainstSeed) {
  const Bytes seed40 = repeat(60, 0x11);
  Bytes changed40 = seed40;
  changed40[39] = 0x42;
  Bytes changedLast = seed40;
  changedLast[59] = 0x01;
  // Indexes 58 and 59 are neighbours, yet the expected bytes hold two commands: 1Fh 1Bh 02h for 58
  // (31 + 27), then 00h 01h for 59 at distance zero.
  changedLast[58] = 0x02;
  Bytes long10 = seed40;
  for (int i = 0; i < 10; ++i) long10[static_cast<std::size_t>(i)] = 0x77;
  Bytes far(600, 0);
  Bytes farRow = far;
  farRow[300] = 1;

  struct Case {
    const char* name;
    Bytes row, seed, want;
  };
  const Case cases[] = {
      {"identical row encodes to nothing", seed40, seed40, {}},
      {"single changed byte at position 40", changed40, seed40, {0x1F, 0x08, 0x42}},
      {"the last byte is a replacement of its own", changedLast, seed40, {0x1F, 0x1B, 0x02, 0x00, 0x01}},
      {"replacements hold at most 8 bytes", long10, seed40,
       cat({{0xE0}, repeat(8, 0x77), {0x20}, repeat(2, 0x77)})},
      {"offset 300 spends a run of 255", farRow, far, {0x1F, 0xFF, 0x0E, 0x01}},
      {"offset exactly 31 is followed by a zero", cat({repeat(31, 0), {5, 0}}), repeat(33, 0), {0x1F, 0x00, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(method3(c.row, c.seed), c.want);
  }
}

// Here a header above 80h means header minus 80h literal bytes, and a lower one is the repeat
// count itself. 130 equal bytes thus become 7Fh (127) and 03h.
TEST(CPRCRF, BlockHeadersOfTheRasterFormat) {
  EXPECT_EQ(ccrf({1, 2, 2, 2, 3}), (Bytes{0x81, 0x01, 0x03, 0x02, 0x81, 0x03}));
  EXPECT_EQ(ccrf(repeat(130, 4)), (Bytes{0x7F, 4, 0x03, 4}));
  EXPECT_EQ(ccrf({9}), (Bytes{0x81, 9}));
}

// Every method decodes back to the row, whatever the bytes.
TEST(Compression, RoundTripsThroughTheDecoder) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    const std::size_t n = 1 + random() % 900;
    Bytes row(n), seed(n);
    // One to four distinct values keep equal neighbours frequent, so repeats and literals mix. The
    // seed differs from the row in about a third of the places, which leaves method 3 both gaps
    // and changes.
    const unsigned alphabet = 1 + random() % 4;
    for (std::size_t i = 0; i < n; ++i) {
      row[i] = static_cast<std::uint8_t>(random() % alphabet * 0x41);
      seed[i] = random() % 3 == 0 ? static_cast<std::uint8_t>(random()) : row[i];
    }
    // The seed was filled before this line, so where it had copied a final zero the row now
    // differs from it in the last byte and method 3 has to send that byte.
    if (row.back() == 0) row.back() = 1;
    EXPECT_EQ(support::decode_row(1, as_string(method1(row)), {}), row);
    EXPECT_EQ(support::decode_row(2, as_string(method2(row)), {}), row);
    EXPECT_EQ(support::decode_row(3, as_string(method3(row, seed)), seed), row);
    // CCRF blocks read like method 2 once the headers are translated back.
    Bytes back = ccrf(row);
    // The loop steps from header to header, because data bytes can look like headers. A literal
    // block of n bytes moves on by 1 + n, a repeat by 2. Only headers are rewritten: 83h becomes
    // 2, and 03h becomes FEh.
    for (std::size_t i = 0; i < back.size();) {
      const std::uint8_t h = back[i];
      if (h > 0x80) {
        back[i] = static_cast<std::uint8_t>(h - 0x81);
        i += 1 + (h - 0x80u);
      } else {
        back[i] = static_cast<std::uint8_t>(257 - h);
        i += 2;
      }
    }
    EXPECT_EQ(back, method2(row));
  }
}

// Three bytes are too few for both rows: 300 equal bytes encode to four, and four different bytes
// need a header plus four.
TEST(Compression, ShortOutputIsRefusedNotOverrun) {
  Bytes out(3);
  EXPECT_THROW(page_out::COMPR1(repeat(300, 1), out), std::length_error);
  EXPECT_THROW(page_out::COMPR2(Bytes{1, 2, 3, 4}, out), std::length_error);
}

}  // namespace
