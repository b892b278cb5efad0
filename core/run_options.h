// The run settings taken from the command line and TAVOCL: filled once before any file is
// opened and read by every stage afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

enum class OutputFormat {
  SCRN, SCRNI, SCRNM,
  PCI, CC960, MAP, HPGL, HPGL2,
  PS, EPS, CCRF, PCL, PCL4, PCL5, PCL5PLUS,
  ESCP9MINUS, ESCP9, ESCP9PLUS, ESCP24, ESCP24PLUS,
  BJ300, BJ300PLUS,
  PDF, SVG, PNG,
  HPRTL, PCL3, BJC800,
  VIEW,
  DXF,
  TIFF, CALS,
};

enum class FormatClass { Screen, Vector, Page, Unsupported };

// Where the link settings of the run come from: the configuration file, the guess of /AUTO,
// or /CFG= on the command line.
enum class LinkSource { ConfigurationFile, Guess, CommandLine };

// The /CFG= values, already checked as the configuration file's are.
struct LinkValues {
  std::int32_t syncCount = 1;
  std::uint8_t syncValue = 0;
  std::uint8_t eomValue = 0;
  bool checksumOn = false;
  bool xonXoffOrDirect = false;
};

struct RunOptions {
  OutputFormat outputFormat = OutputFormat::SCRN;
  bool formatGiven = false;

  // Names as the program reports them (upper case, cut with their token) and as the user
  // typed them: files are opened with the typed spelling, since Linux names are case-sensitive.
  std::string inputFileName;
  std::string inputFilePath;
  std::string outputFileName;
  std::string outputFilePath;
  bool outputFileGiven = false;
  bool overwriteOutput = false;

  bool listOnly = false;
  bool mergePlots = false;
  bool dotOnPenDown = false;

  std::int32_t stepsPerInch = 2032;
  bool stepsGiven = false;
  std::int32_t extraRotation = 0;
  bool rotationGiven = false;
  bool mirrorX = false;
  bool mirrorY = false;
  bool mirrorGiven = false;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  bool scaleGiven = false;
  std::int16_t resolutionX = 400;
  std::int16_t resolutionY = 400;
  bool resolutionGiven = false;
  // /SIZE=N: a PNG picture fits in N x N pixels, aspect kept (0: the resolution decides).
  std::int32_t pictureSize = 0;
  bool sizeGiven = false;
  std::string plotterModelName = "67400/68400 series";
  std::string paperSize = "A4";
  bool paperGiven = false;

  std::array<std::int32_t, 9> penMap{1, 1, 2, 3, 4, 5, 6, 7, 8};
  bool penMapGiven = false;
  std::array<std::int32_t, 9> penDotWidth{1, 1, 1, 1, 1, 1, 1, 1, 1};
  bool widthGiven = false;

  LinkSource linkSource = LinkSource::ConfigurationFile;
  LinkValues link;

  bool failBuffer = false;
  bool penUps = false;
  bool noInit = false;
  bool ignoreRaster = false;
  bool noWindow = false;
  bool solidLines = false;

  // /TEXT=NONE: the formats that can carry text leave out the text of symbol strings.
  bool labelsAsText = true;

  // Threads that draw and code raster bands; 0 means one per core (TAVO_THREADS sets it).
  std::int32_t rasterThreads = 0;
};

// Output pen for a plot pen: the pen is limited to maxPen (8, or 4 for MAP), then mapped.
inline std::int32_t output_pen(const RunOptions& options, std::int32_t pen, std::int32_t maxPen = 8) {
  if (pen > maxPen) pen = maxPen;
  if (pen < 0) pen = 0;
  return options.penMap[static_cast<std::size_t>(pen)];
}

// Dot width of an output pen. /PENS= may name output pen 9, which has no entry of its own:
// it takes the width of pen 8.
inline std::int32_t dot_width(const RunOptions& options, std::int32_t outputPen) {
  if (outputPen > 8) outputPen = 8;
  if (outputPen < 0) outputPen = 0;
  return options.penDotWidth[static_cast<std::size_t>(outputPen)];
}

}  // namespace core
