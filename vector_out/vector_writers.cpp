#include "vector_out/vector_writers.h"

namespace vector_out {

// The writers arrive one format at a time; until then the output stays empty and closed.
void CCCC(app::RunContext& ctx, bool, const pipeline::Extents&, std::int32_t, std::int32_t) { ctx.output.close(); }
void CC960(app::RunContext& ctx, std::int32_t) { ctx.output.close(); }
void CCMAP(app::RunContext& ctx, std::int32_t) { ctx.output.close(); }
void CCHPGL(app::RunContext& ctx, std::int32_t) { ctx.output.close(); }
void CCHPG2(app::RunContext& ctx, std::int32_t) { ctx.output.close(); }

}  // namespace vector_out
