// The same in C++, built with find_package(tavo): a PDF on disk and the vectors in a vector.
#include <tavo/tavo.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const char* switches[] = {"/AUTO", "/OPEN"};
  const std::unique_ptr<tavo_plot, decltype(&tavo_close)> plot(tavo_open_path(argv[1], switches, 2), tavo_close);
  if (tavo_convert(plot.get(), "PDF", argv[2]) != TAVO_OK) {
    std::fprintf(stderr, "%s%s\n", tavo_message(plot.get()), tavo_stop_line(plot.get()));
    return 1;
  }
  const std::string written = tavo_output_path(plot.get(), 0);  // the outputs of this run only
  if (tavo_read_vectors(plot.get()) != TAVO_OK) return 1;
  const std::vector<tavo_vector> vectors(tavo_vectors(plot.get()), tavo_vectors(plot.get()) + tavo_vector_count(plot.get()));
  tavo_summary summary{};
  tavo_get_summary(plot.get(), &summary);
  std::printf("%zu vectors, %d plot(s), %s\n", vectors.size(), summary.plots, written.c_str());
  return 0;
}
