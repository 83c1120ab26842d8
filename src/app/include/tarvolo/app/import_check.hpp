#pragma once

#include <filesystem>

#include "tarvolo/app/import_plan.hpp"
#include "tarvolo/app/outcome.hpp"

namespace tarvolo {

// A map read whole against the executable's table, before anything is
// written: how reading ended, and the plan that importing would write.
struct checked_import {
    // A failure to read the map or the executable, a table the file is too
    // short to be written, a row that stops the plan, or a success.
    outcome ended;
    import_plan plan;
};

// The import's check: the map opened and read whole, the executable opened
// once for reading, its table read and closed again. Nothing is written.
checked_import check_import(const std::filesystem::path& exe, const std::filesystem::path& map);

// The same reading, told as what an import would change.
checked_import preview_import(const std::filesystem::path& exe, const std::filesystem::path& map);

// Whether importing would write something else than the map seems to say: a
// first row that is not the header, columns read where the header names
// them, a label that is none of the four, a row that stops the import
// part-way, or an executable whose table does not look like the game's.
bool holds_surprises(const checked_import& checked);

}  // namespace tarvolo
