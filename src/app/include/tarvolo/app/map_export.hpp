#pragma once

// The export: the executable's chant table written as a chants map.
#include <filesystem>
#include <functional>
#include <string>

#include "tarvolo/app/import_plan.hpp"
#include "tarvolo/app/results.hpp"
#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo::app {

// A map already in the export's place that replacing it would lose: its
// entries that the executable's table does not hold, or rows that cannot be
// matched to Team IDs (whose other columns a refresh could not keep).
struct map_edits {
    std::filesystem::path map;  // its full path
    // The lines whose entries differ from the table, and a row that would
    // stop an import of it.
    line_list lines;
    bool unmatched = false;
};

// Asked before such a map is replaced: true replaces it.
using replace_consent = std::function<bool(const map_edits& edits)>;

// Writes the executable's chant table as a chants map in the working
// directory. A map there whose rows each name a team keeps every column
// but the three it refreshes (a column of team names, notes); one that
// holds edits (read as the import reads it), or whose rows cannot be
// matched to Team IDs, is written only when `replace` agrees; one that
// holds the table's own entries, or none, without asking.
export_result export_map(const std::filesystem::path& exe, const replace_consent& replace);
// The same, the map written at `map` instead.
export_result export_map(const std::filesystem::path& exe, const std::filesystem::path& map,
                         const replace_consent& replace);
// The executable's chant table as a chants map's text, into `contents`, for
// a destination of the caller's (standard output): no file is written.
export_result export_map_text(const std::filesystem::path& exe, std::string& contents);

// The name a map takes beside the usual one in the working folder: the
// usual name with the first number from 2 that no file there has.
std::filesystem::path other_map_name(const std::filesystem::path& exe);

// The export as the user starts it: with no executable selected it asks for
// one; otherwise it exports, asking before edits are lost (and where the
// player keeps them, offering to write the new map under another name), and
// tells the outcome.
export_result create_map(const std::filesystem::path& filename, user_dialogs& dialogs);

}  // namespace tarvolo::app
