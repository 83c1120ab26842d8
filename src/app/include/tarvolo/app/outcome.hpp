#pragma once

#include <optional>
#include <string>

#include "tarvolo/system/io_failure.hpp"

namespace tarvolo {

// How an operation ended. Every operation returns one; each front-end turns
// it into what its user sees (see message_for).
enum class result {
    map_created,
    map_imported,
    preview_complete,
    no_executable_selected,
    map_creation_failed,      // export: the executable or the map failed
    map_reading_failed,       // import: the backup or the map failed
    executable_write_failed,  // import: the executable could not be opened or written
    executable_too_short,     // import: the executable ends before its table
    executable_unreadable,    // preview: the executable could not be read
    table_missing,            // preview: the executable ends before its table
    malformed_map,            // a map row that cannot be used
};

struct outcome {
    result what;
    // The diagnostic of a malformed map; the executable's file name where
    // the preview names it.
    std::string detail = {};
    // For an input/output failure: the step, the file and the cause.
    std::optional<system::io_failure> failure = {};

    bool succeeded() const {
        return what == result::map_created || what == result::map_imported ||
               what == result::preview_complete;
    }
};

}  // namespace tarvolo
