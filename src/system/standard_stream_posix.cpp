// Standard output and error on POSIX systems: the UTF-8 bytes as they are.
#include <unistd.h>

#include <cerrno>

#include "platform.hpp"

namespace tarvolo::system {

std::optional<io_failure> write_to_standard(bool error, const std::string& text) {
    const int fd = error ? STDERR_FILENO : STDOUT_FILENO;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            const int failed = put < 0 ? errno : ENOSPC;
            // A standard stream has no path: the reader names it by its part.
            return io_failure(file_step::write, {}, cause_of(failed, {}), failed);
        }
        done += static_cast<std::size_t>(put);
    }
    return std::nullopt;
}

}  // namespace tarvolo::system
