#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tarvolo {

using byte_string = std::vector<std::uint8_t>;

// The bytes read as one unsigned little-endian number, the first byte lowest.
// An empty string gives 0. Takes at most 8 bytes.
std::uint64_t to_dec(const std::uint8_t* first, std::size_t count);

// The value as an unsigned 16-bit little-endian pair, low byte first. Values
// outside 0-65535 never get here: the chants map's rows are checked into
// 16-bit numbers when they are read.
std::array<std::uint8_t, 2> tobytes(std::uint16_t import_var);

}  // namespace tarvolo
