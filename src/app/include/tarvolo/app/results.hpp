#pragma once

// How each operation ended: a result of its own for the export, the
// import's check, the import and the restore, each holding only what that
// operation can end with. messages.hpp tells each; no front-end looks
// inside one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tarvolo/map/map_reading.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

// The part a file plays in an operation.
enum class file_role { executable, map, backup, folder, output, other };

// A step on a file that the system refused or failed, with the part the file
// plays in the operation.
class file_failure : public system::io_failure {
  public:
    file_failure(const system::io_failure& failed, file_role role)
        : system::io_failure(failed), role_(role) {}

    // The failure of an operation's step, its file named by its full path
    // as the user finds it (standard input, which has none, by no path).
    static file_failure of(const system::io_failure& failed, file_role role);

    file_role role() const { return role_; }

  private:
    file_role role_;
};

// Runs a step on a file of `role`: a failure of the system there is thrown
// as that file's failure. A step of another file inside it, which named its
// own role, keeps it.
template <class Step>
auto in_role(file_role role, Step&& step) -> decltype(step()) {
    try {
        return step();
    } catch (const file_failure&) {
        throw;
    } catch (const system::io_failure& failed) {
        throw file_failure::of(failed, role);
    }
}

// An entry that an import changes: its team, as it was, as it becomes.
struct entry_change {
    table::team_id team;
    table::chant_entry before;
    table::chant_entry after;
};

// Where a map row stopped the import, and what it left.
using import_stop = map::row_stop;

struct export_result {
    enum class ended {
        created,
        nothing_selected,
        map_kept,         // the player kept a map that holds edits
        failed,           // the executable or the map
        map_is_the_game,  // the map's name leads to the executable
    };
    ended how = ended::created;
    std::filesystem::path executable = {};
    // The map written (or that would be the executable), by its full path.
    std::filesystem::path map = {};
    std::optional<file_failure> failure = {};
    // A table that does not look like the game's, or a file too short to
    // hold one (its map shows zeros).
    std::optional<table::unlikely_table> unlikely = {};
    bool table_missing = false;
};

// The import's check: the map read whole against the executable's table,
// nothing written; what diff shows.
struct check_result {
    enum class ended {
        complete,
        stopped,  // a row that cannot be used: the plan ends there
        map_unreadable,
        executable_unreadable,
        table_missing,  // changes for a file too short to hold the table
    };
    ended how = ended::complete;
    std::filesystem::path executable = {};
    std::optional<file_failure> failure = {};
    std::optional<import_stop> stop = {};
};

struct import_result {
    enum class ended {
        imported,
        nothing_selected,
        cancelled,  // the map chooser was cancelled
        declined,   // the player chose not to import a map that holds surprises
        stopped,    // a map row that cannot be used; the rows before it are written
        map_unreadable,
        copy_failed,    // a copy of the game could not be made; nothing written
        write_failed,   // the executable could not be read or written
        table_missing,  // the executable ends before its chant table
        not_the_game,   // the file named as the game is one of the tool's copies
    };
    ended how = ended::imported;
    std::filesystem::path executable = {};
    std::optional<file_failure> failure = {};
    // Where the import stopped: only an import that ended `stopped` has one.
    std::optional<import_stop> stop = {};
    // The entries written, in Team ID order.
    std::vector<entry_change> changes = {};
    // The game that the file named as the game is a copy of (empty where
    // its record does not say): only an import that ended `not_the_game`.
    std::filesystem::path copy_of = {};
    // The backup this import made, by its full path.
    std::filesystem::path backup = {};
    // The journal that keeps the table this import replaced, and whether
    // that table is the first it keeps: the untouched game's.
    std::filesystem::path journal = {};
    bool untouched_kept = false;
    // The game had changed outside its table (an update) since the tool last
    // wrote it, then: the untouched game kept now is this build's.
    std::optional<std::int64_t> updated_since = {};
    // A backup was asked for, and not made: nothing changed.
    bool backup_skipped = false;
    // The game was written without being held against another writer: its
    // file system has no locks.
    bool unlocked = false;
};

// A copy whose size is not the game's.
struct size_mismatch {
    std::uint64_t copy;
    std::uint64_t game;
};

struct restore_result {
    enum class ended {
        restored,
        nothing_selected,
        no_copies,         // the tool kept no copy of the game
        no_kept_tables,    // nor the table asked for, in the game's journal
        cancelled,         // the menu closed, or No
        refused,           // another game's copy, or one of another size
        failed,            // the copy or the game
        copy_is_the_game,  // the copy's name leads to the game itself
    };
    ended how = ended::restored;
    // The game put back, and the copy put back, by their full paths.
    std::filesystem::path game = {};
    std::filesystem::path copy = {};
    std::optional<file_failure> failure = {};
    std::optional<size_mismatch> sizes = {};
    // The game that a refused copy's record names.
    std::filesystem::path other_game = {};
    // Where the file named as the game is one of the tool's copies: the
    // game it is a copy of (empty where its record does not say). Refused.
    std::optional<std::filesystem::path> game_is_a_copy_of = {};
    // The copy's bytes outside the chant table are not the game's: another
    // build of it, or a copy edited by hand. Refused.
    bool other_build = false;
    // The copy says of no game: an earlier version made it.
    bool unrecorded_copy = false;
    // As an import's: where the table it replaced is kept, and whether
    // that was the untouched game's.
    std::filesystem::path journal = {};
    bool untouched_kept = false;
    // As an import's: nothing was kept of this build, but the tool wrote the
    // game, then, as another build (an update since).
    std::optional<std::int64_t> updated_since = {};
    // As an import's: the game was not held while it was put back.
    bool unlocked = false;
    // A table kept in the game's journal that was put back, in place of a
    // copy: the untouched game's, or the one before a write; when it was
    // kept, and the map (or state) whose write replaced it.
    struct kept_state {
        bool original = false;
        std::int64_t when = 0;
        std::string source;
    };
    std::optional<kept_state> state = {};
};

}  // namespace tarvolo::app
