#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "tarvolo/map/malformed_data.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo {

// The operation that ended.
enum class operation { export_map, import_map, preview };

// How it ended. Every operation returns one; each front-end turns it into
// what its user sees (see message_for).
enum class result {
    map_created,
    map_imported,
    preview_complete,
    no_executable_selected,
    cancelled,                // the user cancelled the map chooser
    import_declined,          // the user chose not to import a map that holds surprises
    map_creation_failed,      // export: the executable or the map failed
    map_reading_failed,       // import: the backup or the map failed
    executable_write_failed,  // import: the executable could not be opened or written
    executable_unreadable,    // preview: the executable could not be read
    table_missing,            // the executable ends before its chant table
    backup_is_executable,     // import: the backup's name leads to the executable itself
    import_stopped,           // a map row that cannot be used
};

// Where a map row stopped the import, and what it left.
struct import_stop {
    malformed_data row;
    char separator;
    std::size_t rows_applied;
    std::size_t rows_left;
};

struct outcome {
    operation done;
    result what;
    // The executable it worked on.
    std::filesystem::path executable = {};
    // For an input/output failure: the step, the file and the cause.
    std::optional<system::io_failure> failure = {};
    std::optional<import_stop> stop = {};
    // What it wrote for the user to find, a full path: the map of an export,
    // the backup of an import (however the import ended after it).
    std::filesystem::path written = {};
    // How many entries of the table an import changed.
    std::size_t entries_changed = 0;

    bool succeeded() const {
        return what == result::map_created || what == result::map_imported ||
               what == result::preview_complete;
    }
};

}  // namespace tarvolo
