/*
 * Computes 128-bit XXH3 hashes, either of a file with one range left out, read block by block, or
 * of bytes in memory in one call. Both ways store the high half first, the order in which the hash
 * is written out as text.
 */
#include "tarvolo/system/content_hash.hpp"

#include <algorithm>
#include <memory>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace tarvolo::system {

namespace {

using hash_state = std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)>;

// Feeds the bytes from `pos` to `end` (or to the file's end) into `state`.
void feed(const file& of, std::uint64_t pos, std::uint64_t end, XXH3_state_t& state, char* buffer,
          std::size_t buffer_size) {
    while (pos < end) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(end - pos, buffer_size));
        const std::size_t got = of.read_at(pos, buffer, wanted);
        // A read may give fewer bytes than wanted, so pos moves by what came; zero bytes mean the
        // end of the file.
        if (got == 0) {
            return;
        }
        XXH3_128bits_update(&state, buffer, got);
        pos += got;
    }
}

}  // namespace

std::string content_hash::text() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint64_t half : value) {
        // Goes from the top four bits down and keeps leading zeros, so each half gives sixteen
        // digits: 0x1f becomes fourteen zeros and "1f".
        for (int shift = 60; shift >= 0; shift -= 4) {
            text += digits[(half >> shift) & 0xF];
        }
    }
    return text;
}

content_hash hash_outside(const file& of, std::uint64_t skip, std::uint64_t count) {
    constexpr std::size_t buffer_size = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[buffer_size]);
    const hash_state state(XXH3_createState(), &XXH3_freeState);
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK) {
        throw std::bad_alloc();
    }
    constexpr std::uint64_t to_the_end = ~std::uint64_t{0};
    // Both parts feed one state, so the gap leaves no trace: 100 bytes with skip 10 and count 20
    // hash like the 80 remaining bytes joined together.
    feed(of, 0, skip, *state, buffer.get(), buffer_size);
    feed(of, skip + count, to_the_end, *state, buffer.get(), buffer_size);
    const XXH128_hash_t hash = XXH3_128bits_digest(state.get());
    return {{hash.high64, hash.low64}};
}

content_hash hash_of(const void* bytes, std::size_t count) {
    const XXH128_hash_t hash = XXH3_128bits(bytes, count);
    return {{hash.high64, hash.low64}};
}

}  // namespace tarvolo::system
