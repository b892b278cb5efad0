/*
 * Gathers the outcome of one conversion from its RunContext into a FileReport and carries it as
 * text from one process to another. encode_report writes one key=value line per item and
 * decode_report reads them back through read_field. Both sides must know the same keys and words,
 * because one unknown key or bad value makes the decoder refuse the whole text. The closing "end"
 * line shows that the text is complete.
 */
#include "app/file_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "state/run_context.h"

namespace app {
namespace {

// Goes through the printed text so that the number equals the one in the run report: 1 step at
// 2032 per inch is 0.0125 mm and comes back as 0.01. stepsPerInch must not be 0; file_report sees
// to that.
double mm(std::int32_t steps, std::int32_t stepsPerInch) {
  // As the run report prints them: a 32-bit real, then two decimals.
  const float value = static_cast<float>(steps) / static_cast<float>(stepsPerInch) * 25.4f;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

ExtentsMm extents_mm(const record::Extents& e, std::int32_t spi) {
  return {.xmin = mm(e.xmin, spi), .ymin = mm(e.ymin, spi), .xmax = mm(e.xmax, spi), .ymax = mm(e.ymax, spi)};
}

// read_field accepts just these three words, so a new one has to be added there too.
const char* link_source_word(core::LinkSource source) {
  switch (source) {
    case core::LinkSource::ConfigurationFile: return "file";
    case core::LinkSource::Guess: return "auto";
    case core::LinkSource::CommandLine: return "cfg";
  }
  return "file";
}


// A line end inside a text would split its line of the report. The backslash is doubled as well,
// or a path with a backslash before an "n" would come back with a line end in it.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Undoes escaped. A backslash before any other character yields that character, and one at the
// very end is kept.
std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      out += text[i] == 'n' ? '\n' : text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

// No plot reaches further than 2^31 steps at 200 steps per inch, some 3e8 mm.
constexpr double kLargestMm = 1e12;

std::string extents_text(const ExtentsMm& e) {
  std::string text;
  for (const double v : {e.xmin, e.ymin, e.xmax, e.ymax}) {
    char number[32];
    // The clamp keeps the text within the buffer: the longest, -1000000000000.00, has 17
    // characters. It also keeps the value within what read_extents accepts.
    std::snprintf(number, sizeof number, "%.2f", std::clamp(v, -kLargestMm, kLargestMm));
    text += (text.empty() ? "" : " ") + std::string(number);
  }
  return text;
}

// The whole text must be a number that fits T; blanks, trailing characters and an overflow are
// refused.
template <typename T>
bool read_number(std::string_view text, T& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool read_extents(std::string_view text, ExtentsMm& e) {
  std::istringstream in{std::string(text)};
  std::string rest;
  // Exactly four numbers: a fifth word is as wrong as a missing one.
  if (!(in >> e.xmin >> e.ymin >> e.xmax >> e.ymax) || (in >> rest)) return false;
  for (const double v : {e.xmin, e.ymin, e.xmax, e.ymax}) {
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused too.
    if (!(std::fabs(v) <= kLargestMm)) return false;
  }
  return true;
}

// An empty text is valid and gives no pens, which is what encode_report writes when none was used.
bool read_pens(std::string_view text, std::vector<int>& pens) {
  pens.clear();
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) {
    int pen = 0;
    if (!read_number(word, pen)) return false;
    pens.push_back(pen);
  }
  return true;
}

bool read_flag(std::string_view text, bool& flag) {
  if (text != "0" && text != "1") return false;
  flag = text == "1";
  return true;
}

// Stores one item and returns false for an unknown key or a bad value. "error" and "output" may
// come repeatedly and are appended in order; with another key a later line replaces the earlier
// one.
bool read_field(FileReport& r, std::string_view key, std::string_view value) {
  if (key == "converted") return read_flag(value, r.converted);
  // The comma operator stores the text and then yields true, as any text is valid here.
  if (key == "stop") return r.stop = unescaped(value), true;
  if (key == "message") return r.message = unescaped(value), true;
  if (key == "error") return r.errorLines.push_back(unescaped(value)), true;
  if (key == "output") return r.outputs.push_back(unescaped(value)), true;
  if (key == "bytes") return read_number(value, r.bytesRead);
  if (key == "messages") return read_number(value, r.messages);
  if (key == "plots") return read_number(value, r.plots);
  if (key == "vectors") return read_number(value, r.vectors);
  if (key == "extents") return read_extents(value, r.extents);
  if (key == "code_extents") return read_extents(value, r.codeExtents);
  if (key == "pens") return read_pens(value, r.pensUsed);
  if (key == "syncs") return read_number(value, r.syncCount);
  if (key == "sync") return read_number(value, r.syncValue);
  if (key == "eom") return read_number(value, r.eomValue);
  if (key == "checksum") return read_flag(value, r.checksum);
  if (key == "xon_xoff") return read_flag(value, r.xonXoff);
  if (key == "damage_byte") {
    // Read into a plain number first, because damageByte is optional and has to stay empty when
    // the value is bad.
    std::uint32_t byte = 0;
    if (!read_number(value, byte)) return false;
    return r.damageByte = byte, true;
  }
  if (key == "damage_stop") return r.damageStop = unescaped(value), true;
  if (key == "link_known") return read_flag(value, r.linkKnown);
  if (key == "link_source") {
    if (value != "file" && value != "auto" && value != "cfg") return false;
    return r.linkSource = std::string(value), true;
  }
  return false;
}

}  // namespace

FileReport file_report(const state::RunContext& ctx, std::string_view stop, const std::vector<std::string>& block,
                       std::string_view failMessage) {
  // Keeps the division in mm away from zero when no resolution was set.
  const auto spi = ctx.options.stepsPerInch > 0 ? ctx.options.stepsPerInch : 2032;
  // An empty stop is what marks a run as converted; everything that tells of a failure is filled
  // in further down.
  FileReport r{.converted = stop.empty(),
               .stop = std::string(stop),
               .message = {},
               .errorLines = {},
               .bytesRead = static_cast<std::uint32_t>(ctx.counters.bytesRead),
               .messages = static_cast<std::uint32_t>(ctx.message.messageCount),
               .plots = static_cast<std::uint32_t>(ctx.counters.plots),
               .vectors = static_cast<std::uint32_t>(ctx.counters.vectors),
               // The extents the run report prints: the drawn plot's ("Plot:") when they differ from
               // the code's, which are the same otherwise.
               .extents = extents_mm(ctx.drawnExtents, spi),
               .codeExtents = extents_mm(ctx.rawExtents, spi),
               .pensUsed = {},
               .syncCount = ctx.protocol.syncCount,
               .syncValue = ctx.protocol.syncValue,
               .eomValue = ctx.protocol.eomValue,
               .checksum = ctx.protocol.checksumOn,
               .xonXoff = ctx.protocol.xonXoffOrDirect,
               .linkSource = link_source_word(ctx.options.linkSource),
               .outputs = {},
               .linkKnown = ctx.linkKnown,
               .damageByte = {},
               .damageStop = {}};
  if (!stop.empty()) {
    r.errorLines = block;
    // failMessage goes first. Only when it is empty does the loop take the first line of the block
    // that is not blank, so a block of "", "Buffer full" gives "Buffer full".
    r.message = failMessage;
    for (const auto& line : block) {
      if (!r.message.empty()) break;
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      r.message = line;
      break;
    }
  }
  // Pens are numbered from 1, so entry 0 of the table is not looked at, and the list comes out in
  // rising order.
  for (int pen = 1; pen <= 16; ++pen) {
    if (ctx.counters.pensUsed[static_cast<std::size_t>(pen)]) r.pensUsed.push_back(pen);
  }
  if (ctx.damage) {
    r.damageByte = static_cast<std::uint32_t>(ctx.damage->position);
    r.damageStop = ctx.damage->stopLine;
  }
  // A failed run names no outputs, even if it had written some before it stopped.
  if (r.converted) r.outputs = ctx.outputsWritten;
  return r;
}

std::string encode_report(const FileReport& r) {
  std::string out;
  const auto line = [&out](std::string_view key, const std::string& value) {
    out.append(key).append("=").append(value).append("\n");
  };
  line("converted", r.converted ? "1" : "0");
  line("stop", escaped(r.stop));
  line("message", escaped(r.message));
  // One line per entry, in order; without entries the key does not appear and the decoder keeps an
  // empty list.
  for (const auto& e : r.errorLines) line("error", escaped(e));
  line("bytes", std::to_string(r.bytesRead));
  line("messages", std::to_string(r.messages));
  line("plots", std::to_string(r.plots));
  line("vectors", std::to_string(r.vectors));
  line("extents", extents_text(r.extents));
  line("code_extents", extents_text(r.codeExtents));
  std::string pens;
  for (const int p : r.pensUsed) pens += (pens.empty() ? "" : " ") + std::to_string(p);
  line("pens", pens);
  line("syncs", std::to_string(r.syncCount));
  line("sync", std::to_string(r.syncValue));
  line("eom", std::to_string(r.eomValue));
  line("checksum", r.checksum ? "1" : "0");
  line("xon_xoff", r.xonXoff ? "1" : "0");
  line("link_source", r.linkSource);
  // Both lines appear only when damage was found, so a missing damage_byte is how the reader
  // learns that there was none.
  if (r.damageByte) {
    line("damage_byte", std::to_string(*r.damageByte));
    line("damage_stop", escaped(r.damageStop));
  }
  line("link_known", r.linkKnown ? "1" : "0");
  for (const auto& o : r.outputs) line("output", escaped(o));
  // Must stay the last line, since decode_report refuses text without it or with anything after
  // it.
  out += "end\n";
  return out;
}

// Returns a report only for complete text; a key that does not occur leaves its field at the
// default of FileReport.
std::optional<FileReport> decode_report(std::string_view text) {
  FileReport r;
  while (!text.empty()) {
    const auto eol = text.find('\n');
    if (eol == std::string_view::npos) return std::nullopt;  // cut off while being written
    const auto line = text.substr(0, eol);
    text.remove_prefix(eol + 1);
    if (line == "end") return text.empty() ? std::optional(r) : std::nullopt;
    // Split at the first equals sign, so a value may hold more of them: "output=a=b.ps" gives the
    // name "a=b.ps".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos || !read_field(r, line.substr(0, eq), line.substr(eq + 1))) return std::nullopt;
  }
  // Reached when the text ran out before "end", which includes the empty text of a report that was
  // never written.
  return std::nullopt;
}

}  // namespace app
