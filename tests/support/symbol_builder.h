// Symbol, circle and extended character commands for the plot file builder, and the font
// sheet sample that draws every built-in symbol.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/support/pci_builder.h"

namespace support {

// 5 n and the text; each byte travels as its value minus the bias.
void symbol_string(Message& m, std::string_view text, int bias = 32);
// 6 and the delta that spans one 16-unit character cell.
void controller_scaling(Message& m, long long dx, long long dy);
// 12 type and the pairs: a full circle (type bit 2 set) takes the centre, an arc the centre
// and the end; the 24-bit form (bit 3) splits every pair into a high and a low group.
void circle(Message& m, int type, long long cx, long long cy);
void arc(Message& m, int type, long long cx, long long cy, long long ex, long long ey);
// 14 and the sub-command with its parameter values.
void extended(Message& m, int code, std::initializer_list<int> params = {});
void select_symbol_set(Message& m, int set);
// 14 13 row line n and two nibble values per stroke byte.
void define_symbol(Message& m, int row, int line, const std::vector<std::uint8_t>& strokes);
void any_set_symbol(Message& m, int code);
void window(Message& m, int type, int boundary);

// The font sheet: all 288 built-in symbols in a labelled grid, circles, arcs and a dashed
// window demonstration. Framed like the other samples (samples/TAVO.CFG).
PciFile font_sheet_sample();
// Copies of the font sheet side by side, `across` in a row and `down` rows (a text-heavy plot
// for the benchmarks), at a pitch that keeps them apart.
inline constexpr long long kFontSheetWidth = 8400;
inline constexpr long long kFontSheetHeight = 10600;
PciFile font_sheet_tiles(int across, int down);

}  // namespace support
