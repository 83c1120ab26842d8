#include "tarvolo/table/executable.hpp"

#include <stdexcept>

namespace tarvolo::table {

executable::executable(system::file file)
    : file_(std::move(file)), location_(table_location::for_size(file_.size_when_opened())) {}

executable executable::open(const std::filesystem::path& path, access mode) {
    if (mode == access::read) {
        return executable(system::file::open_existing(path, system::file::access::read));
    }
    return executable(system::file::open_exclusive(path, system::file::access::read_write,
                                                   wait_for_another_writer));
}

chant_table executable::read_table_at(std::uint64_t offset) const {
    std::uint8_t bytes[table_size];
    const std::size_t got = file_.read_at(offset, bytes, table_size);
    return decode_table(bytes, got);
}

chant_table executable::read_table() const {
    return read_table_at(location_.offset);
}

game_identity identity_of(const system::file& game) {
    const table_location at = table_location::for_size(game.size_when_opened());
    return {at.file_size, system::hash_outside(game, at.offset, table_size)};
}

table_bytes table_bytes_of(const system::file& game) {
    table_bytes bytes{};
    game.read_at(table_location::for_size(game.size_when_opened()).offset, bytes.data(),
                 bytes.size());
    return bytes;
}

std::string game_identity::text() const {
    return std::to_string(size) + '-' + outside_table.text();
}

std::optional<unlikely_table> executable::doubt_about(const chant_table& read) const {
    if (looks_like_the_games(read)) {
        return std::nullopt;
    }
    unlikely_table doubt{entries_without_archive(read), location_.offset, std::nullopt};
    // A table read this far into the file, so many of its entries naming no
    // archive, leaves the other known offset inside the file too: the
    // earlier one, or the later one of the short build.
    const std::uint64_t other = other_known_offset(location_.offset);
    if (looks_like_the_games(read_table_at(other))) {
        doubt.likely_offset = other;
    }
    return doubt;
}

void executable::write_entries(team_id first, const std::vector<chant_entry>& entries) {
    const auto start = static_cast<std::size_t>(first.value());
    if (!location_.holds_whole_table() || start + entries.size() > team_count) {
        throw std::logic_error("an entry written past the table would change other bytes");
    }
    // Each entry's BIN ID at +0 and archive index at +2 go out in the one
    // positioned write: the same bytes as two writes each, never half an
    // entry.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(entries.size() * entry_size);
    for (const chant_entry& entry : entries) {
        for (const std::uint16_t field : {entry.bin_id, entry.archive_index}) {
            const auto pair = tobytes(field);
            bytes.insert(bytes.end(), pair.begin(), pair.end());
        }
    }
    file_.write_at(location_.offset + entry_size * start, bytes.data(), bytes.size());
}

void executable::flush() {
    file_.sync_data();
}

void executable::close() {
    file_.close();
}

table_read read_table_of(const std::filesystem::path& exe) {
    executable game = executable::open(exe, executable::access::read);
    table_read read{game.read_table(), game.location(), std::nullopt};
    read.unlikely = game.doubt_about(read.table);
    game.close();
    return read;
}

}  // namespace tarvolo::table
