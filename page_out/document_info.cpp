#include "page_out/document_info.h"

#include <charconv>
#include <cstdlib>

#include "archive/title.h"
#include "core/console.h"
#include "core/run_options.h"

namespace page_out {

DocumentTime document_time() {
  DocumentTime t;
  // SOURCE_DATE_EPOCH: seconds since 1970 in decimal digits, read in UTC; anything else is
  // not a date and leaves the clock.
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  const std::string_view digits = epoch == nullptr ? std::string_view{} : std::string_view(epoch);
  long long seconds = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
  const bool fixed = !digits.empty() && ec == std::errc() && end == digits.data() + digits.size() && seconds >= 0;
  const auto when = static_cast<std::time_t>(seconds);
  if (fixed && gmtime_r(&when, &t.calendar) != nullptr) {
    t.fixed = true;
  } else {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &t.calendar);
  }
  return t;
}

std::string creation_date() {
  const std::tm calendar = document_time().calendar;
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%y", &calendar);
  return text;
}

std::string title_text(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return core::visible_form(name);
}

std::string document_title(const core::RunOptions& options) {
  // Standard input has no name of its own; its copy's name is of no use to a reader.
  if (options.inputFileName == "-") return "-";
  return archive::file_title(options.inputFilePath);
}

}  // namespace page_out
