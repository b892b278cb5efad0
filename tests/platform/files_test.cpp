
/*
 * Exercises the file layer on real files and devices: names of DOS devices, buffered output,
 * byte-wise input and scratch files. Tests that need files create them in a temporary folder of
 * their own, and the error cases use special Linux paths. Output errors can surface late, because
 * data waits in a buffer until it is flushed, so the result of close() is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(DevicePathTest, DosNamesMapToLinuxDevices) {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"NUL", "/dev/null"},   {"CON", "/dev/tty"},    {"COM1", "/dev/ttyS0"}, {"COM4", "/dev/ttyS3"},
      {"AUX", "/dev/ttyS0"},  {"LPT1", "/dev/lp0"},   {"LPT2", "/dev/lp1"},   {"PRN", "/dev/lp0"},
  };
  // The variable TAVO_DEV_ plus the name overrides the built-in path, so it is cleared first to
  // keep the user's environment out of the result. Ports count from 1 in DOS and from 0 in Linux,
  // so COM4 is ttyS3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unsetenv((std::string("TAVO_DEV_") + c.name).c_str());
    EXPECT_EQ(device_path(c.name), std::optional<std::string>(c.path));
  }
  EXPECT_EQ(device_path("COM5"), std::nullopt);
  // Names are matched in upper case only.
  EXPECT_EQ(device_path("lpt1"), std::nullopt);
  ::setenv("TAVO_DEV_LPT1", "/tmp/printer", 1);
  EXPECT_EQ(device_path("LPT1"), std::optional<std::string>("/tmp/printer"));
  ::unsetenv("TAVO_DEV_LPT1");
}

TEST(OutputFileTest, CreateNewRefusesAnExistingFile) {
  support::TempDir dir;
  const auto path = (dir / "out").string();
  support::write_file(path, std::string("keep"));
  OutputFile f;
  EXPECT_FALSE(f.create_new(path));
  EXPECT_EQ(support::read_file(path), "keep");
  // Unlike create_new, this call accepts the existing file and empties it.
  EXPECT_TRUE(f.open_truncate(path));
  f.write(std::string_view("new"));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(support::read_file(path), "new");
}

TEST(OutputFileTest, WriteErrorIsReportedByClose) {
  OutputFile f;
  // Linux fails each write to this device as if the disk were full. The 100 bytes fit in the
  // buffer, so the error appears when close() flushes them.
  ASSERT_TRUE(f.open_device("/dev/full"));
  f.write(std::string(100, 'x'));
  EXPECT_TRUE(f.ok());  // still buffered
  EXPECT_FALSE(f.close());
  EXPECT_FALSE(f.ok());
}

TEST(OutputFileTest, MissingDeviceFailsAtOnce) {
  OutputFile f;
  EXPECT_FALSE(f.open_device("/nonexistent/device"));
}

TEST(InputFileTest, ReadsEveryByteThenReportsTheEnd) {
  support::TempDir dir;
  std::string bytes(200000, '\0');
  // Multiplying by 7 runs through all 256 byte values. The byte 0xFF matters most: get() must
  // return it as 255, since -1 means the end.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  support::write_file(dir / "p", bytes);
  InputFile in;
  ASSERT_TRUE(in.open((dir / "p").string()));
  std::string got;
  for (int c; (c = in.get()) >= 0;) got.push_back(static_cast<char>(c));
  EXPECT_EQ(got, bytes);
  EXPECT_EQ(in.get(), -1);
  EXPECT_FALSE(in.open(dir.path().string()));  // a folder is no plot file
  EXPECT_FALSE(in.open((dir / "missing").string()));
}

TEST(ScratchFileTest, NamedFileLeavesNothingBehindAndNeverReplacesAFile) {
  support::TempDir dir;
  const auto path = (dir / "vect.tmp").string();
  {
    ScratchFile s;
    ASSERT_TRUE(s.create_named(path));
    EXPECT_FALSE(fs::exists(path));
    const std::uint8_t data[] = {1, 2, 3, 4};
    // The write starts at offset 10 and ends at 14, so the read of eight bytes from 10 gets just
    // four.
    ASSERT_TRUE(s.write_at(10, data));
    std::uint8_t back[8] = {};
    EXPECT_EQ(s.read_at(10, back), 4u);
    EXPECT_EQ(back[3], 4);
  }
  support::write_file(path, std::string("user data"));
  // The first scratch file was closed at the end of its block, so it is the user's file alone that
  // makes this creation fail.
  ScratchFile s;
  EXPECT_FALSE(s.create_named(path));
  EXPECT_EQ(support::read_file(path), "user data");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(OutputFileTest, EmptyWritesAreNothing) {
  support::TempDir dir;
  OutputFile f;
  ASSERT_TRUE(f.open_truncate((dir / "out").string()));
  // A default string view has a null pointer and length zero, as does the empty span, and neither
  // may count as an error or add a byte.
  f.write(std::string_view());
  f.write(std::span<const std::uint8_t>());
  f.write(std::string_view("x"));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(support::read_file(dir / "out"), "x");
}

}  // namespace
}  // namespace platform
