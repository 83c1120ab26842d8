/*
 * Converts between integers and little-endian bytes, lowest byte first: 0x1234 is stored as 34 12.
 */
#include "tarvolo/table/byte_codec.hpp"

#include <stdexcept>

namespace tarvolo {

std::uint64_t to_dec(const std::uint8_t* first, std::size_t count) {
    if (count > 8) {
        throw std::invalid_argument("to_dec takes at most 8 bytes");
    }
    std::uint64_t value = 0;
    // Goes from the last byte down, so first[0] ends lowest; no bytes give 0.
    for (std::size_t i = count; i-- > 0;) {
        value = (value << 8) | first[i];
    }
    return value;
}

std::array<std::uint8_t, 2> tobytes(std::uint16_t import_var) {
    return {static_cast<std::uint8_t>(import_var & 0xFF),
            static_cast<std::uint8_t>(import_var >> 8)};
}

}  // namespace tarvolo
