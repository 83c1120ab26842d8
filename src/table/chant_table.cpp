/*
 * Decodes the chant table from raw little-endian bytes and judges whether the result is plausible.
 * decode_table reads two 16-bit fields for each entry through field_at, which accepts input of any
 * length; looks_like_the_games then counts the entries that name no archive. The offset functions
 * choose between the two known places of the table.
 */
#include "tarvolo/table/chant_table.hpp"

#include <algorithm>
#include <stdexcept>

namespace tarvolo::table {

namespace {

// Clamps both ends to `count`, so a short input is never read past. With 5 bytes, a field at 4
// takes its low byte from the last one and a high byte of 0; a field at 6 is 0.
std::uint16_t field_at(const std::uint8_t* bytes, std::size_t count, std::size_t pos) {
    const std::size_t first = std::min(pos, count);
    const std::size_t last = std::min(pos + 2, count);
    return static_cast<std::uint16_t>(to_dec(bytes + first, last - first));
}

}  // namespace

std::uint64_t to_dec(const std::uint8_t* first, std::size_t count) {
    // A ninth byte would shift the highest one out of the 64 bits.
    if (count > 8) {
        throw std::invalid_argument("to_dec takes at most 8 bytes");
    }
    std::uint64_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
        value = (value << 8) | first[i];
    }
    return value;
}

std::array<std::uint8_t, 2> tobytes(std::uint16_t import_var) {
    return {static_cast<std::uint8_t>(import_var & 0xFF),
            static_cast<std::uint8_t>(import_var >> 8)};
}

std::uint64_t table_offset_for_size(std::uint64_t file_size) {
    return file_size == short_build_size ? short_build_offset : other_build_offset;
}

// Any offset but short_build_offset gives short_build_offset, an unknown one included.
std::uint64_t other_known_offset(std::uint64_t offset) {
    return offset == short_build_offset ? other_build_offset : short_build_offset;
}

std::size_t entries_without_archive(const chant_table& table) {
    return static_cast<std::size_t>(std::count_if(
        table.begin(), table.end(), [](const chant_entry& e) { return !e.names_an_archive(); }));
}

bool looks_like_the_games(const chant_table& table) {
    // Multiplying avoids the rounding of a division: 3 such entries pass only if team_count is at
    // least 30.
    return entries_without_archive(table) * 10 <= static_cast<std::size_t>(team_count);
}

chant_table decode_table(const std::uint8_t* bytes, std::size_t count) {
    chant_table table;
    for (std::size_t t = 0; t < table.size(); ++t) {
        table[t].bin_id = field_at(bytes, count, entry_size * t);
        table[t].archive_index = field_at(bytes, count, entry_size * t + 2);
    }
    return table;
}

}  // namespace tarvolo::table
