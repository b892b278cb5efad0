// The desktop files: the .desktop entry and the MIME package pass their validators, the MIME
// database built from the package names .pci files, the thumbnailer's command line writes a
// picture that fits the size asked for, and the .desktop command line opens the viewer.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/external_tools.h"
#include "tests/support/pci_builder.h"
#include "tests/support/samples.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::quoted;

const fs::path kDesktop = fs::path(TAVO_SOURCE_DIR) / "dist" / "desktop";
constexpr const char* kMimeType = "application/x-calcomp-pci";

// The value of `key` in the key file `path` ("" when there is none).
std::string key_value(const fs::path& path, const std::string& key) {
  std::istringstream lines(support::read_file(path));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  return "";
}

// The command line of an Exec key with the program under test and the codes replaced.
std::string command_line(std::string exec, const std::map<std::string, std::string>& codes) {
  EXPECT_TRUE(exec.starts_with("tavo ")) << exec;
  // Drops the four letters of the program name and keeps the blank after them, so "tavo %f /AUTO"
  // becomes the quoted path of the binary followed by " %f /AUTO".
  exec = quoted(TAVO_BINARY) + exec.substr(4);
  for (const auto& [code, value] : codes) {
    const auto at = exec.find(code);
    EXPECT_NE(at, std::string::npos) << code << " in " << exec;
    // A missing code has been reported just above; replacing at npos would throw and hide that
    // report.
    if (at != std::string::npos) exec.replace(at, code.size(), quoted(value));
  }
  return exec;
}

// Width and height from the IHDR chunk of a PNG file.
std::pair<int, int> png_size(const std::string& png) {
  // A PNG starts with an 8-byte signature, then the chunk length and the type IHDR at 12, width at
  // 16 and height at 20, so 24 bytes are needed. Anything else gives 0 by 0, which fails the size
  // checks of the callers.
  if (png.size() < 24 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
  const auto be32 = [&png](std::size_t at) {
    std::uint32_t v = 0;
    // Big-endian: the bytes 00 00 01 00 give 256. The cast keeps a byte of 0x80 or more from being
    // sign-extended where char is signed.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(png[at + i]);
    return static_cast<int>(v);
  };
  return {be32(16), be32(20)};
}

// A folder with the house plot and no TAVO.CFG, as a file manager finds it.
struct Folder {
  support::TempDir dir;
  Folder() { support::write_file(dir / "house.pci", support::house_sample().bytes()); }
};

TEST(DesktopFiles, TheDesktopEntryIsValid) {
  REQUIRE_TOOL("desktop-file-validate");
  const auto r = support::shell("desktop-file-validate " + quoted((kDesktop / "tavo.desktop").string()));
  EXPECT_EQ(r.status, 0);
  // The validator can print warnings and still exit with 0, so its output has to be empty as well.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(key_value(kDesktop / "tavo.desktop", "MimeType"), std::string(kMimeType) + ";");
  EXPECT_EQ(key_value(kDesktop / "tavo.thumbnailer", "MimeType"), std::string(kMimeType) + ";");
}

TEST(DesktopFiles, TheMimeDatabaseNamesPlotFiles) {
  REQUIRE_TOOL("xmllint");
  REQUIRE_TOOL("update-mime-database");
  REQUIRE_TOOL("xdg-mime");
  REQUIRE_TOOL("mimetype");
  const auto lint = support::shell("xmllint --noout " + quoted((kDesktop / "tavo.xml").string()));
  EXPECT_EQ(lint.status, 0) << lint.out;
  EXPECT_EQ(lint.out, "");

  support::TempDir data;
  // update-mime-database reads the packages folder below the folder it is given, so the copy must
  // be in place before it runs.
  fs::create_directories(data / "mime/packages");
  fs::copy_file(kDesktop / "tavo.xml", data / "mime/packages/tavo.xml");
  // The data home points into the temporary folder to keep the user's own types out. /usr/share
  // stays in the search path, after the database built here, for the types of the system.
  const std::string env = "XDG_DATA_HOME=" + quoted((data / "home").string()) + " XDG_DATA_DIRS=" +
                          quoted(data.path().string() + ":/usr/share") + " ";
  const auto update = support::shell(env + "update-mime-database " + quoted((data / "mime").string()));
  ASSERT_EQ(update.status, 0) << update.out;

  Folder f;
  support::write_file(f.dir / "PLOT.PCI", support::house_sample().bytes());
  support::write_file(f.dir / "notes.txt", std::string("a note\n"));
  const struct {
    const char* name;
    bool plot;
  } files[] = {{"house.pci", true}, {"PLOT.PCI", true}, {"notes.txt", false}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const auto type = support::shell(env + "xdg-mime query filetype " + quoted((f.dir / file.name).string()));
    EXPECT_EQ(type.status, 0) << type.out;
    // Compares two truth values, so it also fails when notes.txt is taken for a plot file.
    EXPECT_EQ(type.out == std::string(kMimeType) + "\n", file.plot) << type.out;
  }
}

// A desktop that knows the entry opens plot files with it.
TEST(DesktopFiles, TheViewerIsTheApplicationForPlotFiles) {
  REQUIRE_TOOL("update-desktop-database");
  REQUIRE_TOOL("xdg-mime");
  support::TempDir data;
  fs::create_directories(data / "applications");
  fs::create_directories(data / "home");
  fs::copy_file(kDesktop / "tavo.desktop", data / "applications/tavo.desktop");
  const auto update = support::shell("update-desktop-database " + quoted((data / "applications").string()));
  ASSERT_EQ(update.status, 0) << update.out;
  // Both the data and the configuration come from the temporary folder, and /usr/share is left
  // out, so neither a user's choice nor an installed program can answer the query.
  const std::string env = "XDG_DATA_HOME=" + quoted((data / "home").string()) + " XDG_CONFIG_HOME=" +
                          quoted((data / "home").string()) + " XDG_DATA_DIRS=" + quoted(data.path().string()) + " ";
  const auto app = support::shell(env + "xdg-mime query default " + kMimeType);
  EXPECT_EQ(app.out, "tavo.desktop\n");
}

TEST(DesktopFiles, TheThumbnailerWritesAPictureThatFitsTheSize) {
  REQUIRE_TOOL("pngcheck");
  Folder f;
  const auto exec = key_value(kDesktop / "tavo.thumbnailer", "Exec");
  // Pins the whole line, because the codes replaced below must be the ones the entry uses.
  EXPECT_EQ(exec, "tavo %i /AUTO /FMT=PNG /SIZE=%s /FILE=%o");
  for (const int size : {32, 128, 256}) {
    SCOPED_TRACE(size);
    // A new folder for each size, so that the count at the end sees the files of one run only.
    support::TempDir out;
    const auto thumbnail = out / "thumbnail.png";
    const auto r = support::shell(command_line(
        exec, {{"%i", (f.dir / "house.pci").string()}, {"%s", std::to_string(size)}, {"%o", thumbnail.string()}}));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(support::shell("pngcheck -q " + quoted(thumbnail.string())).status, 0);
    const auto [width, height] = png_size(support::read_file(thumbnail));
    // The longer side must match the size exactly. The shorter one has to be more than half of it,
    // above 64 for 128, so a picture squeezed to a strip fails.
    EXPECT_EQ(std::max(width, height), size);
    EXPECT_GT(std::min(width, height), size / 2);
    // The picture is the only file left; the run may not leave any other beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1);
  }
}

TEST(DesktopFiles, TheDesktopEntryOpensThePlotInTheViewer) {
  Folder f;
  // The events take a picture of the viewer and then close it, so the command ends without anyone
  // at the screen.
  support::write_file(f.dir / "events.txt", std::string("50 capture shown.png\n100 close\n"));
  const auto exec = key_value(kDesktop / "tavo.desktop", "Exec");
  EXPECT_EQ(exec, "tavo %f /FMT=VIEW /AUTO");
  // The events file and the picture are named without a folder, hence the cd. The two variables
  // are set for this one command only.
  const auto r = support::shell("cd " + quoted(f.dir.path().string()) + " && TAVO_SCREEN=memory TAVO_EVENTS=events.txt " +
                                command_line(exec, {{"%f", (f.dir / "house.pci").string()}}));
  EXPECT_EQ(r.status, 0) << r.out;
  const auto [width, height] = png_size(support::read_file(f.dir / "shown.png"));
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
}

}  // namespace
