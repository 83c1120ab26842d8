#pragma once

#include <cstdint>

#include "tarvolo/system/file.hpp"

namespace tarvolo::system {

// Copies `from` into `to` from `pos` up to `size` through a large buffer:
// where the kernel cannot copy, and what is left after it stopped.
void copy_through_buffer(const file& from, file& to, std::uint64_t pos, std::uint64_t size);

}  // namespace tarvolo::system
