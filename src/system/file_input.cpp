/*
 * Feeds a stream from a file by positioned reads, with next_ as the offset of the next refill.
 */
#include "tarvolo/system/file_input.hpp"

namespace tarvolo::system {

file_input::int_type file_input::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    const std::size_t got = source_.read_at(next_, buffer_.data(), buffer_.size());
    next_ += got;
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    // At the end the buffer is left empty.
    return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

}  // namespace tarvolo::system
