// How a failed expectation shows a vector record: {x, y, code}.
#pragma once

#include <ostream>

#include "record/vector_record.h"

namespace record {

inline void PrintTo(const VectorRecord& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.code << "}";
}

}  // namespace record
