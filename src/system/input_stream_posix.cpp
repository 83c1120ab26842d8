/*
 * Reads a descriptor straight through the system, with no buffer between; a file opened by name is
 * closed by the destructor, standard input is left open.
 */
#include "tarvolo/system/input_stream.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform.hpp"
#include "posix_open.hpp"

namespace tarvolo::system {

// Waits for a FIFO's writer, as reading standard input waits for input.
input_stream input_stream::open(const std::filesystem::path& path) {
    struct stat info {};
    const int fd = open_examined(path, O_RDONLY, 0, info);
    // The descriptor is closed first, since fail() does not return and no stream owns it yet.
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        fail(file_step::open, path, EISDIR);
    }
    return input_stream(fd, path, true);
}

input_stream input_stream::standard_input() {
    return input_stream(STDIN_FILENO, {}, false);
}

input_stream::~input_stream() {
    if (owned_) {
        ::close(static_cast<int>(handle_));
    }
}

std::size_t input_stream::read(void* into, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), into, count);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        // A signal that arrives before any byte is no failure: the read is tried again.
        if (errno != EINTR) {
            fail(file_step::read, path_, errno);
        }
    }
}

}  // namespace tarvolo::system
