/* libtavo: CalComp PCI plot files converted from a program, in any language that calls C.
 *
 * A tavo_plot is a plot file (a path or bytes in memory) with the switches of a command line.
 * Every call that works on it runs the program's conversion from the start, on the calling
 * thread: several plots may be converted at once on different threads, each handle used by one
 * thread at a time. Nothing is printed and nothing ends the process: a run that stops returns
 * TAVO_STOPPED, and tavo_message() and tavo_stop_line() give what the console would show.
 *
 *   const char* switches[] = {"/AUTO"};
 *   tavo_plot* plot = tavo_open_path("house.pci", switches, 1);
 *   if (tavo_convert(plot, "PDF", "house.pdf") != TAVO_OK)
 *     fprintf(stderr, "%s%s\n", tavo_message(plot), tavo_stop_line(plot));
 *   tavo_close(plot);
 */
#ifndef TAVO_TAVO_H
#define TAVO_TAVO_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define TAVO_API __attribute__((visibility("default")))
#else
#define TAVO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define TAVO_VERSION_MAJOR 1
#define TAVO_VERSION_MINOR 0

typedef enum tavo_status {
  TAVO_OK = 0,      /* the run ended normally */
  TAVO_STOPPED = 1, /* the run stopped: tavo_message() and tavo_stop_line() tell why */
  TAVO_INVALID = 2  /* the call itself was wrong (see tavo_message()); no run took place */
} tavo_status;

typedef struct tavo_plot tavo_plot;

/* One vector record as the writers see it: the end point of a pen-up move or a drawn line.
 * x and y are millimetres from the lower left corner of the drawing, after the plot's rotation
 * and mirroring and after /ROT=, /MIRROR= and /SCALE= (the HP-GL/2 output's coordinates / 40).
 * page counts as the page formats do (one page per plot, or one page for a single plot, with
 * /MERGE); plot counts plots from 1; pen is the output pen after /PENS= (0 before the plot
 * selects one). */
typedef struct tavo_vector {
  int32_t page;
  int32_t plot;
  int32_t pen;
  int32_t pen_down; /* 1 for a drawn line, 0 for a move */
  double x;
  double y;
} tavo_vector;

/* What the run report of the last run said. */
typedef struct tavo_summary {
  int64_t bytes_read;
  int64_t messages;
  int32_t plots;
  int64_t vectors;    /* the "resulting vectors" of the report */
  double xmin, ymin;  /* extents of the drawn plot in millimetres, as the report prints them */
  double xmax, ymax;
  uint32_t pens_used; /* bit n set: pen n was used (1 to 16) */
} tavo_summary;

/* The link settings the last run read the plot with. */
typedef struct tavo_link {
  int32_t sync_count;
  int32_t sync;
  int32_t eom;
  int32_t checksum;
  int32_t xon_xoff;
  int32_t source; /* 0: configuration file, 1: the guess of /AUTO, 2: /CFG= */
} tavo_link;

TAVO_API const char* tavo_version(void);

/* A plot file by its path, or a copy of `size` bytes. `switches` are command-line switches
 * ("/AUTO", "/CFG=1;2;3;T;T", "/ROT=90", "/PENS=112345678", "/PAPER=A3"), each one token, none
 * left out; TAVOCL, TAVOCFG, TAVOTMP and TAVO_THREADS apply as on the command line. Returns
 * NULL only when memory runs out. */
TAVO_API tavo_plot* tavo_open_path(const char* path, const char* const* switches, size_t switch_count);
TAVO_API tavo_plot* tavo_open_bytes(const void* data, size_t size, const char* const* switches, size_t switch_count);
TAVO_API void tavo_close(tavo_plot* plot);

/* Converts to `format` (a /FMT= keyword: "PDF", "HPGL2", "PCL5" ...; screen formats are
 * refused) and writes `output_path`, a file that must not exist unless "/OPEN" is among the
 * switches. A NULL path keeps the output in memory. Further pages of SVG and PNG are outputs
 * of their own ("name-2.svg"). */
TAVO_API tavo_status tavo_convert(tavo_plot* plot, const char* format, const char* output_path);
/* The outputs of the last conversion: their paths ("" in memory) and, in memory, their bytes. */
TAVO_API size_t tavo_output_count(const tavo_plot* plot);
TAVO_API const char* tavo_output_path(const tavo_plot* plot, size_t index);
TAVO_API const unsigned char* tavo_output_data(const tavo_plot* plot, size_t index, size_t* size);

/* Reads the plot (the input pass, no output) and keeps its vectors, then walks them:
 * tavo_next_vector() fills `out` and returns 1, or returns 0 after the last one (and reads the
 * plot first when tavo_read_vectors() was not called). */
TAVO_API tavo_status tavo_read_vectors(tavo_plot* plot);
TAVO_API size_t tavo_vector_count(const tavo_plot* plot);
TAVO_API const tavo_vector* tavo_vectors(const tavo_plot* plot);
TAVO_API int tavo_next_vector(tavo_plot* plot, tavo_vector* out);

/* About the last run: its status, the lines of its error message ('\n' after each, "" when it
 * ended normally), its stop line ("STOP [RDBUFF]", or ""), all its console text, what its
 * report said and its link settings. */
TAVO_API tavo_status tavo_last_status(const tavo_plot* plot);
TAVO_API const char* tavo_message(const tavo_plot* plot);
TAVO_API const char* tavo_stop_line(const tavo_plot* plot);
TAVO_API const char* tavo_report(const tavo_plot* plot);
TAVO_API void tavo_get_summary(const tavo_plot* plot, tavo_summary* out);
TAVO_API void tavo_get_link(const tavo_plot* plot, tavo_link* out);

#ifdef __cplusplus
}
#endif

#endif
