#include "tarvolo/table/file_reading.hpp"

#include <fstream>
#include <limits>
#include <system_error>

#include "tarvolo/table/io_failure.hpp"

namespace tarvolo {

byte_string read_data(const std::filesystem::path& file_to_read, std::uint64_t pos,
                      std::size_t grab) {
    std::ifstream in(file_to_read, std::ios::binary);
    if (!in) {
        throw io_failure("cannot open " + file_to_read.u8string() + " for reading");
    }
    if (pos > static_cast<std::uint64_t>(std::numeric_limits<std::streamoff>::max())) {
        return {};
    }
    byte_string data(grab);
    in.seekg(static_cast<std::streamoff>(pos));
    if (!in) {
        throw io_failure("cannot position in " + file_to_read.u8string());
    }
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(grab));
    if (in.bad()) {
        throw io_failure("cannot read " + file_to_read.u8string());
    }
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

std::uint64_t file_size_of(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        throw io_failure("cannot examine " + file.u8string() + ": " + error.message());
    }
    return size;
}

}  // namespace tarvolo
