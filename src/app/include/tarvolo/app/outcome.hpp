#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "tarvolo/map/map_reading.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

// The operation that ended.
enum class operation { export_map, import_map, preview, restore };

// How it ended. Every operation returns one; each front-end turns it into
// what its user sees (see message_for).
enum class result {
    map_created,
    map_imported,
    preview_complete,
    executable_restored,
    no_executable_selected,
    no_copies,                // restore: the tool kept no copy of the game
    cancelled,                // the user cancelled a chooser, a menu or a restore
    import_declined,          // the user chose not to import a map that holds surprises
    export_declined,          // the user chose to keep an edited map rather than replace it
    restore_declined,         // the backup's size is not the executable's
    map_creation_failed,      // export: the executable or the map failed
    map_reading_failed,       // import or preview: the map failed
    backup_failed,            // import: the backup could not be made
    executable_write_failed,  // import: the executable could not be read or written
    executable_unreadable,    // preview: the executable could not be read
    restore_failed,           // restore: the backup or the executable failed
    table_missing,            // the executable ends before its chant table
    is_the_executable,        // the backup or the export's map would be the executable
    import_stopped,           // a map row that cannot be used
};

// The part a file plays in an operation; `other` where none is known.
enum class file_role { executable, map, backup, folder, output, other };

// A step on a file that the system refused or failed, with the part the file
// plays in the operation.
class file_failure : public system::io_failure {
  public:
    file_failure(const system::io_failure& failed, file_role role);

    file_role role() const { return role_; }

  private:
    file_role role_;
};

// Where a map row stopped the import, and what it left.
using import_stop = map::row_stop;

// An entry that an import changes: its team, as it was, as it becomes.
struct entry_change {
    table::team_id team;
    table::chant_entry before;
    table::chant_entry after;
};

// A backup whose size is not the executable's, for a restore.
struct size_mismatch {
    std::uint64_t backup;
    std::uint64_t executable;
};

struct outcome {
    operation done;
    result what;
    // The executable it worked on.
    std::filesystem::path executable = {};
    // For an input/output failure: the step, the file, its part and the
    // cause.
    std::optional<file_failure> failure = {};
    std::optional<import_stop> stop = {};
    // The map an export wrote, or the executable a restore put back; a full
    // path.
    std::filesystem::path written = {};
    // The backup an import made (however it ended after it), or the one a
    // restore put back; a full path.
    std::filesystem::path backup = {};
    // The untouched game's copy that this import or restore kept, a full
    // path.
    std::filesystem::path original = {};
    // An import asked for a backup that it did not make: nothing changed.
    bool backup_skipped = false;
    // A restore's copy: the game its record names, where that is another
    // one; or a copy that says of no game.
    std::filesystem::path other_game = {};
    bool unrecorded_copy = false;
    // How many entries of the table an import changed, and which, in Team ID
    // order.
    std::size_t entries_changed = 0;
    std::vector<entry_change> changes = {};
    // An export of a table that does not look like the game's, or of a file
    // too short to hold one (its map shows zeros).
    std::optional<table::unlikely_table> unlikely = {};
    bool table_missing = false;
    std::optional<size_mismatch> sizes = {};

    bool succeeded() const {
        return what == result::map_created || what == result::map_imported ||
               what == result::preview_complete || what == result::executable_restored;
    }

    // The operation ended by the failure of a step on the file in `role`:
    // the result that says so, for this operation, and the failure, its file
    // by its full path as the user finds it.
    outcome& fail(file_role role, const system::io_failure& failed);
};

}  // namespace tarvolo::app
