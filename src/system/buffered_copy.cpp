/*
 * Copies a range of one file to the same offsets of another, at most 1 MiB at a time.
 */
#include "buffered_copy.hpp"

#include <vector>

#include "tarvolo/system/file.hpp"

namespace tarvolo::system {

void copy_through_buffer(const file& from, file& to, std::uint64_t pos, std::uint64_t size) {
    std::vector<char> buffer(1 << 20);
    while (pos < size) {
        const std::size_t got = from.read_at(pos, buffer.data(), buffer.size());
        // The source ended before `size`; what was copied stays.
        if (got == 0) {
            break;
        }
        to.write_at(pos, buffer.data(), got);
        pos += got;
    }
}

}  // namespace tarvolo::system
