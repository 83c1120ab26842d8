#pragma once

// The way back: a copy of the game put back over it.
#include <filesystem>
#include <string>
#include <vector>

#include "tarvolo/app/game_copies.hpp"
#include "tarvolo/app/results.hpp"
#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo::app {

// The copy a restore puts back where none is named: the game's newest last
// backup in either place; else the `<stem>.bak` an earlier version made in
// the working folder, which says of no game.
std::filesystem::path default_copy(const std::filesystem::path& exe, const copy_places& places);

// Puts `copy` (default_copy where empty) back over the game at `exe`,
// durably: the game is at every moment the old file whole or the copy whole,
// written where a link to it points, and keeps its permissions, owner and
// group (its attributes on Windows), taking the copy's modification time.
// Another import or restore of the game is waited for. Refused, unless
// `force`: a copy whose record names another game, and one of another size
// than the game. Where the tool never kept the game's untouched copy, it
// keeps it first.
restore_result restore_executable(const std::filesystem::path& exe,
                                  const std::filesystem::path& copy, bool force,
                                  const copy_places& places = copy_places::for_this_run());

// What a player is offered of a copy: which it is and when it was made.
std::string copy_description(const game_copy& copy);

// The restore as the player starts it from a window: with no executable
// selected it asks for one; otherwise it offers the game's copies, asks
// (No the default) before it puts the chosen one back, and tells the
// outcome.
restore_result restore_game(const std::filesystem::path& filename, user_dialogs& dialogs,
                            const copy_places& places = copy_places::for_this_run());

}  // namespace tarvolo::app
