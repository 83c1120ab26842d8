#include "tarvolo/system/file.hpp"

#include <vector>

namespace tarvolo::system {

void copy_through_buffer(const file& from, file& to, std::uint64_t pos, std::uint64_t size) {
    std::vector<char> buffer(1 << 20);
    while (pos < size) {
        const std::size_t got = from.read_at(pos, buffer.data(), buffer.size());
        if (got == 0) {
            break;
        }
        to.write_at(pos, buffer.data(), got);
        pos += got;
    }
}

std::string failure_text(const char* verb, const std::filesystem::path& path,
                         const std::string& reason) {
    return std::string("cannot ") + verb + " \"" + path.u8string() + "\": " + reason;
}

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
