// tavo: converts one CalComp PCI plot file to a preview, a vector format or a page format.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "core/fatal_stop.h"
#include "platform/keyboard.h"
#include "state/run_context.h"

int main(int argc, char** argv) {
  // A file-size limit then makes the write fail, and the run ends with its write error.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  core::Console console(stdout, platform::stdout_is_terminal());
  int status = 0;
  {
    state::RunContext ctx(console);
    try {
      app::TAVO(ctx, args);
    } catch (const core::FatalStop& stop) {
      console.new_line(stop.stop_line());
      status = 1;
    } catch (const std::exception& e) {
      console.new_line(std::string("Internal error - ") + e.what());
      console.new_line("STOP [TAVO]");
      status = 1;
    }
  }  // every file is closed here; the scratch file has no name left on disk
  console.finish();
  return status;
}
