#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "tarvolo/map/malformed_data.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo {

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
    cancelled,                // the user cancelled the map chooser
    import_declined,          // the user chose not to import a map that holds surprises
    export_declined,          // the user chose to keep an edited map rather than replace it
    restore_declined,         // the backup's size is not the executable's
    map_creation_failed,      // export: the executable or the map failed
    map_reading_failed,       // import: the map failed
    backup_failed,            // import: the backup could not be made
    executable_write_failed,  // import: the executable could not be opened or written
    executable_unreadable,    // preview: the executable could not be read
    restore_failed,           // restore: the backup or the executable failed
    table_missing,            // the executable ends before its chant table
    backup_is_executable,     // the backup's name leads to the executable itself
    import_stopped,           // a map row that cannot be used
};

// Where a map row stopped the import, and what it left.
struct import_stop {
    malformed_data row;
    char separator;
    std::size_t rows_applied;
    std::size_t rows_left;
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
    // For an input/output failure: the step, the file and the cause.
    std::optional<system::io_failure> failure = {};
    std::optional<import_stop> stop = {};
    // The map an export wrote, a full path.
    std::filesystem::path written = {};
    // The backup an import made (however it ended after it), or the one a
    // restore put back; a full path.
    std::filesystem::path backup = {};
    // The untouched game's copy that this import kept, a full path.
    std::filesystem::path original = {};
    // How many entries of the table an import changed.
    std::size_t entries_changed = 0;
    // An export of a table that does not look like the game's.
    std::optional<unlikely_table> unlikely = {};
    std::optional<size_mismatch> sizes = {};

    bool succeeded() const {
        return what == result::map_created || what == result::map_imported ||
               what == result::preview_complete || what == result::executable_restored;
    }
};

}  // namespace tarvolo
