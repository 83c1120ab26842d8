/*
 * Reads a byte range or a size by path, each call through its own opening, so two calls may see
 * different file contents.
 */
#include "tarvolo/table/file_reading.hpp"

#include "tarvolo/system/file.hpp"

namespace tarvolo {

byte_string read_data(const std::filesystem::path& file_to_read, std::uint64_t pos,
                      std::size_t grab) {
    const system::file file = system::file::open_existing(file_to_read, system::file::access::read);
    byte_string data(grab);
    // Cuts the zero-filled tail: with grab 8 and 3 bytes read, 3 come back.
    data.resize(file.read_at(pos, data.data(), grab));
    return data;
}

std::uint64_t file_size_of(const std::filesystem::path& file) {
    return system::file::open_existing(file, system::file::access::read).size_when_opened();
}

}  // namespace tarvolo
