// tavo: converts CalComp PCI plot files to a preview, a vector format or a page format.
#include <csignal>
#include <string>
#include <vector>

#include "app/program.h"

int main(int argc, char** argv) {
  // A file-size limit then makes the write fail, and the run ends with its write error.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return app::run_program(args);
}
