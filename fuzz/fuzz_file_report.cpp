// libFuzzer target: the report a /BATCH child leaves is read by its parent. Any text must
// be refused or read to a report whose text reads back to the same report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/file_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto report = app::decode_report(text);
  if (report) {
    // Reals are written with two decimals: the text of the text is the same text.
    const auto text1 = app::encode_report(*report);
    const auto again = app::decode_report(text1);
    if (!again || app::encode_report(*again) != text1) std::abort();
  }
  return 0;
}
