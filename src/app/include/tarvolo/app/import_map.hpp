#pragma once

#include <filesystem>
#include <functional>

#include "tarvolo/app/import_preview.hpp"
#include "tarvolo/app/outcome.hpp"
#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo {

// Asked, with what the check found, before a map that holds surprises is
// written (see holds_surprises): true imports it anyway.
using import_consent = std::function<bool(const import_preview& checked)>;

// Writes the entries that the chants map at `map` lists into the executable
// in place, row by row, after a backup when `backup` is set. Ends at the
// first row that cannot be used; the rows before it stay written.
//
// First the whole map is checked (check_import), and nothing is written, no
// backup either, when the map cannot be read, the executable cannot be
// written, or the map holds surprises that `go_ahead` declines.
outcome import_map_file(const std::filesystem::path& exe, bool backup,
                        const std::filesystem::path& map, const import_consent& go_ahead);

// The import as the user starts it: with no executable selected it asks for
// one; otherwise it asks for the map, asks about its surprises, imports it
// and tells the outcome.
outcome import_map(const std::filesystem::path& filename, bool backup_check, user_dialogs& dialogs);

}  // namespace tarvolo
