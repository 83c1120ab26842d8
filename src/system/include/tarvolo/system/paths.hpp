#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace tarvolo::system {

// The path from the root, as the user finds the file; the path as given when
// the working directory cannot be asked (it has been removed).
inline std::filesystem::path full_path(const std::filesystem::path& path) noexcept {
    std::error_code failed;
    std::filesystem::path full = std::filesystem::absolute(path, failed);
    return failed ? path : full;
}

// The working directory by its full path; empty where it cannot be asked
// (it has been removed).
inline std::filesystem::path working_folder() noexcept {
    std::error_code failed;
    std::filesystem::path here = std::filesystem::current_path(failed);
    return failed ? std::filesystem::path() : here;
}

// The file itself, whatever name or link leads to it: its path from the root
// with every link resolved; full_path where it cannot be resolved (it does
// not exist, or a folder on its way may not be read).
inline std::filesystem::path real_path(const std::filesystem::path& path) noexcept {
    std::error_code failed;
    std::filesystem::path real = std::filesystem::canonical(path, failed);
    return failed ? full_path(path) : real;
}

// The path as UTF-8 text, the core's own, in any C++ standard (u8string()
// gives another type from C++20 on).
inline std::string utf8(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace tarvolo::system
