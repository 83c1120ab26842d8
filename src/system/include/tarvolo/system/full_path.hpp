#pragma once

#include <filesystem>
#include <system_error>

#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::system {

// The path from the root, as the user finds the file; the path as given when
// the working directory cannot be asked (it has been removed).
inline std::filesystem::path full_path(const std::filesystem::path& path) noexcept {
    std::error_code failed;
    std::filesystem::path full = std::filesystem::absolute(path, failed);
    return failed ? path : full;
}

// The same failure, naming its file by its full path, as the user finds it.
inline io_failure at_full_path(const io_failure& failure) {
    return io_failure(failure.step(), full_path(failure.path()), failure.cause(),
                      failure.system_message());
}

}  // namespace tarvolo::system
