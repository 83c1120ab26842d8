#include "tarvolo/system/file.hpp"

#include <utility>

namespace tarvolo::system {

file::file(opened handle, std::filesystem::path path)
    : handle_(handle.handle), path_(std::move(path)), size_when_opened_(handle.size) {}

file::file(file&& other) noexcept
    : handle_(other.handle_),
      path_(std::move(other.path_)),
      size_when_opened_(other.size_when_opened_) {
    other.handle_ = -1;
}

file& file::operator=(file&& other) noexcept {
    if (this != &other) {
        std::swap(handle_, other.handle_);
        std::swap(path_, other.path_);
        std::swap(size_when_opened_, other.size_when_opened_);
    }
    return *this;
}

}  // namespace tarvolo::system
