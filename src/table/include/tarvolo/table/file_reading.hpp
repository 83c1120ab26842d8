#pragma once

#include <cstdint>
#include <filesystem>

#include "tarvolo/table/byte_codec.hpp"

namespace tarvolo {

// Opens the file, reads at most `grab` bytes from absolute offset `pos` and
// closes it again. Fewer bytes come back where the file ends inside the range,
// none where `pos` lies at or past its end. Throws io_failure.
byte_string read_data(const std::filesystem::path& file_to_read, std::uint64_t pos,
                      std::size_t grab);

// The file's size as the file system reports it now. Throws io_failure.
std::uint64_t file_size_of(const std::filesystem::path& file);

}  // namespace tarvolo
