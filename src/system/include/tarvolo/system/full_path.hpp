#pragma once

#include <filesystem>
#include <system_error>

namespace tarvolo::system {

// The path from the root, as the user finds the file; the path as given when
// the working directory cannot be asked (it has been removed).
inline std::filesystem::path full_path(const std::filesystem::path& path) noexcept {
    std::error_code failed;
    std::filesystem::path full = std::filesystem::absolute(path, failed);
    return failed ? path : full;
}

}  // namespace tarvolo::system
