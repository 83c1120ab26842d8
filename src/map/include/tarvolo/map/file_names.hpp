#pragma once

#include <filesystem>

namespace tarvolo {

// Both names are relative, built from the executable's stem, so the map and
// the backup land in the working directory, not beside the executable.
std::filesystem::path map_file_name(const std::filesystem::path& exe);
std::filesystem::path backup_file_name(const std::filesystem::path& exe);

}  // namespace tarvolo
