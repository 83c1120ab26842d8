#include "tarvolo/table/executable.hpp"

#include <stdexcept>

#include "tarvolo/table/byte_codec.hpp"

namespace tarvolo {

executable::executable(system::file file)
    : file_(std::move(file)), location_(table_location::for_size(file_.size_when_opened())) {}

executable executable::open(const std::filesystem::path& path, access mode) {
    return executable(system::file::open_existing(path, mode == access::read
                                                            ? system::file::access::read
                                                            : system::file::access::read_write));
}

chant_table executable::read_table_at(std::uint64_t offset) const {
    std::uint8_t bytes[table_size];
    const std::size_t got = file_.read_at(offset, bytes, table_size);
    return decode_table(bytes, got);
}

chant_table executable::read_table() const {
    return read_table_at(location_.offset);
}

std::optional<unlikely_table> executable::doubt_about(const chant_table& read) const {
    if (looks_like_the_games(read)) {
        return std::nullopt;
    }
    unlikely_table doubt{entries_without_archive(read), location_.offset, std::nullopt};
    const table_location other{location_.file_size, other_known_offset(location_.offset)};
    if (other.holds_whole_table() && looks_like_the_games(read_table_at(other.offset))) {
        doubt.likely_offset = other.offset;
    }
    return doubt;
}

void executable::write_entry(team_id team, const chant_entry& entry) {
    if (!location_.holds_whole_table()) {
        throw std::logic_error("an entry written past the end would lengthen the executable");
    }
    // BIN ID at +0 and archive index at +2 go out in one positioned write:
    // the same four bytes as two, and never half an entry.
    const auto bin_bytes = tobytes(entry.bin_id);
    const auto index_bytes = tobytes(entry.archive_index);
    const std::uint8_t bytes[entry_size] = {bin_bytes[0], bin_bytes[1], index_bytes[0],
                                            index_bytes[1]};
    file_.write_at(location_.offset + entry_size * static_cast<std::uint64_t>(team.value()), bytes,
                   entry_size);
}

void executable::flush() {
    file_.sync_data();
}

void executable::close() {
    file_.close();
}

}  // namespace tarvolo
