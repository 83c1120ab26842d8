/*
 * Carries the parts of the file layer that both systems share: moving file objects, building and
 * throwing failures, the waiting notice and a buffered copy. An error number passes through the
 * platform's cause_of into the io_failure that fail throws. open_exclusive calls notice_waiting
 * when it must wait, and copy_contents leaves to copy_through_buffer whatever it has not copied
 * itself.
 */
#include "tarvolo/system/file.hpp"

#include <functional>
#include <memory>
#include <utility>

#include "platform.hpp"

namespace tarvolo::system {

namespace {

std::function<void(const std::filesystem::path&)>& waiting_notice() {
    static std::function<void(const std::filesystem::path&)> notice;
    return notice;
}

}  // namespace

void set_waiting_notice(std::function<void(const std::filesystem::path&)> notice) {
    waiting_notice() = std::move(notice);
}

void notice_waiting(const std::filesystem::path& path) {
    if (waiting_notice()) {
        waiting_notice()(path);
    }
}

file::file(opened handle, std::filesystem::path path)
    : handle_(handle.handle), path_(std::move(path)), size_when_opened_(handle.size) {}

file::file(file&& other) noexcept
    : handle_(other.handle_),
      path_(std::move(other.path_)),
      size_when_opened_(other.size_when_opened_),
      unheld_(other.unheld_) {
    // -1 marks an object without a handle, so the destructor of the moved-from one closes nothing.
    other.handle_ = -1;
}

// The swap hands the old handle to `other`, whose destructor closes it later.
file& file::operator=(file&& other) noexcept {
    if (this != &other) {
        std::swap(handle_, other.handle_);
        std::swap(path_, other.path_);
        std::swap(size_when_opened_, other.size_when_opened_);
        std::swap(unheld_, other.unheld_);
    }
    return *this;
}

io_failure system_failure(file_step step, const std::filesystem::path& path, int error) {
    return io_failure(step, path, cause_of(error, path), error);
}

void fail(file_step step, const std::filesystem::path& path, int error) {
    throw system_failure(step, path, error);
}

void copy_through_buffer(const file& from, file& to, std::uint64_t pos, std::uint64_t size) {
    constexpr std::size_t buffer_size = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[buffer_size]);
    while (pos < size) {
        const std::size_t got = from.read_at(pos, buffer.get(), buffer_size);
        // The source may have shrunk since `size` was taken; without this the loop would never
        // end.
        if (got == 0) {
            break;
        }
        to.write_at(pos, buffer.get(), got);
        pos += got;
    }
}

}  // namespace tarvolo::system
