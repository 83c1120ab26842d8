#include "tarvolo/table/file_reading.hpp"

#include <system_error>

#include "tarvolo/system/file.hpp"
#include "tarvolo/table/io_failure.hpp"

namespace tarvolo {

byte_string read_data(const std::filesystem::path& file_to_read, std::uint64_t pos,
                      std::size_t grab) {
    const system::file file = system::file::open_existing(file_to_read, system::file::access::read);
    byte_string data(grab);
    data.resize(file.read_at(pos, data.data(), grab));
    return data;
}

std::uint64_t file_size_of(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!error && !std::filesystem::is_regular_file(status)) {
        throw io_failure(system::failure_text("examine", file, "not a regular file"));
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        throw io_failure(system::failure_text("examine", file, error.message()));
    }
    return size;
}

}  // namespace tarvolo
