// The Python module `tavo`: convert(), vectors() and guess_link_settings() over the C interface,
// with the interpreter lock released while a plot is read or converted.
#include <pybind11/eval.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tavo/tavo.h"

namespace py = pybind11;

namespace {

using Handle = std::unique_ptr<tavo_plot, decltype(&tavo_close)>;

// A plot argument: a path (str or os.PathLike) or the bytes of a plot file.
struct Source {
  // Set when the argument was a path; when it is not set, bytes is the plot itself, even at length
  // zero.
  std::optional<std::string> path;
  std::string bytes;
};

Source source_of(const py::object& src) {
  if (py::isinstance<py::bytes>(src) || py::isinstance<py::bytearray>(src) || py::isinstance<py::memoryview>(src)) {
    return {.path = std::nullopt, .bytes = py::bytes(src).cast<std::string>()};
  }
  // os.fspath raises TypeError for a value that is not a path, so a wrong argument stops here,
  // before a plot is opened.
  return {.path = py::module_::import("os").attr("fspath")(src).cast<std::string>(), .bytes = {}};
}

// Keywords as switches: auto=True is /AUTO, rot=90 is /ROT=90, special=['penups', 'nowindow']
// gives one /SPECIAL= each; False and None give nothing.
std::vector<std::string> switches_of(const py::kwargs& keywords) {
  std::vector<std::string> switches;
  for (const auto& [key, value] : keywords) {
    std::string name = "/" + key.cast<std::string>();
    // Only the name is upper-cased; the value keeps its case, so dpi=300 gives /DPI=300 and a
    // lower-case value stays lower-case. The cast to unsigned char keeps toupper defined for bytes
    // above 127.
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (value.is_none() || (py::isinstance<py::bool_>(value) && !value.cast<bool>())) continue;
    // Tested before the general case, because str(True) would otherwise turn auto=True into
    // /AUTO=True.
    if (py::isinstance<py::bool_>(value)) {
      switches.push_back(name);
    } else if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
      // Items are not filtered as single values are: a False or None inside the list is passed on
      // as text. An empty list gives no switch.
      for (const auto& item : value) switches.push_back(name + "=" + py::str(item).cast<std::string>());
    } else {
      switches.push_back(name + "=" + py::str(value).cast<std::string>());
    }
  }
  return switches;
}

// Opens the plot and ties it to tavo_close through the returned handle. The pointer list borrows
// the characters of switches, so those strings must stay unchanged until the open call returns.
Handle open(const Source& source, const std::vector<std::string>& switches) {
  std::vector<const char*> list;
  for (const auto& s : switches) list.push_back(s.c_str());
  tavo_plot* plot = source.path ? tavo_open_path(source.path->c_str(), list.data(), list.size())
                                : tavo_open_bytes(source.bytes.data(), source.bytes.size(), list.data(), list.size());
  // pybind11 turns bad_alloc into a Python MemoryError. Failures of the later read or conversion
  // come back as a status instead and go through check().
  if (plot == nullptr) throw std::bad_alloc();
  return {plot, tavo_close};
}

// Splits the report at its newlines: "a\n\nb" gives three entries with an empty one in the middle,
// while a closing newline adds no empty entry at the end. It builds Python objects, so the caller
// must hold the interpreter lock.
py::list report_lines(const tavo_plot* plot) {
  py::list lines;
  std::string text = tavo_report(plot);
  std::size_t start = 0;
  for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.append(text.substr(start, end - start));
    start = end + 1;
  }
  if (start < text.size()) lines.append(text.substr(start));
  return lines;
}

// Raises tavo.Error for a run that did not end normally.
void check(const tavo_plot* plot, tavo_status status) {
  if (status == TAVO_OK) return;
  // Looked up at run time, because the class is made by Python source executed when the module
  // loads and has no C++ type.
  const auto error = py::module_::import("tavo").attr("Error");
  // Trailing newlines are stripped below because the Error constructor puts its own newline
  // between the message and the stop line.
  std::string message = tavo_message(plot);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  const py::object e = error(message, std::string(tavo_stop_line(plot)), report_lines(plot));
  // The Python error has to be set before the throw: error_already_set takes over whatever error
  // is pending at that moment.
  PyErr_SetObject(error.ptr(), e.ptr());
  throw py::error_already_set();
}

// The members are Python objects, so a Result may be made, copied or destroyed only with the
// interpreter lock held.
struct Result {
  py::list outputs;
  py::list report;
  py::dict extents;
  py::list pens_used;
  std::int64_t vectors = 0;
  std::int32_t plots = 0;
  py::dict link;
};

py::dict link_of(const tavo_plot* plot) {
  tavo_link l{};
  tavo_get_link(plot, &l);
  const auto letter = [](int on) { return on != 0 ? "T" : "F"; };
  py::dict d;
  d["sync_count"] = l.sync_count;
  d["sync"] = l.sync;
  d["eom"] = l.eom;
  d["checksum"] = l.checksum != 0;
  d["xon_xoff"] = l.xon_xoff != 0;
  d["source"] = l.source == 0 ? "file" : l.source == 1 ? "auto" : "cfg";
  // The order of the fields is that of the /CFG= value: a sync count of 1, sync 2, eom 3 and both
  // flags on give "1;2;3;T;T".
  d["cfg"] = std::to_string(l.sync_count) + ";" + std::to_string(l.sync) + ";" + std::to_string(l.eom) + ";" +
             letter(l.checksum) + ";" + letter(l.xon_xoff);
  return d;
}

Result convert(const py::object& src, const std::string& format, const py::object& out, const py::kwargs& keywords) {
  const auto source = source_of(src);
  const auto handle = open(source, switches_of(keywords));
  // Resolved to a C++ string while the lock is still held, since os.fspath runs Python code. With
  // out=None it stays unset and the conversion gets a null path.
  const std::optional<std::string> path =
      out.is_none() ? std::nullopt : std::optional(py::module_::import("os").attr("fspath")(out).cast<std::string>());
  tavo_status status{};
  {
    // No Python object may be touched inside this block. Its closing brace takes the lock back,
    // which check() needs in order to raise.
    const py::gil_scoped_release unlocked;
    status = tavo_convert(handle.get(), format.c_str(), path ? path->c_str() : nullptr);
  }
  check(handle.get(), status);
  Result r;
  for (std::size_t i = 0; i < tavo_output_count(handle.get()); ++i) {
    if (path) {
      r.outputs.append(std::string(tavo_output_path(handle.get(), i)));
    } else {
      std::size_t size = 0;
      const auto* data = tavo_output_data(handle.get(), i, &size);
      // py::bytes copies the data, so the result stays valid after the handle closes the plot at
      // the end of this function.
      r.outputs.append(py::bytes(reinterpret_cast<const char*>(data), size));
    }
  }
  r.report = report_lines(handle.get());
  tavo_summary s{};
  tavo_get_summary(handle.get(), &s);
  r.extents["xmin"] = s.xmin;
  r.extents["ymin"] = s.ymin;
  r.extents["xmax"] = s.xmax;
  r.extents["ymax"] = s.ymax;
  // Bit n stands for pen n, so a mask of 10 (binary 1010) gives pens 1 and 3. Bit 0 is not
  // reported.
  for (int pen = 1; pen <= 16; ++pen) {
    if ((s.pens_used >> pen) & 1u) r.pens_used.append(pen);
  }
  r.vectors = s.vectors;
  r.plots = s.plots;
  r.link = link_of(handle.get());
  return r;
}

// Reads the plot without the lock; the handle holds the vectors afterwards.
Handle read(const py::object& src, std::vector<std::string> switches) {
  const auto source = source_of(src);
  auto handle = open(source, switches);
  tavo_status status{};
  {
    const py::gil_scoped_release unlocked;
    status = tavo_read_vectors(handle.get());
  }
  check(handle.get(), status);
  return handle;
}

py::array_t<tavo_vector> vectors(const py::object& src, const py::kwargs& keywords) {
  const auto handle = read(src, switches_of(keywords));
  const auto count = tavo_vector_count(handle.get());
  py::array_t<tavo_vector> array(static_cast<py::ssize_t>(count));
  // The copy gives the array memory of its own, as the handle closes the plot on return. It relies
  // on the array's element layout being that of tavo_vector, and is skipped for a plot without
  // vectors.
  if (count > 0) std::memcpy(array.mutable_data(), tavo_vectors(handle.get()), count * sizeof(tavo_vector));
  return array;
}

// The temporary handle lives until the end of the full expression, so link_of() reads the settings
// before the plot is closed.
py::dict guess_link_settings(const py::object& src) { return link_of(read(src, {"/AUTO"}).get()); }

// Python source run at module load. The exception text joins both parts with a newline only when
// neither is empty: "a" and "STOP [RDBUFF]" give two lines, an empty message gives the stop line
// alone.
constexpr const char* kErrorClass = R"(
class Error(Exception):
    """A run that stopped: message (its lines), stop_line ("STOP [RDBUFF]") and report (the console lines)."""
    def __init__(self, message, stop_line, report):
        super().__init__(message + ("\n" if message and stop_line else "") + stop_line)
        self.message = message
        self.stop_line = stop_line
        self.report = report
)";

}  // namespace

PYBIND11_MODULE(tavo, m) {
  m.doc() = "CalComp PCI plot files: convert them, read their vectors, guess their link settings.";
  m.attr("__version__") = tavo_version();
  // Registers the structured dtype that vectors() needs for its array. The names listed here are
  // the field names Python callers see, so renaming one changes the interface.
  PYBIND11_NUMPY_DTYPE(tavo_vector, page, plot, pen, pen_down, x, y);
  // Running the source in the module's own dictionary makes Error an attribute of tavo, where
  // check() looks for it.
  py::exec(kErrorClass, m.attr("__dict__"));

  // The attributes cannot be reassigned from Python, but the lists and dicts behind them are the
  // stored objects and can still be changed in place.
  py::class_<Result>(m, "Result", "What a conversion gave.")
      .def_readonly("outputs", &Result::outputs, "Paths of the files written, or their bytes with out=None")
      .def_readonly("report", &Result::report, "The console lines of the run")
      .def_readonly("extents", &Result::extents, "Extents of the drawn plot in millimetres")
      .def_readonly("pens_used", &Result::pens_used)
      .def_readonly("vectors", &Result::vectors, "The resulting vectors of the run report")
      .def_readonly("plots", &Result::plots)
      .def_readonly("link", &Result::link, "The link settings the plot was read with")
      .def("__repr__", [](const Result& r) {
        return "<tavo.Result " + std::to_string(py::len(r.outputs)) + " output(s), " + std::to_string(r.vectors) +
               " vectors>";
      });

  // Keywords other than src, fmt and out fall through to the kwargs and become switches.
  m.def("convert", &convert, py::arg("src"), py::arg("fmt"), py::arg("out") = py::none(),
        "Converts a plot (a path or bytes) to a /FMT= format. Keywords are switches: auto=True, "
        "cfg='1;2;3;T;T', rot=90, pens='112345678', paper='A3', dpi=300, open=True.");
  m.def("vectors", &vectors, py::arg("src"),
        "Every vector of a plot as a numpy structured array: page, plot, pen, pen_down, x, y (mm from the "
        "drawing's lower left corner, as the HP-GL/2 output places them).");
  // The whole plot is read to get the settings, so one that cannot be read raises tavo.Error
  // instead of returning a dict.
  m.def("guess_link_settings", &guess_link_settings, py::arg("src"),
        "The link settings /AUTO takes for a plot, with 'cfg' as /CFG= would give them.");
}
