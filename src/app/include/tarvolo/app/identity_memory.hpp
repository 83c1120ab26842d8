#pragma once

// What each game file, as it stands now, is known by: remembered in the
// tool's data folder by the file's state (see system::file::state), so that
// a game the tool has seen is not read whole again until it changes.
#include <filesystem>

#include "tarvolo/system/file.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

// The memory's file in `folder` (the journals' folder).
std::filesystem::path identity_memory_in(const std::filesystem::path& folder);

// The identity of the game open in `game`: as remembered in `folder` for its
// present state, else read from every byte of it, and remembered. The
// memory is only a shortcut: where it cannot be read or written, the game
// is read.
table::game_identity known_identity(const system::file& game, const std::filesystem::path& folder);

// After the tool has written the table of the game open in `game`, which
// leaves its identity as it was: the game marked as written (see
// system::file::mark_written), and that state remembered as `identity`.
void remember_identity(system::file& game, const table::game_identity& identity,
                       const std::filesystem::path& folder);

}  // namespace tarvolo::app
