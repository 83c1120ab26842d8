#pragma once

#include <cstddef>
#include <filesystem>

namespace tarvolo {

inline constexpr std::size_t chunk_size = 4096;

// Copies the executable byte for byte to its backup name in the working
// directory. The copy goes to a temporary file first and replaces an older
// backup only once it is whole; on failure the temporary file is removed and
// io_failure is thrown.
void make_backup(const std::filesystem::path& exe);

}  // namespace tarvolo
