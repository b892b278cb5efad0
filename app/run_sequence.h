// The main program's run, from the banner to the last writer.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/options.h"
#include "app/output_formats.h"
#include "platform/standard_input.h"

namespace state {
struct RunContext;
}

namespace app {

constexpr const char* kBanner = "TAVO 1.00b 10 Dec 1995";
// The plot file "-" is standard input; the output file "-" is standard output.
constexpr std::string_view kStandardStream = "-";

// One conversion. Returns normally at the end of the run (also after the usage text and after
// a listing); every fatal condition throws core::FatalStop after printing its message.
void TAVO(state::RunContext& ctx, std::span<const std::string> args, Tokens tokens = Tokens::CommandLine);

// The two halves of TAVO. read_plot runs from the banner to the run report and returns false
// when the run ends there (usage text, listing); the plot file "-" is read from
// `standardInput`, copied from standard input unless the caller filled it. write_plot writes
// the output from the vector file. Both stop as TAVO does.
bool read_plot(state::RunContext& ctx, std::span<const std::string> args, Tokens tokens,
               std::optional<platform::StandardInputCopy>& standardInput);
void write_plot(state::RunContext& ctx);

// The steps of the run, in their order.
void open_output(state::RunContext& ctx);
void open_plot_file(state::RunContext& ctx);
void create_scratch_file(state::RunContext& ctx);
void open_configuration(state::RunContext& ctx);
void dispatch_output(state::RunContext& ctx);
// Gives a regular output file its name once the run has ended normally.
void commit_output(state::RunContext& ctx);

// The output pass: the format's device, fed the whole file (vector formats) or page by page
// by the page-finding pass; it sees only the output context and the replay of the records.
void write_output(state::RunContext& ctx, const FormatInfo& format);

}  // namespace app
