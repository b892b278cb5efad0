// The usage text as the program must print it, line by line, and the lines that --help adds:
// the goldens both the unit and the end-to-end option tests compare with.
#pragma once

#include <string>
#include <vector>

namespace support {

// Holds the expected console text as two lists with one element per printed line and no newline
// characters, the same form as RunResult::lines. Blanks count in a comparison of whole lines:
// switch descriptions start after 24 characters, as do their continuation lines, and in the
// GNU-style table the matching switch starts after 32. An empty string stands for a blank line,
// and the second list opens with one, so it can follow the first directly. The break inside
// [/SCALE= after the first line is part of the text. Being inline, each list is one object shared
// by all sources that include it.
inline const std::vector<std::string> kUsageLines{
    "Usage: TAVO <file> [/STEPS=<steps>] [/ROT=<rot>] [/MIRROR=<mirror>] [/SCALE=",
    "       <scale>] [/FMT=<format>] [/DPI=<dpi>] [/FILE=<file>] [/OPEN] [/PAPER=",
    "       <paper>] [/PENS=<pens>] [/WIDTH=<width>] [/MERGE] [/DOTS] [/LIST]",
    "",
    "       <file>           PCI plot data file name",
    "       /STEPS=<steps>   Step size, e.g. /STEPS=2032",
    "       /ROT=<rot>       Extra plot rotation, e.g. /ROT=90",
    "       /MIRROR=<mirror> Extra plot mirroring, e.g. /MIRROR=XY",
    "       /SCALE=<scale>   Output scale factor, e.g. /SCALE=2, /SCALE=0.9985;1.0",
    "       /FMT=<format>    Output format: SCRN, SCRNI, SCRNM, 960, PCI, CCRF, MAP,",
    "                        HPGL, HPGL2, PS, EPS, PCL, PCL4, PCL5, PCL5+, BJ300,",
    "                        BJ300+, ESCP9-, ESCP9, ESCP9+, ESCP24, ESCP24+",
    "       /DPI=<dpi>       Resolution of CCRF output, e.g. /DPI=400x200",
    "       /FILE=<file>     Output file name",
    "       /OPEN            Overwrite existing output file",
    "       /PAPER=<paper>   Paper size, /PAPER=A4|A3|A2",
    "       /PENS=<pens>     Pen mapping table, e.g. /PENS=112345678",
    "       /WIDTH=<width>   Pen dot width table, e.g. /WIDTH=123456789",
    "       /MERGE           Merge multiple plots",
    "       /DOTS            Plot single dots",
    "       /LIST            Command summary only",
    "",
    "       /FMT=VIEW        Viewer window: wheel zoom, drag, pens and pages at hand",
    "       /FMT=PDF         PDF/A-2b: a page a plot, a layer a pen, searchable text",
    "       /FMT=SVG         SVG, one file a page, one group a pen",
    "       /FMT=DXF         DXF for CAD, true size in mm, one layer a pen",
    "       /FMT=TIFF        Group 4 TIFF, a page a plot, at /DPI= (300)",
    "       /FMT=CALS        CALS Type 1, one file a page, at /DPI= (300)",
    "       /FMT=PNG         PNG, one file a page, anti-aliased at /DPI=",
    "       /DPI=<dpi>       PNG/TIFF/CALS resolution, e.g. /DPI=300, /DPI=300x150",
    "       /PAPER=FIT       Drawing-size page: PS, EPS, PDF, SVG, PNG, TIFF, CALS",
    "       /PAPER=<sheet>   PDF, SVG, PNG also A1, A0, LETTER, LEGAL, TABLOID",
    "       /WIDTH=<width>   PDF, SVG, PNG: pen widths in 1/10 mm, e.g. /WIDTH=333333333",
    "       /TEXT=NONE       DXF, PDF, SVG: no text of the symbol strings",
};

// What --help, -h and /? print after the usage text: this program's own switches.
inline const std::vector<std::string> kHelpLines{
    "",
    "       /AUTO            Guess the link settings from the plot file (no TAVO.CFG)",
    "       /CFG=<syncs>;<sync>;<eom>;<T|F>;<T|F>",
    "                        Link settings without TAVO.CFG: sync count, sync value,",
    "                        EOM value, checksum, XON/XOFF, e.g. '/CFG=1;2;3;T;T'",
    "       /SALVAGE         A damaged plot file gives the whole plots before the",
    "                        damage (exit status 3)",
    "       /BATCH           Convert every file named, each to its name with the",
    "                        format's ending, in the /FILE= folder or this one",
    "       /JOBS=<n>        Files converted at once by /BATCH (default: processors)",
    "       /TIMEOUT=<sec>   Time limit of one file of /BATCH, e.g. /TIMEOUT=60",
    "       /MANIFEST=<file> One JSON line per file of /BATCH",
    "       /QUIET           Print only the lines of an error",
    "       /VERSION         Program name and version (also --version)",
    "       -                As <file>: read standard input; /FILE=- writes standard",
    "                        output, the console text then going to standard error",
    "       /SIZE=<pixels>   PNG: the picture fits in that many pixels a side",
    "",
    "       GNU-style options, each the same as its switch; -- ends them:",
    "       -f, --format=FMT         /FMT=FMT",
    "       -o, --output=FILE        /FILE=FILE",
    "       -q, --quiet              /QUIET",
    "           --open               /OPEN",
    "           --list               /LIST",
    "           --auto               /AUTO",
    "           --cfg=SETTINGS       /CFG=SETTINGS",
    "           --salvage            /SALVAGE",
    "           --batch              /BATCH",
    "           --jobs=N             /JOBS=N",
    "           --dpi=DPI            /DPI=DPI",
    "           --paper=PAPER        /PAPER=PAPER",
    "           --size=N             /SIZE=N",
    "       -h, --help               /?",
    "       -V, --version            /VERSION",
    "",
    "       Exit status: 0 done, 1 the conversion failed, 2 usage error, 3 partial (/SALVAGE)",
};

}  // namespace support
