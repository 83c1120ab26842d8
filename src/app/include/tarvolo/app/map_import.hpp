#pragma once

// The import: a chants map read whole against the executable's table into a
// plan, asked about where it would write otherwise than it seems to say,
// then written.
#include <filesystem>
#include <functional>

#include "tarvolo/app/game_copies.hpp"
#include "tarvolo/app/import_plan.hpp"
#include "tarvolo/app/results.hpp"
#include "tarvolo/app/user_dialogs.hpp"
#include "tarvolo/map/map_reading.hpp"

namespace tarvolo::app {

// A map read whole against the executable's table, before anything is
// written: how reading ended, and the plan that importing would write.
struct checked_import {
    check_result result;
    import_plan plan;
};

// The import's check, as diff shows it: the map opened and read whole, the
// executable opened once for reading, its table read and closed again.
// Nothing is written.
checked_import preview_import(const std::filesystem::path& exe, const map::map_source& map);

// Whether importing would write something else than the map seems to say: a
// first row that is not the header, columns read where the header names
// them, a label that is none of the four, a row that stops the import
// part-way, or an executable whose table does not look like the game's.
bool holds_surprises(const checked_import& checked);

// Asked, with what the check found, before a map that holds surprises is
// written (see holds_surprises): true imports it anyway.
using import_consent = std::function<bool(const checked_import& checked)>;

// Writes the entries that the chants map at `map` lists into the executable
// in place. Ends at the first row that cannot be used; the rows before it
// are written. Before the first write it keeps the game's last backup when
// `backup` is set (see keep_backup), then the table it replaces in the
// game's journal (see keep_table_of); an import that changes nothing keeps
// nothing.
//
// The map is read whole first (preview_import), into the plan that is then
// written: nothing is written, no backup either, when the map or the
// executable cannot be read, or the map holds surprises that `go_ahead`
// declines. Only entries whose bytes change are written, through one
// opening of the executable for update, before which nothing is written:
// an import that changes nothing never opens it for writing.
import_result import_map_file(const std::filesystem::path& exe, bool backup,
                              const map::map_source& map, const import_consent& go_ahead,
                              const copy_places& places = copy_places::for_this_run());

// The import as the user starts it: with no executable selected it asks for
// one; otherwise it asks for the map, asks about its surprises, imports it
// and tells the outcome.
import_result import_map(const std::filesystem::path& filename, bool backup_check,
                         user_dialogs& dialogs);

}  // namespace tarvolo::app
