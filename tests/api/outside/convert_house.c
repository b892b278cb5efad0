/* A program outside the tree: converts a plot to HP-GL/2 in memory, writes it out and prints how
 * many vectors it has and where the first drawn one ends. */
#include <stdio.h>
#include <tavo/tavo.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const char* switches[] = {"/AUTO"};
  tavo_plot* plot = tavo_open_path(argv[1], switches, 1);
  if (plot == NULL) return 2;
  if (tavo_convert(plot, "HPGL2", NULL) != TAVO_OK) {
    fprintf(stderr, "%s%s\n", tavo_message(plot), tavo_stop_line(plot));
    tavo_close(plot);
    return 1;
  }
  size_t size = 0;
  const unsigned char* data = tavo_output_data(plot, 0, &size);
  FILE* out = fopen(argv[2], "wb");
  if (out == NULL || fwrite(data, 1, size, out) != size || fclose(out) != 0) return 1;
  size_t count = 0;
  tavo_vector v, first = {0, 0, 0, 0, 0.0, 0.0};
  int found = 0;
  while (tavo_next_vector(plot, &v)) {
    if (!found && v.pen_down) first = v, found = 1;
    ++count;
  }
  printf("%s %zu vectors, first line to %.3f %.3f mm\n", tavo_version(), count, first.x, first.y);
  tavo_close(plot);
  return 0;
}
