#pragma once

#include <cstddef>

namespace engine::detail {

// Size-classed free lists for coroutine frames. Main thread only, like the scheduler; memory is
// kept for reuse rather than returned, so the steady state makes no heap calls.
void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine::detail
