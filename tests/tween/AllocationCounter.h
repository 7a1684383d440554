#pragma once

#include <cstddef>

namespace engine::test {

// Calls of the global operator new so far in this process (the test program replaces it).
std::size_t allocationCount();

}  // namespace engine::test
