/*
 * Gathers text in pending_ until a flush or the destructor hands it to write_to_standard; the
 * first failure stops all later output.
 */
#include "tarvolo/system/standard_stream.hpp"

#include "platform.hpp"

namespace tarvolo::system {

standard_stream::standard_stream(channel which) : which_(which) {}

standard_stream::~standard_stream() {
    // A failure here can no longer be asked for, so flush before destruction to learn of it.
    write_pending();
}

standard_stream::int_type standard_stream::overflow(int_type c) {
    if (failure_) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        pending_ += traits_type::to_char_type(c);
    }
    // Even a call with eof must return something else to mean success.
    return traits_type::not_eof(c);
}

std::streamsize standard_stream::xsputn(const char* text, std::streamsize count) {
    if (failure_) {
        return 0;
    }
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
}

int standard_stream::sync() {
    return write_pending() ? 0 : -1;
}

bool standard_stream::write_pending() {
    if (!failure_ && !pending_.empty()) {
        failure_ = write_to_standard(which_ == channel::error, pending_);
        // Cleared after a failure too: the text is never sent twice.
        pending_.clear();
    }
    return !failure_;
}

}  // namespace tarvolo::system
