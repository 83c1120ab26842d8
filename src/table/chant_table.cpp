#include "tarvolo/table/chant_table.hpp"

#include <algorithm>
#include <string>

#include "tarvolo/table/byte_codec.hpp"
#include "tarvolo/table/table_too_short.hpp"

namespace tarvolo {

namespace {

std::uint64_t entry_position(std::uint64_t offset, team_id team) {
    return offset + entry_size * static_cast<std::uint64_t>(team.value());
}

std::uint16_t field_at(const byte_string& table, std::size_t pos) {
    const std::size_t first = std::min(pos, table.size());
    const std::size_t last = std::min(pos + 2, table.size());
    return static_cast<std::uint16_t>(to_dec(table.data() + first, last - first));
}

}  // namespace

std::uint64_t table_offset_for_size(std::uint64_t file_size) {
    return file_size == short_build_size ? short_build_offset : other_build_offset;
}

namespace {

chant_table table_of(const byte_string& bytes) {
    chant_table table;
    for (std::size_t t = 0; t < table.size(); ++t) {
        table[t].bin_id = field_at(bytes, entry_size * t);
        table[t].archive_index = field_at(bytes, entry_size * t + 2);
    }
    return table;
}

}  // namespace

chant_entry read_entry(const system::file& exe, const table_location& table, team_id team) {
    byte_string bytes(entry_size);
    bytes.resize(exe.read_at(entry_position(table.offset, team), bytes.data(), bytes.size()));
    return {static_cast<std::uint16_t>(field_at(bytes, 0)),
            static_cast<std::uint16_t>(field_at(bytes, 2))};
}

chant_table read_table(const system::file& exe, const table_location& table) {
    byte_string bytes(table_size);
    bytes.resize(exe.read_at(table.offset, bytes.data(), bytes.size()));
    return table_of(bytes);
}

table_location locate_table(const system::file& exe) {
    const std::uint64_t size = exe.size_when_opened();
    return {size, table_offset_for_size(size)};
}

void require_whole_table(const table_location& table, const std::filesystem::path& exe) {
    if (!table.holds_whole_table()) {
        throw table_too_short(exe);
    }
}

void write_entry(system::file& exe, const table_location& table, team_id team,
                 const chant_entry& entry) {
    require_whole_table(table, exe.path());
    // BIN ID at +0 and archive index at +2 go out in one positioned write:
    // the same four bytes as two, and never half an entry.
    const auto bin_bytes = tobytes(entry.bin_id);
    const auto index_bytes = tobytes(entry.archive_index);
    const std::uint8_t bytes[entry_size] = {bin_bytes[0], bin_bytes[1], index_bytes[0],
                                            index_bytes[1]};
    exe.write_at(entry_position(table.offset, team), bytes, entry_size);
}

}  // namespace tarvolo
