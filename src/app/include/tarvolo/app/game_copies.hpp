#pragma once

// The whole copies of a game: the last backup an import made, and the
// untouched copies an earlier version kept in the player's documents (the
// tool now keeps the untouched game in its journal). Each copy belongs to
// one game, the file itself by its full path, and a record beside it says
// which.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tarvolo/system/file.hpp"

namespace tarvolo::app {

enum class copy_kind {
    last_backup,  // the game as the last import with the backup ticked found it
    untouched,    // the game before an earlier version first wrote to it
};

// What a copy's record says: the game it was made from, by its full path
// with links resolved, the size the copy has, and when it was made.
struct copy_record {
    std::filesystem::path game;
    copy_kind kind = copy_kind::last_backup;
    std::uint64_t size = 0;
    std::int64_t made = 0;  // seconds since 1970-01-01, UTC
};

// A copy found on the disk, by its full path; without a record where an
// earlier version of the tool made it.
struct game_copy {
    std::filesystem::path file;
    copy_kind kind;
    std::optional<copy_record> record;
};

// Where copies are: each last backup in the folder the tool works in (the
// game's `<stem>.bak`, as the import has always made it), the untouched
// copies an earlier version made in one folder of the player's, and the
// journals.
struct copy_places {
    std::filesystem::path last_backups;
    std::filesystem::path untouched;
    // Where each table the tool replaces is kept (see table_journal.hpp).
    std::filesystem::path journals;

    // The working folder, Documents/Tarvolo Chants Tool (the working folder
    // where the player has no documents folder), and the journals' folder
    // in the local data folder (the documents one where there is none);
    // full paths.
    static copy_places for_this_run();
};

// The game a copy belongs to: the file itself, whatever name or link leads
// to it.
std::filesystem::path game_file_of(const std::filesystem::path& exe);

// Whether the file at `file` is one of the tool's copies rather than a game:
// one with a record of ours beside it (the game it names returned), or a
// `.bak` in the player's folder (`places.untouched`; an empty path
// returned, the game unknown). None for any other file. Throws
// system::io_failure where a record is there and cannot be read.
std::optional<std::filesystem::path> copy_of_which_game(const std::filesystem::path& file,
                                                        const copy_places& places);

// The record beside a copy: the copy's name + ".txt", which a player can
// open too.
std::filesystem::path record_file(const std::filesystem::path& copy);
// The record of a copy; none where there is none, or none that parses as
// one. A record that cannot be read throws system::io_failure: it may be
// the game's own.
std::optional<copy_record> read_record(const std::filesystem::path& copy);

// The copies of the game at `exe` in both places: its last backups, newest
// first, then its untouched copy; then the copies an earlier version left
// under the game's usual names (`<stem>.bak`, `<stem> original.bak`),
// which say of no game.
std::vector<game_copy> copies_of(const std::filesystem::path& exe, const copy_places& places);

// Before the game open in `game` is written: its last backup, replacing the
// one before, the game byte for byte with its permissions and times (its
// attributes on Windows), on the disk with its record before this returns;
// its full path. The backup takes the game's usual name where that is free
// or already the game's own; a name another game, an earlier version or
// anything else holds is left alone, for the game's folder in the name, or
// a number. On failure nothing else is written, and system::io_failure is
// thrown.
std::filesystem::path keep_backup(const system::file& game, const copy_places& places);

}  // namespace tarvolo::app
