// The programs outside this project that tests run to check outputs (hp2xx, ghostscript, an X
// server ...), and what a test does when one is missing: it skips, except under CI=true, where
// a missing program means a lost install step and the test fails.
#pragma once

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace support {

struct ExternalTool {
  std::string_view program;
  std::string_view package;  // the Debian package that installs it
};

// Every program a test runs. Each package is in the package list of .ci/run and in the
// README's set-up command (a test checks both).
inline constexpr std::array kExternalTools{
    ExternalTool{.program = "hp2xx", .package = "hp2xx"},
    ExternalTool{.program = "gs", .package = "ghostscript"},
    ExternalTool{.program = "Xvfb", .package = "xvfb"},
    ExternalTool{.program = "xdotool", .package = "xdotool"},
    ExternalTool{.program = "qpdf", .package = "qpdf"},
    ExternalTool{.program = "pdfinfo", .package = "poppler-utils"},
    ExternalTool{.program = "mutool", .package = "mupdf-tools"},
    ExternalTool{.program = "rsvg-convert", .package = "librsvg2-bin"},
    ExternalTool{.program = "xmllint", .package = "libxml2-utils"},
    ExternalTool{.program = "chromium", .package = "chromium"},
    ExternalTool{.program = "pngcheck", .package = "pngcheck"},
    // PNG pictures are decoded by the Python imaging library of Debian's own Python.
    ExternalTool{.program = "python3", .package = "python3-pil"},
    // PDF files are read by pikepdf (on qpdf) in Debian's own Python.
    ExternalTool{.program = "python3", .package = "python3-pikepdf"},
    ExternalTool{.program = "parallel", .package = "parallel"},
    ExternalTool{.program = "mandoc", .package = "mandoc"},
    ExternalTool{.program = "fish", .package = "fish"},
    ExternalTool{.program = "desktop-file-validate", .package = "desktop-file-utils"},
    ExternalTool{.program = "update-desktop-database", .package = "desktop-file-utils"},
    ExternalTool{.program = "update-mime-database", .package = "shared-mime-info"},
    ExternalTool{.program = "xdg-mime", .package = "xdg-utils"},
    // xdg-mime outside a desktop session asks the shared MIME database through this program.
    ExternalTool{.program = "mimetype", .package = "libfile-mimeinfo-perl"},
    // A Slurm cluster of one node, and an ssh server for a second "machine".
    ExternalTool{.program = "slurmctld", .package = "slurm-wlm"},
    ExternalTool{.program = "slurmd", .package = "slurm-wlm"},
    ExternalTool{.program = "sbatch", .package = "slurm-wlm"},
    ExternalTool{.program = "munged", .package = "munge"},
    ExternalTool{.program = "sshd", .package = "openssh-server"},
    ExternalTool{.program = "rsync", .package = "rsync"},
    // DXF readers: ezdxf (its drawing add-on renders with python3-matplotlib), GDAL, LibreCAD.
    ExternalTool{.program = "ezdxf", .package = "python3-ezdxf"},
    ExternalTool{.program = "ogrinfo", .package = "gdal-bin"},
    ExternalTool{.program = "librecad", .package = "librecad"},
    ExternalTool{.program = "xvfb-run", .package = "xvfb"},
    // TIFF and CALS readers.
    ExternalTool{.program = "tiffinfo", .package = "libtiff-tools"},
    ExternalTool{.program = "identify", .package = "imagemagick"},
};

enum class ToolVerdict { Run, Skip, Fail };

struct ToolCheck {
  ToolVerdict verdict = ToolVerdict::Run;
  std::string message;  // why the test does not run
};

// Whether an executable file of that name is in one of the folders of `path` (a PATH value).
bool on_path(std::string_view program, std::string_view path);

// What a test that needs `program` does. `ci` and `path` are the values of CI and PATH (null
// when unset). A program missing from kExternalTools always fails, so the table stays complete.
ToolCheck check_tool(std::string_view program, const char* ci = std::getenv("CI"),
                     const char* path = std::getenv("PATH"));

// A test that cannot run for another reason (a server that did not start): skip, or fail
// under CI=true.
ToolCheck unavailable(std::string message, const char* ci = std::getenv("CI"));

}  // namespace support

// Ends the test body as `check` says: fails it, skips it, or goes on. A macro, because only
// the test body itself can end the test.
#define TAVO_SKIP_OR_FAIL(check)                                                      \
  do {                                                                                \
    const ::support::ToolCheck tool_check_ = (check);                                 \
    if (tool_check_.verdict == ::support::ToolVerdict::Fail) GTEST_FAIL() << tool_check_.message; \
    if (tool_check_.verdict == ::support::ToolVerdict::Skip) GTEST_SKIP() << tool_check_.message; \
  } while (false)

// In a test body: the test needs `program` (a name of kExternalTools).
#define REQUIRE_TOOL(program) TAVO_SKIP_OR_FAIL(::support::check_tool(program))

// In a test body: the test needs a module of Debian's own Python (/usr/bin/python3), from the
// Debian package named (one of kExternalTools).
#define REQUIRE_PYTHON_MODULE(module, package)                                                            \
  do {                                                                                                    \
    REQUIRE_TOOL("python3");                                                                              \
    TAVO_SKIP_OR_FAIL(std::system("/usr/bin/python3 -c 'import " module "' > /dev/null 2>&1") == 0        \
                          ? ::support::ToolCheck{}                                                        \
                          : ::support::unavailable("the Python module " module " is not installed (" package ")")); \
  } while (false)

// Debian's own Python with its imaging library (python3-pil).
#define REQUIRE_PIL() REQUIRE_PYTHON_MODULE("PIL", "python3-pil")
