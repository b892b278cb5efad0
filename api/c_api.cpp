// The C functions of include/tavo/tavo.h over api::Conversion. No exception crosses them: a
// failure to allocate is a status like any other.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "api/conversion.h"
#include "tavo/tavo.h"

// The handle behind the C interface: one conversion and the read position of tavo_next_vector().
// The two fields belong together, since the position means something only for the vector list that
// the last read left in `conversion`.
struct tavo_plot {
  api::Conversion conversion;
  std::size_t nextVector = 0;
  // False until a read is started, and again after tavo_convert(), whose run empties the vector
  // list. It tells tavo_next_vector() whether it must read first.
  bool vectorsRead = false;
};

namespace {

// Copies the caller's strings, so the array need not outlive the call. Null entries are left out,
// and with a count of 0 the array itself is not looked at and may be null.
std::vector<std::string> switch_list(const char* const* switches, std::size_t count) {
  std::vector<std::string> list;
  for (std::size_t i = 0; i < count; ++i) {
    if (switches[i] != nullptr) list.emplace_back(switches[i]);
  }
  return list;
}

// Runs `call`; a std::bad_alloc out of it is TAVO_STOPPED as the program would end.
template <class Call>
tavo_status guarded(Call call) {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return TAVO_STOPPED;
  }
}

}  // namespace

extern "C" {

const char* tavo_version(void) { return TAVO_LIBRARY_VERSION; }

tavo_plot* tavo_open_path(const char* path, const char* const* switches, size_t switch_count) {
  try {
    // The handle belongs to the caller until tavo_close().
    return std::make_unique<tavo_plot>(
               tavo_plot{.conversion = api::Conversion(path != nullptr ? path : "", switch_list(switches, switch_count))})
        .release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

tavo_plot* tavo_open_bytes(const void* data, size_t size, const char* const* switches, size_t switch_count) {
  try {
    const auto* first = static_cast<const std::uint8_t*>(data);
    // Null data counts as no bytes whatever `size` says: the range is then null to null, which is
    // empty.
    std::vector<std::uint8_t> bytes(first, first + (data != nullptr ? size : 0));
    return std::make_unique<tavo_plot>(
               tavo_plot{.conversion = api::Conversion(std::move(bytes), switch_list(switches, switch_count))})
        .release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The handle came out of a unique_ptr by release(), so another one takes it back and deletes it. A
// null handle does nothing.
void tavo_close(tavo_plot* plot) { std::unique_ptr<tavo_plot> owned(plot); }

tavo_status tavo_convert(tavo_plot* plot, const char* format, const char* output_path) {
  if (plot == nullptr) return TAVO_INVALID;
  return guarded([&] {
    // Cleared before the run, because the run empties the vectors. Left set, tavo_next_vector()
    // would take the empty list for the end instead of reading again.
    plot->vectorsRead = false;
    return plot->conversion.convert(format != nullptr ? format : "", output_path != nullptr ? output_path : "");
  });
}

size_t tavo_output_count(const tavo_plot* plot) { return plot != nullptr ? plot->conversion.outputs().size() : 0; }

const char* tavo_output_path(const tavo_plot* plot, size_t index) {
  if (plot == nullptr || index >= plot->conversion.outputs().size()) return nullptr;
  return plot->conversion.outputs()[index].path.c_str();
}

const unsigned char* tavo_output_data(const tavo_plot* plot, size_t index, size_t* size) {
  // Set first, so that the size is 0 on the null returns below as well.
  if (size != nullptr) *size = 0;
  if (plot == nullptr || index >= plot->conversion.outputs().size()) return nullptr;
  const auto& bytes = plot->conversion.outputs()[index].bytes;
  if (size != nullptr) *size = bytes.size();
  // An output written to a path has no bytes here: its size is 0, and its content is in the file.
  return bytes.data();
}

tavo_status tavo_read_vectors(tavo_plot* plot) {
  if (plot == nullptr) return TAVO_INVALID;
  return guarded([&] {
    plot->nextVector = 0;
    // Set before the read and whatever its status, so a failed read is not run again by the next
    // tavo_next_vector(), which finds an empty list and returns 0.
    plot->vectorsRead = true;
    return plot->conversion.read_vectors();
  });
}

size_t tavo_vector_count(const tavo_plot* plot) { return plot != nullptr ? plot->conversion.vectors().size() : 0; }

// The pointer leads into the handle's own list: the next convert or read, or tavo_close(), ends
// its use.
const tavo_vector* tavo_vectors(const tavo_plot* plot) {
  return plot != nullptr ? plot->conversion.vectors().data() : nullptr;
}

int tavo_next_vector(tavo_plot* plot, tavo_vector* out) {
  if (plot == nullptr) return 0;
  // The first call does the read itself; a caller that has called tavo_read_vectors() goes
  // straight on from position 0.
  if (!plot->vectorsRead && tavo_read_vectors(plot) != TAVO_OK) return 0;
  const auto& vectors = plot->conversion.vectors();
  if (plot->nextVector >= vectors.size()) return 0;
  if (out != nullptr) *out = vectors[plot->nextVector];
  // Moves on even when `out` is null, so such a call skips one vector.
  ++plot->nextVector;
  return 1;
}

tavo_status tavo_last_status(const tavo_plot* plot) { return plot != nullptr ? plot->conversion.status() : TAVO_INVALID; }

// The text belongs to the handle and is replaced by its next run, so a caller that needs it longer
// must copy it. The same holds for the stop line and the report.
const char* tavo_message(const tavo_plot* plot) { return plot != nullptr ? plot->conversion.message().c_str() : ""; }

const char* tavo_stop_line(const tavo_plot* plot) { return plot != nullptr ? plot->conversion.stop_line().c_str() : ""; }

const char* tavo_report(const tavo_plot* plot) { return plot != nullptr ? plot->conversion.report().c_str() : ""; }

void tavo_get_summary(const tavo_plot* plot, tavo_summary* out) {
  if (out == nullptr) return;
  *out = plot != nullptr ? plot->conversion.summary() : tavo_summary{};
}

void tavo_get_link(const tavo_plot* plot, tavo_link* out) {
  if (out == nullptr) return;
  *out = plot != nullptr ? plot->conversion.link() : tavo_link{};
}

}  // extern "C"
