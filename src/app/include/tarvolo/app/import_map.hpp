#pragma once

#include <filesystem>
#include <functional>

#include "tarvolo/app/import_check.hpp"
#include "tarvolo/app/outcome.hpp"
#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo {

// Asked, with what the check found, before a map that holds surprises is
// written (see holds_surprises): true imports it anyway.
using import_consent = std::function<bool(const checked_import& checked)>;

// Writes the entries that the chants map at `map` lists into the executable
// in place, after a backup when `backup` is set. Ends at the first row that
// cannot be used; the rows before it are written.
//
// The map is read whole first (check_import), into the plan that is then
// written: nothing is written, no backup either, when the map or the
// executable cannot be read, or the map holds surprises that `go_ahead`
// declines. Only entries whose bytes change are written, through one
// opening of the executable for update, before which nothing is written:
// an import that changes nothing never opens it for writing.
outcome import_map_file(const std::filesystem::path& exe, bool backup,
                        const std::filesystem::path& map, const import_consent& go_ahead);

// The import as the user starts it: with no executable selected it asks for
// one; otherwise it asks for the map, asks about its surprises, imports it
// and tells the outcome.
outcome import_map(const std::filesystem::path& filename, bool backup_check, user_dialogs& dialogs);

}  // namespace tarvolo
