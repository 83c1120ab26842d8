#pragma once

// Numbers as the tool's own files hold them (the journals, the identities'
// memory): `size` bytes, little-endian.
#include <cstdint>

namespace tarvolo::app {

inline void put_number_at(std::uint8_t* at, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline std::uint64_t number_at(const std::uint8_t* at, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}

}  // namespace tarvolo::app
