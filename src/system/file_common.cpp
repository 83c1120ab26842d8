/*
 * Builds the message and the parts of an io_failure, and holds the buffered copy and the moves of
 * an open file. A failure keeps its step, path, cause and system message apart from the finished
 * sentence, so a caller can rethrow it under another path, as the durable replace does for its
 * temporary file.
 */
#include <vector>

#include "buffered_copy.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::system {

namespace {

const char* verb_of(file_step step) {
    switch (step) {
        case file_step::open:
            return "open";
        case file_step::examine:
            return "examine";
        case file_step::read:
            return "read";
        case file_step::write:
            return "write";
        case file_step::flush:
            return "flush";
        case file_step::close:
            return "close";
        case file_step::replace:
            return "replace";
        case file_step::remove:
            return "remove";
        case file_step::make_folder:
            return "make the folder";
    }
    // Reached only by a value outside the cases above; the message still reads as a sentence.
    return "use";
}

}  // namespace

// The base is built before the members, so the sentence copies the path and the system message
// before they are moved from. A failed open reads: cannot open "a.csv": and then the system's
// message.
io_failure::io_failure(file_step step, std::filesystem::path path, failure_cause cause,
                       std::string system_message)
    : std::runtime_error(std::string("cannot ") + verb_of(step) + " \"" + path.u8string() +
                         "\": " + system_message),
      step_(step),
      path_(std::move(path)),
      cause_(cause),
      system_message_(std::move(system_message)) {}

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

file::file(opened handle, std::filesystem::path path)
    : handle_(handle.handle), path_(std::move(path)), size_when_opened_(handle.size) {}

file::file(file&& other) noexcept
    : handle_(other.handle_),
      path_(std::move(other.path_)),
      size_when_opened_(other.size_when_opened_) {
    // The destructor of `other` must find no handle to close.
    other.handle_ = -1;
}

file& file::operator=(file&& other) noexcept {
    if (this != &other) {
        std::swap(handle_, other.handle_);
        // Swapping leaves the old handle with `other` to close.
        std::swap(path_, other.path_);
        std::swap(size_when_opened_, other.size_when_opened_);
    }
    return *this;
}

}  // namespace tarvolo::system
