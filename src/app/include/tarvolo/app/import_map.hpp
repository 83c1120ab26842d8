#pragma once

#include <filesystem>

#include "tarvolo/app/outcome.hpp"
#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo {

// Writes the entries that the chants map at `map` lists into the executable
// in place, row by row, after a backup when `backup` is set. Ends at the
// first row that cannot be used; the rows before it stay written.
outcome import_map_file(const std::filesystem::path& exe, bool backup,
                        const std::filesystem::path& map);

// The import as the user starts it: with no executable selected it asks for
// one; otherwise it asks for the map, imports it and tells the outcome.
outcome import_map(const std::filesystem::path& filename, bool backup_check, user_dialogs& dialogs);

}  // namespace tarvolo
