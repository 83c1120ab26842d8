#pragma once

// The way back: a copy of the game put back over it.
#include <filesystem>
#include <string>
#include <vector>

#include "tarvolo/app/game_copies.hpp"
#include "tarvolo/app/results.hpp"
#include "tarvolo/app/table_journal.hpp"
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
// than the game. The table it replaces is kept in the game's journal first.
restore_result restore_executable(const std::filesystem::path& exe,
                                  const std::filesystem::path& copy, bool force,
                                  const copy_places& places = copy_places::for_this_run());

// The tables kept in a game's journal that a restore can put back: the
// game before the tool first wrote to any copy of it, and the game before
// the last write to this very file (the last write to any copy of it, where
// none was to this one).
enum class kept_table { original, before_last_write };

// Puts that table back in the game at `exe`, held as an import holds it,
// after keeping the table it replaces in the journal, so that it can be
// undone: the game is then byte for byte as it was. A game whose journal
// holds no such table ends `no_kept_tables`.
restore_result restore_kept_table(const std::filesystem::path& exe, kept_table which,
                                  const copy_places& places = copy_places::for_this_run());

// What a player is offered of a copy: which it is and when it was made.
std::string copy_description(const game_copy& copy);

// A state the way back offers for a game: a table kept in the game's
// journal (`entry`, its place among the journal's entries, oldest first,
// the first being the untouched game's), or a whole copy.
struct offered_state {
    std::optional<std::size_t> entry;
    journal_entry kept;
    game_copy copy{};
};

// What the way back offers for the game at `exe`: the tables kept before
// each write to this very file, newest first, then the untouched game's,
// then the game's copies (see copies_of). Throws file_failure.
std::vector<offered_state> states_of(const std::filesystem::path& exe, const copy_places& places);

// What a player is offered of a state: which it is and when.
std::string state_description(const offered_state& state);

// Puts the state back over the game at `exe`: a kept table as
// restore_kept_table does, where it is still in the game's journal
// (no_kept_tables otherwise), a copy as restore_executable does.
restore_result restore_state(const std::filesystem::path& exe, const offered_state& state,
                             const copy_places& places = copy_places::for_this_run());

// The restore as the player starts it from a window: with no executable
// selected it asks for one; otherwise it offers the game's states (see
// states_of), asks (No the default) before it puts the chosen one back, and
// tells the outcome.
restore_result restore_game(const std::filesystem::path& filename, user_dialogs& dialogs,
                            const copy_places& places = copy_places::for_this_run());

}  // namespace tarvolo::app
