#pragma once

#include <filesystem>

namespace tarvolo {

// The chants map's name: the executable's stem + " chants map.csv",
// relative, so the map lands in the working directory, not beside the
// executable.
std::filesystem::path map_file_name(const std::filesystem::path& exe);

}  // namespace tarvolo
