#include "tarvolo/app/identity_memory.hpp"

#include <array>
#include <cstring>
#include <optional>

#include "tarvolo/app/byte_order.hpp"
#include "tarvolo/system/content_hash.hpp"
#include "tarvolo/system/folders.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::app {

namespace {

// One record per slot, the slot chosen by the state: a state's record is
// found with one read, and a new one takes the place of whatever shared its
// slot. A record: the state (volume, index, size, modified, changed), the
// hash outside the table, and a check of both, numbers little-endian. A
// record cut short or mixed by two writers fails its check, and is none.
constexpr std::size_t slots = 512;
constexpr std::size_t key_size = 40;
constexpr std::size_t record_size = 64;
using record = std::array<std::uint8_t, record_size>;

void put(std::uint8_t* at, std::uint64_t value) {
    put_number_at(at, value, 8);
}

std::uint64_t number_at(const std::uint8_t* at) {
    return app::number_at(at, 8);
}

record key_of(const system::file::state& state) {
    record made{};
    put(made.data(), state.volume);
    put(made.data() + 8, state.index);
    put(made.data() + 16, state.size);
    put(made.data() + 24, static_cast<std::uint64_t>(state.modified));
    put(made.data() + 32, static_cast<std::uint64_t>(state.changed));
    return made;
}

std::uint64_t slot_of(const record& key) {
    return system::hash_of(key.data(), key_size).value[0] % slots;
}

std::uint64_t check_of(const record& filled) {
    return system::hash_of(filled.data(), record_size - 8).value[1];
}

record record_of(const system::file::state& state, const table::game_identity& identity) {
    record made = key_of(state);
    put(made.data() + key_size, identity.outside_table.value[0]);
    put(made.data() + key_size + 8, identity.outside_table.value[1]);
    put(made.data() + record_size - 8, check_of(made));
    return made;
}

std::optional<table::game_identity> remembered(const system::file::state& state,
                                               const std::filesystem::path& folder) {
    const record key = key_of(state);
    record found{};
    const system::file memory =
        system::file::open_existing(identity_memory_in(folder), system::file::access::read);
    if (memory.read_at(slot_of(key) * record_size, found.data(), record_size) != record_size ||
        std::memcmp(found.data(), key.data(), key_size) != 0 ||
        number_at(found.data() + record_size - 8) != check_of(found)) {
        return std::nullopt;
    }
    table::game_identity identity;
    identity.size = state.size;
    identity.outside_table.value[0] = number_at(found.data() + key_size);
    identity.outside_table.value[1] = number_at(found.data() + key_size + 8);
    return identity;
}

system::file opened_memory(const std::filesystem::path& folder) {
    const std::filesystem::path memory = identity_memory_in(folder);
    try {
        return system::file::open_existing(memory, system::file::access::read_write);
    } catch (const system::io_failure& failed) {
        if (failed.cause() != system::failure_cause::not_found) {
            throw;
        }
    }
    system::make_folders(folder);
    try {
        return system::file::create_new(memory);
    } catch (const system::io_failure& failed) {
        if (failed.cause() != system::failure_cause::already_exists) {
            throw;
        }
    }
    return system::file::open_existing(memory, system::file::access::read_write);
}

void remember(const system::file::state& state, const table::game_identity& identity,
              const std::filesystem::path& folder) {
    const record made = record_of(state, identity);
    system::file memory = opened_memory(folder);
    memory.write_at(slot_of(made) * record_size, made.data(), record_size);
    memory.close();
}

}  // namespace

std::filesystem::path identity_memory_in(const std::filesystem::path& folder) {
    return folder / "identities.cache";
}

table::game_identity known_identity(const system::file& game, const std::filesystem::path& folder) {
    std::optional<system::file::state> state;
    try {
        state = game.current_state();
        if (state) {
            if (const auto identity = remembered(*state, folder)) {
                return *identity;
            }
        }
    } catch (const system::io_failure&) {
        // No memory, or none to be read: the game is read.
    }
    const table::game_identity identity = table::identity_of(game);
    // A state the system stamped only just now may be stamped alike by a
    // write to come in the same tick of its clock: it is not remembered.
    const std::int64_t settled = 2 * system::file::state_time_per_second();
    try {
        if (state && state->size == identity.size &&
            system::file::state_time_now() - state->changed > settled) {
            remember(*state, identity, folder);
        }
    } catch (const system::io_failure&) {
        // Not remembered: the next run reads the game again.
    }
    return identity;
}

void remember_identity(system::file& game, const table::game_identity& identity,
                       const std::filesystem::path& folder) {
    try {
        game.mark_written();
        if (const std::optional<system::file::state> state = game.current_state()) {
            if (state->size == identity.size) {
                remember(*state, identity, folder);
            }
        }
    } catch (const system::io_failure&) {
        // Not remembered: the next run reads the game again.
    }
}

}  // namespace tarvolo::app
