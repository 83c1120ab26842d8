#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tarvolo/system/file.hpp"

namespace tarvolo::system {

// A 128-bit hash of a file's bytes (XXH3-128): equal for equal bytes, and
// different, but for a chance no one meets, for any other bytes.
struct content_hash {
    std::array<std::uint64_t, 2> value{};

    // 32 hexadecimal digits, high half first.
    std::string text() const;
    bool operator==(const content_hash& other) const { return value == other.value; }
    bool operator!=(const content_hash& other) const { return !(*this == other); }
};

// The hash of every byte of `of` but the `count` bytes from `skip`, read
// through a buffer of bounded size, whatever the file's size. Throws
// io_failure.
content_hash hash_outside(const file& of, std::uint64_t skip, std::uint64_t count);

// The hash of bytes in memory.
content_hash hash_of(const void* bytes, std::size_t count);

}  // namespace tarvolo::system
